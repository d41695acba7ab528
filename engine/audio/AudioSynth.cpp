/*
 * Renders sound recipes into samples in two separate ways. AddLayer checks a SoundLayer's numbers,
 * packs them into a LayerRun and sends it through RunWave to the RunLayer made for its wave and
 * filter, which adds the result onto a float buffer, so several layers can be mixed before ToClip
 * turns the sum into 16-bit samples. Make is a simpler generator with its own loop and plain,
 * unsmoothed waves, and Tone is a shortcut to it. Noise starts from a fixed or layer-given seed,
 * so the same input gives the same samples.
 */
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Slides, vibrato and filter corners are worked out once per this many
// samples (0.36 ms): far below what an ear follows, and a fraction of the cost.
constexpr int kControlStep = 16;
// Every layer ends with this long a linear fade to exactly zero (s).
constexpr float kEndFade = 0.003f;

// A band-limited step (polyBLEP): takes the corners off a saw or square
// edge that would otherwise fold back as harsh aliases.
double Blep(double t, double dt) {
    // Just after the edge the correction runs from -1 at t = 0 up to 0 at t = dt.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // Just before the edge it runs from 0 up to 1. A saw, which subtracts it, therefore reaches 0
    // from both sides of its jump instead of leaping from 1 to -1.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// State-variable filter (trapezoidal): stable while its corner moves.
struct Svf {
    // ic1 and ic2 are the filter's memory between samples. The a values stay 0 until Set is
    // called, so Set must come before the first Run.
    double ic1 = 0.0, ic2 = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0, k = 1.0;
    void Set(double cutoff, double q, double rate) {
        // Staying below half the sample rate keeps the tangent finite and positive.
        cutoff = std::clamp(cutoff, 20.0, rate * 0.45);
        const double g = std::tan(3.141592653589793 * cutoff / rate);
        k = 1.0 / std::clamp(q, 0.3, 20.0);
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    // Advances the memory by one sample, so it must be called exactly once per sample, in order.
    double Run(double v0, SoundLayer::Filter mode) {
        const double v3 = v0 - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        switch (mode) {
            case SoundLayer::Filter::LowPass: return v2;
            case SoundLayer::Filter::HighPass: return v0 - k * v1 - v2;
            case SoundLayer::Filter::BandPass: return v1;
            default: return v0;
        }
    }
};

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// sin(2 pi phase) for phase in [0, 1), from a table with linear steps
// between entries (off by less than 1e-6: far below a 16-bit sample's step).
constexpr int kSineSize = 4096;
// The extra last entry lets Sine read table[i + 1] when i is 4095. The table is filled on the
// first call and shared by later ones.
const float* SineTable() {
    static const float* table = [] {
        static float t[kSineSize + 1];
        for (int i = 0; i <= kSineSize; ++i) t[i] = static_cast<float>(std::sin(kTwoPi * i / kSineSize));
        return t;
    }();
    return table;
}
inline double Sine(const float* table, double phase) {
    const double x = phase * kSineSize;
    const int i = static_cast<int>(x);
    const double f = x - i;
    return table[i] + (table[i + 1] - table[i]) * f;
}

}  // namespace

namespace {

// What one layer's render loop needs, worked out before it starts.
struct LayerRun {
    // Borrowed, like out: the layer must outlive the run and the output vector must not be resized
    // during it.
    const SoundLayer* layer = nullptr;
    float* out = nullptr;  // the layer's first sample
    // Sample counts from the layer's first sample. attackEnd and holdEnd may lie beyond n when the
    // output cuts the layer short.
    size_t n = 0, attackEnd = 0, holdEnd = 0, fadeStart = 0;
    double f0 = 440.0, c0 = 2000.0, pitchLog = 0.0, cutoffLog = 0.0, slide = 1.0, pulse = 0.5;
    bool pitchSlides = false, cutoffSlides = false;
    double decayStep = 1.0;
    double rate = AudioSynth::kSampleRate;
    float volume = 0.5f;
};

// The loop of one kind of wave, with or without its filter, so that the
// per-sample work has no choice left in it.
template <SoundLayer::Wave W, bool Filtered>
void RunLayer(const LayerRun& r) {
    const SoundLayer& l = *r.layer;
    const double rate = r.rate;
    const float* sine = SineTable();
    Svf svf;
    uint32_t noise = 0x9E3779B9u ^ (static_cast<uint32_t>(l.seed) * 2654435761u);
    // The xorshift steps below turn 0 into 0 for ever, which would make the noise a constant.
    if (noise == 0) noise = 1;
    double phase = 0.0, decayLevel = 1.0;
    for (size_t block = 0; block < r.n; block += kControlStep) {
        const double t = block / rate;
        const double u = std::min(t / r.slide, 1.0);
        // The slide is even in octaves, not in Hz: from 440 to 880 Hz the halfway point is about
        // 622 Hz. After the slide time u stays at 1 and the end pitch holds.
        double freq = r.pitchSlides ? r.f0 * std::exp(r.pitchLog * u) : r.f0;
        // The depth is in semitones, so a depth of 12 swings an octave up and down.
        if (l.vibratoDepth > 0.0f) freq *= std::exp2(l.vibratoDepth / 12.0 * std::sin(kTwoPi * l.vibratoRate * t));
        // A fixed corner is set once, on the first block; only a sliding one pays for the tangent
        // again.
        if (Filtered && (block == 0 || r.cutoffSlides)) svf.Set(r.c0 * std::exp(r.cutoffLog * u), l.resonance, rate);
        // Starts at full level and only dips: a depth of 0.4 falls to 0.6 in mid-cycle.
        double tremolo = 1.0;
        if (l.tremoloDepth > 0.0f)
            tremolo = 1.0 - std::clamp(l.tremoloDepth, 0.0f, 1.0f) * 0.5 * (1.0 - std::cos(kTwoPi * l.tremoloRate * t));
        // At most half a cycle per sample, so one subtraction is enough to bring the phase back
        // below 1.
        const double dt = std::min(freq / rate, 0.5);
        const size_t end = std::min(r.n, block + kControlStep);
        for (size_t i = block; i < end; ++i) {
            double v;
            if constexpr (W == SoundLayer::Wave::Sine) {
                v = Sine(sine, phase);
            } else if constexpr (W == SoundLayer::Wave::Triangle) {
                v = 4.0 * std::fabs(phase - 0.5) - 1.0;
            } else if constexpr (W == SoundLayer::Wave::Saw) {
                v = 2.0 * phase - 1.0 - Blep(phase, dt);
            } else if constexpr (W == SoundLayer::Wave::Square) {
                // p2 is the phase counted from the falling edge, so it is 0 where phase equals the
                // pulse width. Each of the two edges gets its own correction, with opposite signs.
                double p2 = phase + 1.0 - r.pulse;
                if (p2 >= 1.0) p2 -= 1.0;
                v = (phase < r.pulse ? 1.0 : -1.0) + Blep(phase, dt) - Blep(p2, dt);
            } else {
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                // The low 24 bits, 0 to 16777215, map onto -1 to 1.
                v = (noise & 0xFFFFFF) / 8388607.5 - 1.0;
            }
            phase += dt;
            if (phase >= 1.0) phase -= 1.0;
            if constexpr (Filtered) v = svf.Run(v, l.filter);

            double env;
            // An attackEnd of 0 never enters this branch, so the division is by at least 1.
            if (i < r.attackEnd) {
                env = static_cast<double>(i) / r.attackEnd;
            } else if (i < r.holdEnd) {
                env = 1.0;
            } else {
                env = decayLevel;
                decayLevel *= r.decayStep;
            }
            double level = env * tremolo;
            // At 44100 Hz the fade covers 132 samples, with factors from 132/133 down to 1/133.
            if (i >= r.fadeStart) level *= static_cast<double>(r.n - i) / (r.n - r.fadeStart + 1);
            r.out[i] += static_cast<float>(v * level * r.volume);
        }
    }
}

// Turns the filter choice into a template argument; the filter's mode is still read per sample in
// Svf::Run.
template <SoundLayer::Wave W>
void RunWave(const LayerRun& r) {
    if (r.layer->filter == SoundLayer::Filter::None)
        RunLayer<W, false>(r);
    else
        RunLayer<W, true>(r);
}

}  // namespace

void AudioSynth::AddLayer(const SoundLayer& l, std::vector<float>& out, float frequencyScale, float holdOverride,
                          int sampleRate) {
    const double rate = std::clamp(sampleRate, 4000, 96000);
    const float attack = std::clamp(Finite(l.attack, 0.0f), 0.001f, 10.0f);  // a rise of 1 ms at least: no click
    // A negative override, the default, keeps the layer's own hold.
    const float hold = std::clamp(Finite(holdOverride >= 0.0f ? holdOverride : l.hold, 0.0f), 0.0f, 30.0f);
    const float decay = std::clamp(Finite(l.decay, 0.0f), kEndFade, 10.0f);
    const float length = attack + hold + decay;
    const size_t start = static_cast<size_t>(std::clamp(Finite(l.delay, 0.0f), 0.0f, 30.0f) * rate);
    if (start >= out.size()) return;
    LayerRun r;
    r.rate = rate;
    r.layer = &l;
    r.out = out.data() + start;
    // The layer stops where out ends. fadeStart is counted back from this n, so a layer cut short
    // still fades out rather than breaking off.
    r.n = std::min(static_cast<size_t>(length * rate), out.size() - start);
    r.volume = std::clamp(Finite(l.volume, 0.0f), 0.0f, 1.0f);
    if (r.n == 0 || r.volume <= 0.0f) return;

    const float top = static_cast<float>(std::min(20000.0, rate * 0.45));
    r.f0 = std::clamp(Finite(l.frequency, 440.0f) * frequencyScale, 1.0f, top);
    // An end pitch of 0 or less means no slide. The scale applies to both ends, so a slide keeps
    // its interval when transposed.
    const double f1 = l.endFrequency > 0.0f ? std::clamp(l.endFrequency * frequencyScale, 1.0f, top) : r.f0;
    r.c0 = std::max(Finite(l.cutoff, 2000.0f), 20.0f);
    const double c1 = l.endCutoff > 0.0f ? std::max(l.endCutoff, 20.0f) : r.c0;
    r.pitchLog = std::log(f1 / r.f0);
    r.cutoffLog = std::log(c1 / r.c0);
    r.pitchSlides = f1 != r.f0;
    r.cutoffSlides = c1 != r.c0;
    // Without a slide time the slide lasts the whole layer, so its speed then depends on the hold.
    r.slide = l.slide > 0.0f ? l.slide : length;
    r.pulse = std::clamp(Finite(l.pulseWidth, 0.5f), 0.05f, 0.95f);
    r.decayStep = std::exp(-6.907755 / (decay * rate));  // -60 dB over the decay
    r.attackEnd = static_cast<size_t>(attack * rate);
    r.holdEnd = static_cast<size_t>((attack + hold) * rate);
    const size_t fade = static_cast<size_t>(kEndFade * rate);
    // A layer shorter than the fade fades from its first sample.
    r.fadeStart = r.n > fade ? r.n - fade : 0;

    switch (l.wave) {
        case SoundLayer::Wave::Sine: RunWave<SoundLayer::Wave::Sine>(r); break;
        case SoundLayer::Wave::Square: RunWave<SoundLayer::Wave::Square>(r); break;
        case SoundLayer::Wave::Triangle: RunWave<SoundLayer::Wave::Triangle>(r); break;
        case SoundLayer::Wave::Saw: RunWave<SoundLayer::Wave::Saw>(r); break;
        case SoundLayer::Wave::Noise: RunWave<SoundLayer::Wave::Noise>(r); break;
    }
}

AudioClip AudioSynth::ToClip(const std::string& name, const std::vector<float>& samples, int sampleRate) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        float v = std::isfinite(samples[i]) ? samples[i] : 0.0f;
        // soft knee above 0.9, under 0.99 however loud: layers that add up round off instead of clipping
        const float a = std::fabs(v);
        // The curve meets the straight part at 0.9 with the same slope, so there is no kink. An
        // input of 1.0 comes out near 0.972.
        if (a > 0.9f) v = std::copysign(0.9f + 0.09f * std::tanh((a - 0.9f) / 0.09f), v);
        const float scaled = v * 32767.0f;
        // The cast drops the fraction, hence the half added away from zero.
        pcm[i] = static_cast<int16_t>(scaled >= 0.0f ? scaled + 0.5f : scaled - 0.5f);  // to nearest
    }
    return AudioClip(name, std::move(pcm), sampleRate, 1);
}

