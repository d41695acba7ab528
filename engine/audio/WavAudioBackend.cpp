/*
 * Mixes the game's sound into a WAV file whose length follows game time. Play calls, music and
 * listener moves go straight to the mixer; samples are made and written only in EndFrame. The
 * count of frames written serves as the clock for the label lines and as the length in the header.
 * That header goes out once at opening, with zero lengths, and again in the destructor with the
 * real ones.
 */
#include "engine/audio/WavAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicScore.h"
#include "engine/core/Debug.h"

namespace {
// Lowest byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
constexpr int kChannels = 2;
// a WAV file's lengths are 32-bit: the file stops growing before they overflow
constexpr uint64_t kMaxFrames = (0xFFFFFFFFull - 64) / (2 * kChannels);
}  // namespace

std::unique_ptr<WavAudioBackend> WavAudioBackend::Open(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        Debug::Log(Format("Cannot write the sound file {0}; sounds are not recorded", path));
        return nullptr;
    }
    std::unique_ptr<WavAudioBackend> b(new WavAudioBackend());
    b->_file = f;
    b->_path = path;
    // Reserves the first 44 bytes, so that the samples start right behind them.
    b->WriteHeader();
    return b;
}

bool WavAudioBackend::WriteLabels(const std::string& path) {
    // A second call ends the earlier list; if the new file fails to open, labelling stops.
    if (_labels) std::fclose(_labels);
    _labels = std::fopen(path.c_str(), "w");
    if (!_labels) Debug::Log(Format("Cannot write the sound labels {0}; they are not listed", path));
    return _labels != nullptr;
}

// Call it after the mixer's Play, whose level it reads back. That level is floored at 1e-5, so
// silence prints as -100 dB instead of minus infinity. A sound that was not played gets an end
// equal to its start.
void WavAudioBackend::Label(const AudioClip* clip, bool played, const char* prefix, const PlayOptions* options) {
    if (!_labels) return;
    const double at = static_cast<double>(_frames) / AudioMixer::kSampleRate;
    double end = at;
    if (played && clip && clip->sampleRate > 0 && clip->channels > 0) {
        const double pitch = options && options->pitch > 0.0f ? options->pitch : 1.0;
        // Samples are interleaved, hence the division by channels: 88200 stereo samples at 44100
        // Hz last 1 s, or 0.5 s at pitch 2.
        end += static_cast<double>(clip->samples.size() / clip->channels) / clip->sampleRate / pitch;
    }
    std::fprintf(_labels, "%.6f\t%.6f\t%s%s", at, end, played ? prefix : "not played: ",
                 clip && !clip->name.empty() ? clip->name.c_str() : "(none)");
    // a sound's level as placed, in dB of its clip's own
    if (played && options) std::fprintf(_labels, " (%+.1f dB)", 20.0 * std::log10(std::max(_mixer.lastLevel(), 1e-5f)));
    std::fputc('\n', _labels);
}

WavAudioBackend::~WavAudioBackend() {
    if (_labels) std::fclose(_labels);
    if (!_file) return;
    WriteHeader();
    if (std::fclose(_file) != 0 && !_failed) Debug::Log(Format("The sound file {0} could not be completed", _path));
}

void WavAudioBackend::WriteHeader() {
    uint8_t h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    // Fits 32 bits because EndFrame caps the frame count, with room left for the 36 header bytes
    // added below. One second is 44100 frames, so 176400 data bytes and 176436 in the outer
    // length.
    const uint32_t dataBytes = static_cast<uint32_t>(_frames * 2 * kChannels);
    Put32(h + 4, 36 + dataBytes);
    Put32(h + 16, 16);
    Put16(h + 20, 1);
    Put16(h + 22, kChannels);
    Put32(h + 24, AudioMixer::kSampleRate);
    Put32(h + 28, AudioMixer::kSampleRate * 2 * kChannels);
    Put16(h + 32, 2 * kChannels);
    Put16(h + 34, 16);
    h[36] = 'd', h[37] = 'a', h[38] = 't', h[39] = 'a';
    Put32(h + 40, dataBytes);
    std::fseek(_file, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, _file);
    // Back to the end, or the next samples would overwrite those after the header.
    std::fseek(_file, 0, SEEK_END);
}

void WavAudioBackend::Play(const AudioClip& clip, Vector3 position, const PlayOptions& options) {
    Label(&clip, _mixer.Play(clip, position, options), "", &options);
}


void WavAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, Vector3 position, const PlayOptions& options) {
    Label(clip.get(), _mixer.Play(clip, position, options), "", &options);
}

void WavAudioBackend::PlayMusic(const std::shared_ptr<const MusicScore>& score, float volume) {
    _mixer.PlayMusic(score, volume);
    if (!_labels) return;
    // from now to the end of the piece's first time round
    const double at = static_cast<double>(_frames) / AudioMixer::kSampleRate;
    std::fprintf(_labels, "%.6f\t%.6f\tmusic: %s\n", at, at + (score ? score->seconds() : 0.0f),
                 score && !score->name.empty() ? score->name.c_str() : "(none)");
}

void WavAudioBackend::SetListener(Vector3 position, Vector3 forward, Vector3 up) {
    _mixer.SetListener(position, forward, up);
}

void WavAudioBackend::EndFrame(float seconds) {
    // Comes before the duration check, so a frame of zero length still reaches the mixer.
    _mixer.NewFrame();
    // Written as a negation so that NaN is turned away too.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
    _seconds += seconds;
    // Rounds the running total, not each frame, so errors do not add up: four frames of 1/144 s
    // hold 306.25 samples each and give 1225 together, not 4 times 306.
    uint64_t target = static_cast<uint64_t>(std::llround(_seconds * AudioMixer::kSampleRate));
    if (target > kMaxFrames) target = kMaxFrames;
    if (target <= _frames) return;
    const size_t n = static_cast<size_t>(target - _frames);
    _buffer.resize(n * kChannels);
    _mixer.Mix(_buffer.data(), n);
    // WAV is little-endian, as every machine we build for
    if (!_failed && std::fwrite(_buffer.data(), sizeof(int16_t), _buffer.size(), _file) != _buffer.size()) {
        Debug::Log(Format("Writing the sound file {0} failed; the rest is not recorded", _path));
        _failed = true;
    }
    // Advances only after a whole block is written, so the header never counts a block cut short.
    if (!_failed) _frames = target;
}
