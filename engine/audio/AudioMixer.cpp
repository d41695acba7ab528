#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicScore.h"
#include "engine/math/Random.h"

namespace {

constexpr float kFadeIn = 0.0015f;      // s
constexpr float kCutFade = 0.006f;      // s
constexpr float kMusicFade = 0.4f;      // s
constexpr float kDuckAttack = 0.03f;    // s to follow a loud sound down
constexpr float kDuckRelease = 0.45f;   // s to come back up
constexpr float kLimiterRelease = 0.15f;
constexpr float kCeiling = 0.92f;       // peak level the limiter holds
// Distance: full level up to the reference, then 1 / (1 + rolloff (d - ref) / ref).
// The listener is the camera, 9 units behind the archer on the road and 20
// to 32 over the boss circle: the archer's own sounds stay near full level,
// a boss across the circle loses 3 dB, the far end of the road about 7.
constexpr float kReferenceDistance = 16.0f;  // world units heard at full level
constexpr float kRolloff = 0.5f;
constexpr float kPanWidth = 0.6f;       // how far to one side a sound can sit
constexpr int kMaxFading = 16;          // cut voices fading out beside the limit
// The copies of one clip after the first in a frame come this much later
// each and this much quieter each: two arrows landing together are heard as
// a quick double hit, not as one sound twice as loud.
constexpr float kCopyLag = 0.012f;      // s
constexpr float kCopyGain = 0.7f;
constexpr size_t kBlock = 512;

float PerFrame(float seconds) { return 1.0f / (seconds * AudioMixer::kSampleRate); }

}  // namespace

AudioMixer::AudioMixer(int voiceLimit) : _voiceLimit(std::max(1, voiceLimit)) {
    _voices.reserve(static_cast<size_t>(_voiceLimit + kMaxFading));
    _startsThisFrame.reserve(64);
    _song.reserve(kBlock + 2);
    std::fill(std::begin(_ramp), std::end(_ramp), 1.0f);
}

std::shared_ptr<const AudioClip> AudioMixer::Copy(const AudioClip& clip) {
    auto it = _clips.find(clip.id.value());
    if (it != _clips.end()) return it->second;
    if (_clips.size() >= 256)  // clips reloaded over and over: forget the ones not playing
        for (auto i = _clips.begin(); i != _clips.end();) i = i->second.use_count() == 1 ? _clips.erase(i) : ++i;
    auto copy = std::make_shared<const AudioClip>(clip);
    _clips.emplace(clip.id.value(), copy);
    return copy;
}

void AudioMixer::Place(Voice& v, Vector3 position, const PlayOptions& o) const {
    float gain = std::isfinite(o.volume) ? std::clamp(o.volume, 0.0f, 8.0f) : 0.0f;
    float pan = 0.0f;
    if (o.spatial) {
        Vector3 d = position - _listener;
        float distance = d.magnitude();
        if (std::isfinite(distance) && distance > kReferenceDistance)
            gain /= 1.0f + kRolloff * (distance - kReferenceDistance) / kReferenceDistance;
        if (std::isfinite(distance) && distance > 0.01f)
            pan = std::clamp(Vector3::Dot(d / distance, _right), -1.0f, 1.0f) * kPanWidth;
    }
    // equal power, 1 in the middle
    const float angle = (pan + 1.0f) * 0.785398f;
    v.gainLeft = gain * std::cos(angle) * 1.41421f;
    v.gainRight = gain * std::sin(angle) * 1.41421f;
    v.level = gain;
}

namespace {
bool Playable(const AudioClip& c) {
    return !c.samples.empty() && c.sampleRate >= 1000 && (c.channels == 1 || c.channels == 2) &&
           c.samples.size() >= static_cast<size_t>(2 * c.channels);
}
}  // namespace

bool AudioMixer::Play(const AudioClip& clip, Vector3 position, const PlayOptions& o) {
    if (!Playable(clip)) {
        ++_dropped;
        return false;
    }
    return Play(Copy(clip), position, o);
}

