/*
 * Converts WAV data to 16-bit samples and back. LoadWav reads a whole file and passes it to
 * FromWavBytes, which walks the chunks, validates the format and then converts each sample;
 * ToWavBytes writes 16-bit PCM that FromWavBytes can read again. Failures are logged and yield a
 * default-constructed clip.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Debug.h"

namespace {

// The top byte is widened to unsigned first; as a promoted int, a value of 128 or more shifted by
// 24 would run into the sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Limits before rounding, so the result always fits in int16_t. NaN would pass both tests, so
// callers must filter it out.
int16_t Clamp16(double v) {
    if (v > 32767.0) return 32767;
    if (v < -32768.0) return -32768;
    return static_cast<int16_t>(std::lround(v));
}

AudioClip Fail(const std::string& name, const char* why) {
    Debug::Log(Format("Audio clip {0} not loaded: {1}", name, why));
    return AudioClip();
}

}  // namespace

AudioClip AudioClip::LoadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path, "cannot open the file");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromWavBytes(path, bytes.data(), bytes.size());
}

AudioClip AudioClip::FromWavBytes(const std::string& name, const uint8_t* data, size_t size) {
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return Fail(name, "not a RIFF/WAVE file");

    int format = 0, channels = 0, rate = 0, bits = 0;
    bool haveFmt = false;
    const uint8_t* pcm = nullptr;
    size_t pcmSize = 0;
    size_t pos = 12;
    // Each pass needs a full 8-byte chunk header. Unknown chunks are skipped; the walk ends at the
    // data chunk, so the format chunk must come before it.
    while (pos + 8 <= size) {
        const uint8_t* chunk = data + pos;
        size_t len = U32(chunk + 4);
        size_t avail = size - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (len < 16 || len > avail) return Fail(name, "broken format chunk");
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = static_cast<int>(U32(chunk + 12));
            bits = U16(chunk + 22);
            if (format == 0xFFFE && len >= 40) format = U16(chunk + 32);  // extensible: sub-format
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            pcm = chunk + 8;
            pcmSize = len <= avail ? len : avail;  // a cut-off file keeps what arrived
            break;
        }
        // Stops before pos moves past the buffer; the checks below then decide whether enough was
        // found.
        if (len > avail) break;
        pos += 8 + len + (len & 1);  // chunks are padded to even sizes
    }
    if (!haveFmt) return Fail(name, "no format chunk");
    if (!pcm) return Fail(name, "no data chunk");
    if (channels < 1 || channels > 2) return Fail(name, "only mono and stereo are supported");
    if (rate < 1000 || rate > 192000) return Fail(name, "sample rate out of range");
    const bool isFloat = format == 3 && bits == 32;
    const bool isInt = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!isFloat && !isInt) return Fail(name, "unsupported sample format");

    const size_t bytesPer = bits / 8;
    // Rounds down, dropping an incomplete last frame: 10 bytes of 16-bit stereo give 10 / 4 = 2
    // frames, so 2 bytes are ignored. The checks above keep the divisor from being zero.
    const size_t frames = pcmSize / (bytesPer * channels);
    if (frames == 0) return Fail(name, "no samples");
    std::vector<int16_t> out(frames * channels);
    for (size_t i = 0; i < out.size(); ++i) {
        const uint8_t* s = pcm + i * bytesPer;
        switch (bits) {
            // 8-bit samples are unsigned with silence at 128: 128 becomes 0 and 255 becomes 127 *
            // 256 = 32512.
            case 8: out[i] = static_cast<int16_t>((int(s[0]) - 128) << 8); break;
            case 16: out[i] = static_cast<int16_t>(U16(s)); break;
            case 24: out[i] = static_cast<int16_t>(U16(s + 1)); break;  // keep the top 16 bits
            case 32:
                if (isFloat) {
                    float f;
                    std::memcpy(&f, s, 4);
                    // NaN and infinity become silence. 1.0 maps to 32767, and 1.5 is clamped to
                    // the same value.
                    out[i] = std::isfinite(f) ? Clamp16(f * 32767.0) : 0;
                } else {
                    out[i] = static_cast<int16_t>(U16(s + 2));
                }
                break;
        }
    }
    return AudioClip(name, std::move(out), rate, channels);
}

std::vector<uint8_t> AudioClip::ToWavBytes() const {
    std::vector<uint8_t> out;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. Four samples give 8 data bytes, a size of 44 and a 52-byte
    // result.
    Put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    Put32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataBytes);
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}
