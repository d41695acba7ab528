/*
 * Forwards the game's static sound calls to one process-wide backend slot, and does nothing while
 * that slot is empty. SetBackend fills the slot; the recording backend stores requests instead of
 * sounding them.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicScore.h"

namespace {
std::unique_ptr<AudioBackend>& Backend() {
    // Allocated once and never deleted, so a backend still installed at exit is not destroyed and
    // late calls during static destruction still find the slot.
    static auto* b = new std::unique_ptr<AudioBackend>();
    return *b;
}
}  // namespace

void RecordingAudioBackend::Play(const AudioClip& clip, Vector3 position, const PlayOptions& options) {
    plays.push_back({clip.name, position, options.volume, options.pitch, options.pitchVariation, options.duck,
                     options.spatial});
}

void RecordingAudioBackend::PlayMusic(const std::shared_ptr<const MusicScore>& score, float) {
    music = score ? score->name : std::string();
}

void Audio::PlayClipAtPoint(const AudioClip* clip, Vector3 position, float volume) {
    PlayOptions options;
    options.volume = volume;
    Play(clip, position, options);
}

void Audio::Play(const AudioClip* clip, Vector3 position, const PlayOptions& options) {
    if (!clip || !Backend()) return;
    Backend()->Play(*clip, position, options);
}

void Audio::Play(const std::shared_ptr<const AudioClip>& clip, Vector3 position, const PlayOptions& options) {
    // The null check must come first: the base class's shared overload dereferences the clip.
    if (!clip || !Backend()) return;
    Backend()->Play(clip, position, options);
}

void Audio::PlayMusic(const std::shared_ptr<const MusicScore>& score, float volume) {
    // A null score is passed on, unlike a null clip, because it means stop.
    if (Backend()) Backend()->PlayMusic(score, volume);
}

void Audio::SetListener(Vector3 position, Vector3 forward, Vector3 up) {
    if (Backend()) Backend()->SetListener(position, forward, up);
}

void Audio::EndFrame(float seconds) {
    if (Backend()) Backend()->EndFrame(seconds);
}

std::unique_ptr<AudioBackend> Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // The old backend is moved out before the slot is overwritten, so the caller decides when it
    // dies; ignoring the result destroys it at once.
    auto old = std::move(Backend());
    Backend() = std::move(backend);
    return old;
}

AudioBackend* Audio::backend() { return Backend().get(); }
