/*
 * Renders a sound definition into one mono buffer and trims it to a clip. OnLoaded hands Make to
 * the background; Make measures the length, mixes the layers, adds the echo, applies the gain and
 * fades, then cuts the quiet end. Check reports data that Make would clamp, cut or leave out, and
 * the blocks at the end bind names to enum values and fields.
 */
#include "engine/audio/SoundDefinition.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSynth.h"
#include "engine/data/Reflect.h"

namespace {
// Echo repeats are followed until they fall below -40 dB.
constexpr float kEchoFloor = 0.01f;
// Compared with samples after the gain, so a lower gain can also shorten the clip.
constexpr float kTailFloor = 0.002f;
// beyond this a sound would take long to render at start-up
constexpr size_t kMaxLayers = 32;
}  // namespace

// The copy is taken before _clip is replaced, so it holds the previous result and not the new one,
// whose maker owns the copy: the two do not keep each other alive.
void SoundDefinition::OnLoaded() {
    auto copy = std::make_shared<const SoundDefinition>(*this);  // the background reads its own copy
    _clip = Synthesised<AudioClip>::Later([copy] { return copy->Make(); });
}

std::shared_ptr<const AudioClip> SoundDefinition::Make() const {
    float seconds = 0.0f;
    for (const SoundLayer& l : layers) seconds = std::max(seconds, l.End());
    const float delay = std::clamp(echoDelay, 0.0f, 1.0f);
    const float feedback = std::clamp(echoFeedback, 0.0f, 0.9f);
    const bool echo = delay > 0.001f && feedback > 0.0f;
    // Counts the repeats until feedback^n reaches the floor: at 0.5, log(0.01) / log(0.5) is 6.64,
    // so 7 repeats, and a delay of 0.2 s adds 1.4 s. The clamp to 0.9 keeps the logarithm below
    // zero.
    if (echo) seconds += delay * std::ceil(std::log(kEchoFloor) / std::log(feedback));
    seconds = std::min(seconds, kMaxSeconds);
    // The layers, the echo delay and the fades must all use this clamped rate, or their times
    // would disagree with the clip's.
    const int rate = std::clamp(sampleRate, 8000, AudioSynth::kSampleRate);
    std::vector<float> out(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < std::min(layers.size(), kMaxLayers); ++i) AudioSynth::AddLayer(layers[i], out, 1.0f, -1.0f, rate);
    if (echo) {
        const size_t d = static_cast<size_t>(delay * rate);
        // Runs forwards in place, so out[i - d] already holds its own echoes: one click comes back
        // at feedback, then feedback squared, and so on.
        for (size_t i = d; i < out.size(); ++i) out[i] += out[i - d] * feedback;
    }
    // Tested for finite first, since clamp would let a NaN through to every sample.
    const float g = std::isfinite(gain) ? std::clamp(gain, 0.0f, 4.0f) : 1.0f;
    // the echo's tail fades out over its last 20 ms so the sound never clicks off
    const size_t fade = std::min(out.size(), static_cast<size_t>(0.02f * rate));
    for (size_t i = 0; i < out.size(); ++i) {
        float v = out[i] * g;
        // At 44100 the fade is 882 samples, weighted from 882/883 down to 1/883.
        if (echo && i + fade >= out.size()) v *= static_cast<float>(out.size() - i) / (fade + 1);
        out[i] = v;
    }
    // the quiet end of long decays is cut (below -54 dB), with a 5 ms fade
    size_t end = out.size();
    while (end > 0 && std::fabs(out[end - 1]) < kTailFloor) --end;
    const size_t fadeOut = static_cast<size_t>(0.005f * rate);
    // Gives back 5 ms after the cut, so the fade falls on samples already under the floor. A sound
    // that is loud up to the end of the buffer has no such room, and its own last 5 ms are faded
    // instead. The final sample is multiplied by 0.
    end = std::min(out.size(), end + fadeOut);
    out.resize(end);
    for (size_t i = 0; i < std::min(fadeOut, end); ++i) out[end - 1 - i] *= static_cast<float>(i) / fadeOut;
    const std::string& name = assetName();
    return std::make_shared<const AudioClip>(AudioSynth::ToClip(name.empty() ? "sound" : name, out, rate));
}

// The length tested is that of the layers without the echo. The limits are written out in the
// messages, so a changed constant needs its text changed too.
std::vector<std::string> SoundDefinition::Check() const {
    std::vector<std::string> problems;
    if (layers.empty()) problems.push_back("has no layers: it plays nothing");
    if (layers.size() > kMaxLayers) problems.push_back("has more than 32 layers: the rest are not played");
    float seconds = 0.0f;
    for (const SoundLayer& l : layers) seconds = std::max(seconds, l.End());
    if (seconds > kMaxSeconds) problems.push_back("lasts longer than 6 s: it is cut there");
    if (sampleRate < 8000 || sampleRate > AudioSynth::kSampleRate)
        problems.push_back("sampleRate " + std::to_string(sampleRate) + " is outside 8000..44100: " +
                           std::to_string(std::clamp(sampleRate, 8000, AudioSynth::kSampleRate)) + " is used");
    return problems;
}

FW_REFLECT_ENUM(SoundLayer::Wave) {
    type.Value("Sine", SoundLayer::Wave::Sine)
        .Value("Square", SoundLayer::Wave::Square)
        .Value("Triangle", SoundLayer::Wave::Triangle)
        .Value("Saw", SoundLayer::Wave::Saw)
        .Value("Noise", SoundLayer::Wave::Noise);
}

FW_REFLECT_ENUM(SoundLayer::Filter) {
    type.Value("None", SoundLayer::Filter::None)
        .Value("LowPass", SoundLayer::Filter::LowPass)
        .Value("HighPass", SoundLayer::Filter::HighPass)
        .Value("BandPass", SoundLayer::Filter::BandPass);
}

FW_REFLECT(SoundLayer) {
    type.Field("wave", &SoundLayer::wave)
        .Field("frequency", &SoundLayer::frequency)
        .Field("endFrequency", &SoundLayer::endFrequency)
        .Field("slide", &SoundLayer::slide)
        .Field("delay", &SoundLayer::delay)
        .Field("attack", &SoundLayer::attack)
        .Field("hold", &SoundLayer::hold)
        .Field("decay", &SoundLayer::decay)
        .Field("volume", &SoundLayer::volume)
        .Field("pulseWidth", &SoundLayer::pulseWidth)
        .Field("vibratoRate", &SoundLayer::vibratoRate)
        .Field("vibratoDepth", &SoundLayer::vibratoDepth)
        .Field("tremoloRate", &SoundLayer::tremoloRate)
        .Field("tremoloDepth", &SoundLayer::tremoloDepth)
        .Field("filter", &SoundLayer::filter)
        .Field("cutoff", &SoundLayer::cutoff)
        .Field("endCutoff", &SoundLayer::endCutoff)
        .Field("resonance", &SoundLayer::resonance)
        .Field("seed", &SoundLayer::seed);
}

// _clip is left out: it is made from these five fields.
FW_REFLECT(SoundDefinition) {
    type.Field("layers", &SoundDefinition::layers)
        .Field("gain", &SoundDefinition::gain)
        .Field("echoDelay", &SoundDefinition::echoDelay)
        .Field("echoFeedback", &SoundDefinition::echoFeedback)
        .Field("sampleRate", &SoundDefinition::sampleRate);
}
