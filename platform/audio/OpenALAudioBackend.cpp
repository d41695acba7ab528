#include "platform/audio/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>

#include "engine/audio/MusicScore.h"
#include "engine/core/Debug.h"

namespace {

// Stereo frames per block and blocks kept queued: about 93 ms ahead on the
// desktop; the browser's main thread stalls more, so it keeps 139 ms.
constexpr int kBlockFrames = 1024;
#ifdef __EMSCRIPTEN__
constexpr int kBlocks = 6;
#else
constexpr int kBlocks = 4;
#endif

#ifndef __EMSCRIPTEN__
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
#else
struct QuietStandardError {};
#endif

ALCdevice* OpenDefaultDevice() {
    [[maybe_unused]] QuietStandardError quiet;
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
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    ALuint buffers[kBlocks] = {};
    if (alGetError() == AL_NO_ERROR) alGenBuffers(kBlocks, buffers);
    if (!source || alGetError() != AL_NO_ERROR) {
        Debug::Log("Sound device gives no sources; sounds are not played");
        if (source) alDeleteSources(1, &source);
        return nullptr;  // the destructor closes the device
    }
    b->_source = source;
    b->_buffers.assign(buffers, buffers + kBlocks);
    // the mix is already placed: the stream sits on the listener, unattenuated
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    for (ALuint buf : b->_buffers) b->Queue(buf);
    alSourcePlay(source);
    return b;
}

OpenALAudioBackend::~OpenALAudioBackend() {
    if (!_context) return;
    alcMakeContextCurrent(static_cast<ALCcontext*>(_context));
    if (_source) {
        alSourceStop(_source);
        alSourcei(_source, AL_BUFFER, 0);
        alDeleteSources(1, &_source);
    }
    if (!_buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(_buffers.size()), _buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(_context));
    alcCloseDevice(static_cast<ALCdevice*>(_device));
}

void OpenALAudioBackend::Queue(uint32_t buffer) {
    _block.resize(2 * kBlockFrames);
    _mixer.Mix(_block.data(), kBlockFrames);
    alBufferData(buffer, AL_FORMAT_STEREO16, _block.data(), static_cast<ALsizei>(_block.size() * sizeof(int16_t)),
                 AudioMixer::kSampleRate);
    ALuint b = buffer;
    alSourceQueueBuffers(_source, 1, &b);
    ++_blocks;
}

void OpenALAudioBackend::Pump() {
    ALint processed = 0;
    alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buf = 0;
        alSourceUnqueueBuffers(_source, 1, &buf);
        if (alGetError() != AL_NO_ERROR || !buf) break;
        Queue(buf);
    }
    // a stall longer than the queue (a hidden tab, a slow frame) stops the
    // source once it runs dry: start it again on what is queued now
    ALint state = 0;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(_source);
}

void OpenALAudioBackend::Play(const AudioClip& clip, Vector3 position, const PlayOptions& options) {
    _mixer.Play(clip, position, options);
}


void OpenALAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, Vector3 position, const PlayOptions& options) {
    _mixer.Play(clip, position, options);
}

void OpenALAudioBackend::PlayMusic(const std::shared_ptr<const MusicScore>& score, float volume) {
    _mixer.PlayMusic(score, volume);
}

void OpenALAudioBackend::SetListener(Vector3 position, Vector3 forward, Vector3 up) {
    _mixer.SetListener(position, forward, up);
}

void OpenALAudioBackend::EndFrame(float) {
    _mixer.NewFrame();
    Pump();
}