// The pitch moves linearly in Hz here, and decay is the time to fall to 1/e, whereas AddLayer's
// decay is the time to fall by 60 dB; the same numbers sound different in the two. Zero seconds
// gives a clip without samples.
AudioClip AudioSynth::Make(const std::string& name, const Settings& s) {
    const int rate = std::clamp(s.sampleRate, 8000, 96000);
    const float seconds = std::clamp(s.seconds, 0.0f, 10.0f);
    const size_t n = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> out(n);
    double phase = 0.0;
    uint32_t noise = 0x9E3779B9u;  // fixed seed: the same cue sounds the same every run
    const float volume = std::clamp(s.volume, 0.0f, 1.0f);
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / rate;
        float u = n > 1 ? static_cast<float>(i) / (n - 1) : 0.0f;
        float freq = s.startFrequency + (s.endFrequency - s.startFrequency) * u;
        phase += freq / rate;
        // Taking the floor also handles steps of more than a cycle and negative ones.
        phase -= std::floor(phase);
        float v = 0.0f;
        switch (s.wave) {
            case Wave::Sine: v = std::sin(static_cast<float>(phase) * 6.2831853f); break;
            case Wave::Square: v = phase < 0.5 ? 1.0f : -1.0f; break;
            case Wave::Triangle: v = 4.0f * std::fabs(static_cast<float>(phase) - 0.5f) - 1.0f; break;
            case Wave::Saw: v = 2.0f * static_cast<float>(phase) - 1.0f; break;
            case Wave::Noise:
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                v = (noise & 0xFFFF) / 32767.5f - 1.0f;
                break;
        }
        float env = s.attack > 0.0f ? std::min(1.0f, t / s.attack) : 1.0f;
        if (s.decay > 0.0f) env *= std::exp(-t / s.decay);
        // a few ms of fade at the end so the clip never clicks off
        float tail = (seconds - t) / 0.004f;
        if (tail < 1.0f) env *= std::max(0.0f, tail);
        // Clamping first keeps the rounded value within 16 bits.
        out[i] = static_cast<int16_t>(std::lround(std::clamp(v * env * volume, -1.0f, 1.0f) * 32767.0f));
    }
    return AudioClip(name, std::move(out), rate, 1);
}

// Only the pitch is steady: the default decay of 0.08 s still applies, so a tone of 0.4 s has
// nearly died away by its end.
AudioClip AudioSynth::Tone(const std::string& name, float frequency, float seconds, Wave wave) {
    Settings s;
    s.wave = wave;
    s.startFrequency = s.endFrequency = frequency;
    s.seconds = seconds;
    return Make(name, s);
}
