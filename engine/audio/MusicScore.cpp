#include "engine/audio/MusicScore.h"

#include <algorithm>
#include <cmath>

namespace {

// The same soft knee as the synthesiser's clips: above 0.9, under 0.99 however loud.
inline float Knee(float v) {
    if (!std::isfinite(v)) return 0.0f;
    const float a = std::fabs(v);
    return a > 0.9f ? std::copysign(0.9f + 0.09f * std::tanh((a - 0.9f) / 0.09f), v) : v;
}

// Reading a buffer kept at a fraction of the song's rate: 8 taps of a
// windowed sinc for each frame between two samples. What lies under 0.55 of
// the buffer's top frequency (3 kHz at 11.025 kHz) comes through level, its
// images 50 dB down and more, where linear steps leave them about 26 dB
// down. taps[stride][phase][k] weighs sample k0 - 3 + k for frame
// k0 * stride + phase.
constexpr int kTaps = 8;
constexpr int kMaxStride = 4;
using TapTable = float[kMaxStride + 1][kMaxStride][kTaps];
const TapTable& Taps() {
    static TapTable table = {};
    static const bool made = [] {
        for (int s = 2; s <= kMaxStride; ++s)
            for (int r = 1; r < s; ++r) {
                const double t = static_cast<double>(r) / s;
                double sum = 0.0;
                double h[kTaps];
                for (int k = 0; k < kTaps; ++k) {
                    const double x = (k - 3) - t;  // from the frame to sample k
                    const double sinc = std::sin(3.141592653589793 * x) / (3.141592653589793 * x);
                    const double window = 0.5 * (1.0 + std::cos(3.141592653589793 * x / 4.0));
                    h[k] = sinc * window;
                    sum += h[k];
                }
                for (int k = 0; k < kTaps; ++k) table[s][r][k] = static_cast<float>(h[k] / sum);  // level kept
            }
        return true;
    }();
    (void)made;
    return table;
}

}  // namespace

size_t MusicScore::SampleBytes() const {
    size_t bytes = 0;
    std::vector<const std::vector<float>*> seen;  // a release shared by a track's buffers counts once
    for (const Buffer& b : buffers) {
        bytes += b.samples.size() * sizeof(int16_t);
        if (b.release && std::find(seen.begin(), seen.end(), b.release.get()) == seen.end()) {
            seen.push_back(b.release.get());
            bytes += b.release->size() * sizeof(float);
        }
    }
    return bytes;
}

void MusicScore::Finish() {
    std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.start < b.start; });
    // a note naming a buffer that is not there, or starting past the end, is dropped
    notes.erase(std::remove_if(notes.begin(), notes.end(),
                               [this](const Note& n) { return n.buffer >= buffers.size() || n.start >= length; }),
                notes.end());
    _longest = 0;
    for (Buffer& b : buffers) {
        b.stride = std::clamp<uint32_t>(b.stride, 1, kMaxStride);
        _longest = std::max(_longest, static_cast<uint32_t>(b.samples.size() * b.stride));
    }
}

