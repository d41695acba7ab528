#include "platform/audio/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

namespace {

constexpr int kSources = 24;  // simultaneous one-shots; the oldest is cut when all are busy

// While a device is looked for, OpenAL Soft and the sound libraries under it
// (ALSA) print their own lines on standard error: a screenful on a machine
// without sound. This sends standard error to /dev/null for that time; our
// own log line then says whether sound is on. ALSOFT_LOGLEVEL set by the
// user asks for those lines, and keeps them.
class QuietStandardError {
public:
    QuietStandardError() {
        if (std::getenv("ALSOFT_LOGLEVEL")) return;
        std::fflush(stderr);
        int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (devNull < 0) return;
        _saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (_saved >= 0) ::dup2(devNull, STDERR_FILENO);
        ::close(devNull);
    }
    ~QuietStandardError() {
        if (_saved < 0) return;
        std::fflush(stderr);
        ::dup2(_saved, STDERR_FILENO);
        ::close(_saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int _saved = -1;
};

ALCdevice* OpenDefaultDevice() {
    QuietStandardError quiet;
    return alcOpenDevice(nullptr);
}

}  // namespace

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Create() {
    ALCdevice* device = OpenDefaultDevice();
    if (!device) {
        Debug::Log("No sound device; sounds are not played");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        Debug::Log("Sound device has no usable context; sounds are not played");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    std::unique_ptr<OpenALAudioBackend> b(new OpenALAudioBackend());
    b->_device = device;
    b->_context = context;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    for (int i = 0; i < kSources; ++i) {
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) break;
        alSourcef(s, AL_REFERENCE_DISTANCE, 8.0f);
        alSourcef(s, AL_MAX_DISTANCE, 500.0f);
        b->_sources.push_back(s);
    }
    if (b->_sources.empty()) {
        Debug::Log("Sound device gives no sources; sounds are not played");
        return nullptr;
    }
    return b;
}

OpenALAudioBackend::~OpenALAudioBackend() {
    if (!_context) return;
    alcMakeContextCurrent(static_cast<ALCcontext*>(_context));
    for (ALuint s : _sources) {
        alSourceStop(s);
        alDeleteSources(1, &s);
    }
    for (auto& [id, buf] : _buffers) alDeleteBuffers(1, &buf);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(_context));
    alcCloseDevice(static_cast<ALCdevice*>(_device));
}

uint32_t OpenALAudioBackend::BufferFor(const AudioClip& clip) {
    auto it = _buffers.find(clip.id.value());
    if (it != _buffers.end()) return it->second;
    ALuint buf = 0;
    alGenBuffers(1, &buf);
    ALenum format = clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buf, format, clip.samples.data(), static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)),
                 clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        Debug::Log(Format("Audio clip {0} not playable", clip.name));
        alDeleteBuffers(1, &buf);
        buf = 0;
    }
    _buffers.emplace(clip.id.value(), buf);  // a failed clip is not retried every play
    return buf;
}

void OpenALAudioBackend::Play(const AudioClip& clip, Vector3 position, float volume) {
    if (clip.samples.empty() || clip.sampleRate <= 0 || (clip.channels != 1 && clip.channels != 2)) return;
    ALuint buf = BufferFor(clip);
    if (!buf) return;
    // a free source, else the one started longest ago
    ALuint source = 0;
    for (size_t k = 0; k < _sources.size() && !source; ++k) {
        ALuint s = _sources[(_nextSource + k) % _sources.size()];
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) source = s;
    }
    if (!source) source = _sources[_nextSource % _sources.size()];
    _nextSource = (_nextSource + 1) % _sources.size();
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buf));
    alSource3f(source, AL_POSITION, position.x, position.y, -position.z);  // mirrored like the listener
    alSourcef(source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    alSourcePlay(source);
    ++_plays;
}

void OpenALAudioBackend::SetListener(Vector3 p, Vector3 forward, Vector3 up) {
    // OpenAL is right-handed; mirror z so that left and right come out right
    alListener3f(AL_POSITION, p.x, p.y, -p.z);
    const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

int OpenALAudioBackend::PlayingCount() const {
    int n = 0;
    for (ALuint s : _sources) {
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) ++n;
    }
    return n;
}
