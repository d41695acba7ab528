/*
 * Routes static sound calls to one process-wide backend, which SetBackend swaps and hands back to
 * the caller; while none is installed, plays and listener updates do nothing.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioClip.h"

namespace {
// Allocated on first use and never deleted, so it stays valid during static destruction.
std::unique_ptr<AudioBackend>& Backend() {
    static auto* b = new std::unique_ptr<AudioBackend>();
    return *b;
}
}  // namespace

void RecordingAudioBackend::Play(const AudioClip& clip, Vector3 position, float volume) {
    plays.push_back({clip.name, position, volume});
}

void Audio::PlayClipAtPoint(const AudioClip* clip, Vector3 position, float volume) {
    if (!clip || !Backend()) return;
    Backend()->Play(*clip, position, volume);
}

void Audio::SetListener(Vector3 position, Vector3 forward, Vector3 up) {
    if (Backend()) Backend()->SetListener(position, forward, up);
}

std::unique_ptr<AudioBackend> Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    auto old = std::move(Backend());
    Backend() = std::move(backend);
    return old;
}

AudioBackend* Audio::backend() { return Backend().get(); }