void MusicScore::Render(uint64_t from, float* out, size_t n) const {
    std::fill(out, out + n, 0.0f);
    if (length == 0 || notes.empty()) return;
    constexpr float kScale = 1.0f / 32768.0f;
    const uint64_t L = length;
    // time rounds back that a note can still be heard from
    const uint64_t rounds = _longest / L + 1;
    // the fade to zero at the end of a note let go early, as the synthesiser's (3 ms)
    const int64_t fade = std::max(1, sampleRate * 3 / 1000);
    const TapTable& taps = Taps();
    size_t done = 0;
    while (done < n) {
        // a stretch within one time round: [q, q + m) of it
        const uint64_t q = (from + done) % L;
        const size_t m = static_cast<size_t>(std::min<uint64_t>(n - done, L - q));
        float* o = out + done;
        for (uint64_t k = 0; k <= rounds; ++k) {
            // notes started k rounds earlier, at song frames s: their offset at q is q + k L - s
            const uint64_t hi = q + m + k * L;  // starts before this
            const uint64_t lo = q + k * L >= _longest ? q + k * L - _longest : 0;  // and after this
            if (lo >= L) continue;
            auto it = std::lower_bound(notes.begin(), notes.end(), lo,
                                       [](const Note& a, uint64_t v) { return a.start < v; });
            for (; it != notes.end() && it->start < hi; ++it) {
                const Buffer& buf = buffers[it->buffer];
                const int16_t* b = buf.samples.data();
                const int64_t stride = buf.stride;
                const int64_t size = std::min<int64_t>(buf.samples.size() * stride, it->end);
                // the stretch in the note's own frames: [a, a + m), clipped to the note
                const int64_t a = static_cast<int64_t>(q + k * L) - it->start;
                const int64_t first = std::max<int64_t>(0, -a), last = std::min<int64_t>(m, size - a);
                if (first >= last) continue;
                const int64_t rel = it->releaseAt;
                // a sample of the note's frame j: between the buffer's at a stride above 1
                const int64_t count = static_cast<int64_t>(buf.samples.size());
                auto at = [&](int64_t j) -> float {
                    if (stride == 1) return b[j];
                    const int64_t k0 = j / stride;
                    const int64_t r = j - k0 * stride;
                    if (r == 0) return b[k0];
                    const float* h = taps[stride][r];
                    float v = 0.0f;
                    if (k0 >= 3 && k0 + 4 < count) {
                        for (int k = 0; k < kTaps; ++k) v += h[k] * b[k0 - 3 + k];
                    } else {  // near the ends: nothing before or after the buffer
                        for (int k = 0; k < kTaps; ++k) {
                            const int64_t i = k0 - 3 + k;
                            if (i >= 0 && i < count) v += h[k] * b[i];
                        }
                    }
                    return v;
                };
                if (rel >= a + last || !buf.release || buf.release->empty()) {
                    if (stride == 1)
                        for (int64_t i = first; i < last; ++i) o[i] += b[a + i] * kScale;
                    else
                        for (int64_t i = first; i < last; ++i) o[i] += at(a + i) * kScale;
                    continue;
                }
                // let go early: the release from rel, relative to the buffer's own from its hold's end,
                // and the last few ms fading to zero at the note's end
                const std::vector<float>& fall = *buf.release;
                const int64_t top = static_cast<int64_t>(fall.size()) - 1, holdEnd = buf.holdEnd;
                for (int64_t i = first; i < last; ++i) {
                    const int64_t j = a + i;
                    float v = at(j) * kScale;
                    if (j >= rel) {
                        v *= fall[static_cast<size_t>(std::min(std::min(j, holdEnd) - rel, top))];
                        if (j + fade >= size) v *= static_cast<float>(size - j) / (fade + 1);
                    }
                    o[i] += v;
                }
            }
        }
        done += m;
    }
    const float g = std::isfinite(gain) ? std::clamp(gain, 0.0f, 4.0f) : 1.0f;
    for (size_t i = 0; i < n; ++i) out[i] = Knee(out[i] * g);
}

AudioClip MusicScore::ToClip() const {
    std::vector<float> f(length);
    Render(0, f.data(), f.size());
    std::vector<int16_t> pcm(f.size());
    for (size_t i = 0; i < f.size(); ++i) {
        const float s = std::clamp(f[i], -1.0f, 1.0f) * 32767.0f;
        pcm[i] = static_cast<int16_t>(s >= 0.0f ? s + 0.5f : s - 0.5f);
    }
    return AudioClip(name, std::move(pcm), sampleRate, 1);
}

std::shared_ptr<const MusicScore> MusicScore::FromClip(const AudioClip& clip) {
    auto s = std::make_shared<MusicScore>();
    s->name = clip.name;
    s->sampleRate = clip.sampleRate;
    const int channels = std::max(1, clip.channels);
    std::vector<int16_t> mono(clip.samples.size() / channels);
    for (size_t i = 0; i < mono.size(); ++i) {
        int sum = 0;
        for (int c = 0; c < channels; ++c) sum += clip.samples[i * channels + c];
        mono[i] = static_cast<int16_t>(sum / channels);
    }
    s->length = static_cast<uint32_t>(mono.size());
    if (!mono.empty()) {
        s->buffers.push_back({std::move(mono), 1, s->length, nullptr});
        s->notes.push_back({0, 0});
    }
    s->Finish();
    return s;
}