bool AudioMixer::Play(std::shared_ptr<const AudioClip> shared, Vector3 position, const PlayOptions& o) {
    if (!shared || !Playable(*shared)) {
        ++_dropped;
        return false;
    }
    const AudioClip& clip = *shared;
    int& starts = StartsThisFrame(clip.id.value());
    if (o.maxPerFrame > 0 && starts >= o.maxPerFrame) {
        ++_dropped;
        return false;
    }
    const int copy = starts;
    Voice v;
    Place(v, position, o);
    if (copy > 0) {
        const float g = std::pow(kCopyGain, static_cast<float>(std::min(copy, 8)));
        v.gainLeft *= g, v.gainRight *= g, v.level *= g;
        v.wait = static_cast<uint32_t>(std::min(copy, 8) * kCopyLag * kSampleRate);
    }
    float pitch = std::isfinite(o.pitch) ? std::clamp(o.pitch, 0.25f, 4.0f) : 1.0f;
    if (o.pitchVariation > 0.0f) {
        const float u = Random::Sound().Range(-1.0f, 1.0f);  // the sound stream: the game's draws never shift
        pitch *= std::pow(2.0f, u * std::min(o.pitchVariation, 12.0f) / 12.0f);
    }
    v.step = static_cast<double>(clip.sampleRate) / kSampleRate * pitch;
    v.fadeStep = PerFrame(kFadeIn);
    v.duck = std::clamp(o.duck, 0.0f, 1.0f);
    v.order = ++_order;

    if (VoiceCount() >= _voiceLimit) {
        // the quietest now: its level, lowered by how much of it is played
        Voice* victim = nullptr;
        float quietest = 0.0f;
        for (Voice& p : _voices) {
            if (p.stopping) continue;
            const double length = static_cast<double>(p.clip->samples.size() / p.clip->channels);
            const float left = static_cast<float>(std::max(0.0, 1.0 - p.position / length));
            const float loud = p.level * left;
            if (!victim || loud < quietest) victim = &p, quietest = loud;
        }
        if (victim && v.level < quietest) {
            ++_dropped;
            return false;
        }
        if (victim) {
            victim->stopping = true;
            victim->fadeStep = -PerFrame(kCutFade);
            ++_stolen;
        }
        if (_voices.size() >= static_cast<size_t>(_voiceLimit + kMaxFading)) {
            // too many fading at once: the one furthest down goes now
            auto gone = std::min_element(_voices.begin(), _voices.end(), [](const Voice& a, const Voice& b) {
                return (a.stopping ? a.fade : 2.0f) < (b.stopping ? b.fade : 2.0f);
            });
            _voices.erase(gone);
        }
    }
    v.clip = std::move(shared);
    ++starts;
    _lastLevel = v.level;
    _voices.push_back(std::move(v));
    ++_started;
    return true;
}

void AudioMixer::PlayMusic(const AudioClip* clip, float volume) {
    PlayMusic(clip && Playable(*clip) ? MusicScore::FromClip(*clip) : nullptr, volume);
}

void AudioMixer::PlayMusic(std::shared_ptr<const MusicScore> score, float volume) {
    const bool valid = score && !score->empty() && score->sampleRate >= 1000;
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 4.0f) : 1.0f;
    if (valid && _music.score && _music.score->id.value() == score->id.value()) {
        _music.volume = v;  // the same piece goes on
        _music.fadeStep = PerFrame(kMusicFade);
        return;
    }
    if (_music.score) {
        _previousMusic = _music;
        _previousMusic.fadeStep = -PerFrame(kMusicFade);
    }
    _music = Music();
    if (!valid) return;
    _music.score = std::move(score);
    _music.volume = v;
    _music.fadeStep = PerFrame(kMusicFade);
}

void AudioMixer::SetListener(Vector3 position, Vector3 forward, Vector3 up) {
    _listener = position;
    Vector3 right = Vector3::Cross(up, forward).normalized();
    if (right.sqrMagnitude() > 0.5f) _right = right;
}

int& AudioMixer::StartsThisFrame(uint64_t clip) {
    for (auto& [id, count] : _startsThisFrame)
        if (id == clip) return count;
    return _startsThisFrame.emplace_back(clip, 0).second;
}

void AudioMixer::NewFrame() { _startsThisFrame.clear(); }

int AudioMixer::VoiceCount() const {
    int n = 0;
    for (const Voice& v : _voices) n += v.stopping ? 0 : 1;
    return n;
}

bool AudioMixer::AddVoice(Voice& v, float* mix, size_t frames) {
    const AudioClip& c = *v.clip;
    const size_t length = c.samples.size() / c.channels;
    const int16_t* s = c.samples.data();
    constexpr float kScale = 1.0f / 32768.0f;
    size_t f = 0;
    if (v.wait > 0) {
        const size_t skip = std::min<size_t>(v.wait, frames);
        v.wait -= static_cast<uint32_t>(skip);
        f = skip;
        if (v.stopping) return false;  // cut before it began
    }
    for (; f < frames; ++f) {
        const size_t i = static_cast<size_t>(v.position);
        if (i + 1 >= length) return false;
        const float t = static_cast<float>(v.position - i);
        float left, right;
        if (c.channels == 1) {
            left = right = (s[i] + (s[i + 1] - s[i]) * t) * kScale;
        } else {
            left = (s[2 * i] + (s[2 * i + 2] - s[2 * i]) * t) * kScale;
            right = (s[2 * i + 1] + (s[2 * i + 3] - s[2 * i + 1]) * t) * kScale;
        }
        v.fade = std::clamp(v.fade + v.fadeStep, 0.0f, 1.0f);
        if (v.stopping && v.fade <= 0.0f) return false;
        mix[2 * f] += left * v.gainLeft * v.fade;
        mix[2 * f + 1] += right * v.gainRight * v.fade;
        v.position += v.step;
    }
    return true;
}

