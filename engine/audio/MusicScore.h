#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/ResourceId.h"

/// A piece of music ready to play: each distinct note rendered once (its
/// instrument's envelope and filter in it), and the list of when each one
/// starts. The mixer sequences it while it plays, so a song of a minute
/// costs the memory of its few dozen distinct notes, not of a minute of
/// samples. It loops: the tails of the last notes ring on into its start,
/// in the first time round as in every other.
class MusicScore {
public:
    static constexpr uint32_t kNoRelease = 0xFFFFFFFFu;
    /// A rendered note. A sustained instrument's pitch has one, as long as
    /// its longest note there: a shorter one is that buffer with its release
    /// begun earlier, as a key let go sooner.
    struct Buffer {
        std::vector<int16_t> samples;  // mono 16-bit
        /// Frames of the song per sample, 1..4 (a deep or soft track's notes
        /// at half the rate: half the memory), read through a short
        /// interpolating filter.
        uint32_t stride = 1;
        /// Frame (of the song's rate) at which the buffer's own release begins.
        uint32_t holdEnd = 0;
        /// The release's fall, frame by frame from 1 (its instrument's decay).
        std::shared_ptr<const std::vector<float>> release;
    };
    /// One note of the song: the first frame it sounds at and its buffer;
    /// for a note let go before the buffer's own release, the frames from
    /// its start to its release and to its end.
    struct Note {
        uint32_t start = 0;
        uint32_t buffer = 0;
        uint32_t releaseAt = kNoRelease;
        uint32_t end = kNoRelease;
    };

    std::string name;
    /// Frames per second of the buffers and of the song.
    int sampleRate = 22050;
    /// Level of the whole song (the sum of its notes, then a soft knee above 0.9).
    float gain = 1.0f;
    /// Frames of one time round.
    uint32_t length = 0;
    /// The distinct notes.
    std::vector<Buffer> buffers;
    /// Every note of one time round, by start (the order Render needs).
    std::vector<Note> notes;
    /// Key of the mixer's music voice: a new score starts the song again.
    ResourceId id;

    bool empty() const { return length == 0; }
    float seconds() const { return sampleRate > 0 ? static_cast<float>(length) / sampleRate : 0.0f; }
    /// Bytes of samples kept (the buffers).
    size_t SampleBytes() const;
    /// Sorts the notes and measures the longest buffer: call after filling them.
    void Finish();

    /// Writes frames [from, from + n) of the endlessly looping song into out
    /// (-1..1): the notes sounding there, the tails of earlier time rounds
    /// included, the gain and the knee applied. The same frame always comes
    /// out the same, whatever blocks it is asked for in.
    void Render(uint64_t from, float* out, size_t n) const;
    /// One time round as a clip (what --render-sounds writes, tests).
    AudioClip ToClip() const;
    /// A score that plays clip (mixed down to mono) as its one note.
    static std::shared_ptr<const MusicScore> FromClip(const AudioClip& clip);

private:
    uint32_t _longest = 0;
};