void AudioMixer::AddMusic(Music& m, float* mix, size_t frames) {
    const MusicScore& score = *m.score;
    const double step = static_cast<double>(score.sampleRate) / kSampleRate;
    // the score's frames this block reads: from the one it is at to the one after the last
    const size_t count = static_cast<size_t>(m.position + step * static_cast<double>(frames - 1)) + 2;
    _song.resize(count);  // within its reserve for a score at up to the mix's rate
    score.Render(m.frame, _song.data(), count);
    const float* s = _song.data();
    double p = m.position;
    for (size_t f = 0; f < frames; ++f) {
        const size_t i = static_cast<size_t>(p);
        const float t = static_cast<float>(p - i);
        m.fade = std::clamp(m.fade + m.fadeStep, 0.0f, 1.0f);
        const float v = (s[i] + (s[i + 1] - s[i]) * t) * m.volume * m.fade * _duck[f];
        mix[2 * f] += v;
        mix[2 * f + 1] += v;
        p += step;
    }
    // whole frames passed go into the count, the fraction stays
    const uint64_t whole = static_cast<uint64_t>(p);
    m.frame = (m.frame + whole) % score.length;
    m.position = p - static_cast<double>(whole);
}

void AudioMixer::Limit(float y[2]) {
    // The gain this frame needs to stay under the ceiling.
    const float peak = std::max(std::fabs(y[0]), std::fabs(y[1]));
    const float need = peak > kCeiling ? kCeiling / peak : 1.0f;
    // The smallest need of the last kLookAhead + 1 frames: a falling run of
    // (frame, need), the oldest first, kept in a ring.
    constexpr int kRing = kLookAhead + 1;
    const int index = _frameIndex++;
    while (_minSize > 0 && _minGain[(_minHead + _minSize - 1) % kRing] >= need) --_minSize;
    _minIndex[(_minHead + _minSize) % kRing] = index, _minGain[(_minHead + _minSize) % kRing] = need, ++_minSize;
    if (_minIndex[_minHead] <= index - kRing) _minHead = (_minHead + 1) % kRing, --_minSize;
    const float smallest = _minGain[_minHead];
    // Averaged over kLookAhead frames: a ramp that reaches each peak's need
    // by the time the peak leaves the delay (each of the averaged windows
    // holds that peak), and comes back up over 150 ms.
    _rampSum += smallest - _ramp[_rampAt];
    _ramp[_rampAt] = smallest;
    _rampAt = (_rampAt + 1) % kLookAhead;
    const float ramp = static_cast<float>(_rampSum / kLookAhead);
    _limiter = std::min(ramp, std::min(1.0f, _limiter + PerFrame(kLimiterRelease)));
    if (_frameIndex > (1 << 30)) {  // renumber long before the count overflows
        for (int k = 0; k < _minSize; ++k) _minIndex[(_minHead + k) % kRing] -= 1 << 29;
        _frameIndex -= 1 << 29;
    }
    float* held = _delay + 2 * _delayAt;
    const float out[2] = {held[0] * _limiter, held[1] * _limiter};
    held[0] = y[0], held[1] = y[1];
    _delayAt = (_delayAt + 1) % kLookAhead;
    y[0] = out[0], y[1] = out[1];
}

void AudioMixer::Mix(int16_t* out, size_t frames) {
    while (frames > 0) {
        const size_t n = std::min(frames, kBlock);
        _mix.assign(2 * n, 0.0f);
        float duckTarget = 1.0f;
        for (size_t k = 0; k < _voices.size();) {
            if (!_voices[k].stopping) duckTarget = std::min(duckTarget, 1.0f - _voices[k].duck);
            if (AddVoice(_voices[k], _mix.data(), n))
                ++k;
            else
                _voices.erase(_voices.begin() + static_cast<long>(k));
        }
        _duck.resize(n);
        // linear ramps: the whole way down in kDuckAttack, up in kDuckRelease
        const float down = PerFrame(kDuckAttack), up = PerFrame(kDuckRelease);
        for (size_t f = 0; f < n; ++f) {
            _duckGain = _duckGain > duckTarget ? std::max(duckTarget, _duckGain - down)
                                               : std::min(duckTarget, _duckGain + up);
            _duck[f] = _duckGain;
        }
        if (_previousMusic.score) {
            AddMusic(_previousMusic, _mix.data(), n);
            if (_previousMusic.fade <= 0.0f) _previousMusic = Music();
        }
        if (_music.score) AddMusic(_music, _mix.data(), n);

        for (size_t f = 0; f < n; ++f) {
            float y[2];
            for (int c = 0; c < 2; ++c) {
                // a DC blocker (about 5 Hz) takes off the offset that lopsided decays leave
                const float x = std::isfinite(_mix[2 * f + c]) ? _mix[2 * f + c] : 0.0f;
                _dcOut[c] = x - _dcIn[c] + 0.9993f * _dcOut[c];
                _dcIn[c] = x;
                y[c] = _dcOut[c] * AudioMixer::kMasterGain;
            }
            Limit(y);
            for (int c = 0; c < 2; ++c)
                out[2 * f + c] = static_cast<int16_t>(std::lround(std::clamp(y[c], -1.0f, 1.0f) * 32767.0f));
        }
        out += 2 * n;
        frames -= n;
    }
}
