/*
 * Turns a recording into lines of text and back, and keeps it in a file. Save writes what ToText
 * builds; Load reads the file, lets Parse check its form, and only then compares the build. Parse
 * cuts the text up with Reader and Words, converts numbers with Whole and Real, and stops at the
 * first failure with its line number. ToText and Parse mirror each other, so a change to the order
 * of the header, the words of a line or the digest fields has to be made in both.
 */
#include "app/Recording.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/storage/FileSystem.h"

#ifndef FW_BUILD_IDENTITY
// Used when the build defines no identity. Programs built that way share this text, so Load does
// not tell them apart.
#define FW_BUILD_IDENTITY "fletchway unknown-build"
#endif

namespace {

constexpr const char* kMagic = "fletchway-recording";
// Longest run a recording may hold: a week of frames at 60 per second.
constexpr int kMaxFrames = 60 * 60 * 60 * 24 * 7;
constexpr int kMaxScreen = 16384;

// Nine significant digits bring a finite float back to exactly the same value, which a replay
// depends on: 1/60 is written as 0.0166666675.
std::string FloatText(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

/// Reads a text of lines, word by word, and says where it failed.
class Reader {
public:
    explicit Reader(const std::string& text) : _text(text) {}

    bool AtEnd() const { return _pos >= _text.size(); }
    int line() const { return _line; }

    /// The next line (without its newline); false at the end.
    bool NextLine(std::string_view& out) {
        // A newline at the end of the text closes the last line and opens no empty one: "a\nb\n"
        // gives "a", "b", then false.
        if (AtEnd()) return false;
        const size_t end = _text.find('\n', _pos);
        const size_t stop = end == std::string::npos ? _text.size() : end;
        out = std::string_view(_text).substr(_pos, stop - _pos);
        _pos = end == std::string::npos ? _text.size() : end + 1;
        // Counts the lines handed out, so line() is the number, from 1, of the line just read.
        ++_line;
        return true;
    }
    /// The next count bytes and the newline after them.
    bool Block(size_t count, std::string& out) {
        // Written as a subtraction because _pos + count could wrap around for a huge count. _pos
        // never passes the size, so the subtraction itself cannot wrap.
        if (count > _text.size() - _pos) return false;
        out.assign(_text, _pos, count);
        _pos += count;
        // Newlines inside the block count too, so that later errors still name the right line of
        // the file. The 3 bytes "a\nb" add one here and one for the closing newline.
        for (char c : out)
            if (c == '\n') ++_line;
        // A byte count that does not fit the content usually shows up here, as some other
        // character where the newline belongs.
        if (_pos >= _text.size() || _text[_pos] != '\n') return false;
        ++_pos;
        ++_line;
        return true;
    }

private:
    // A reference, not a copy: the text must outlive the reader and also the views that NextLine
    // gives out.
    const std::string& _text;
    size_t _pos = 0;
    int _line = 0;
};

/// The words of a line, separated by single spaces.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t at = 0;
    // The test is <= so that an empty line yields one empty word and a trailing space yields a
    // last empty one. The result therefore never is empty, and a double space changes the word
    // count: "a  b" gives "a", "", "b".
    while (at <= line.size()) {
        const size_t space = line.find(' ', at);
        const size_t stop = space == std::string_view::npos ? line.size() : space;
        out.push_back(line.substr(at, stop - at));
        if (space == std::string_view::npos) break;
        at = space + 1;
    }
    return out;
}

// Reads a whole number that must fill the word and lie from min to max, so "12x", "+5" and " 5"
// all fail. T is deduced from out, min and max together, which is why callers spell out types such
// as uint64_t{0}. After a failed range check out already holds the rejected number.
template <class T>
bool Whole(std::string_view word, T& out, T min, T max) {
    if (word.empty()) return false;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && out >= min && out <= max;
}

// Works on a copy because strtof needs a terminating zero, which a view into the text lacks; 40
// characters and the zero fit the buffer. Infinity, NaN and numbers too large for a float are
// refused, and out is set only on success.
bool Real(std::string_view word, float& out) {
    if (word.empty() || word.size() > 40) return false;
    char buffer[48];
    word.copy(buffer, word.size());
    buffer[word.size()] = '\0';
    char* end = nullptr;
    const float v = std::strtof(buffer, &end);
    if (end != buffer + word.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

std::string Recording::BuildIdentity() { return FW_BUILD_IDENTITY; }

// Needs each of the three lists in rising frame order already, since the merge looks only at the
// front of each. Values are written without range checks; those are made by Parse.
std::string Recording::ToText() const {
    std::string out;
    out += std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
    out += "build " + build + "\n";
    out += "seed " + std::to_string(seed) + "\n";
    out += "screen " + std::to_string(screenWidth) + " " + std::to_string(screenHeight) + "\n";
    out += "frames " + std::to_string(frames) + "\n";
    // The size goes first because the progress text may hold newlines, or even a line that reads
    // "end". An empty text is written as size 0 and so stays distinct from "none".
    if (progress)
        out += "progress " + std::to_string(progress->size()) + "\n" + *progress + "\n";
    else
        out += "progress none\n";
    out += "fields";
    for (const char* name : StateDigest::FieldNames()) out += std::string(" ") + name;
    out += "\n";
    // Pointers, frame times and digests merged in frame order, so the file
    // reads as the run went.
    size_t p = 0, t = 0, d = 0;
    for (;;) {
        // A list that is used up counts as the largest int, so it never comes next while another
        // still has items; when all three do, the merge is done.
        const int pf = p < pointers.size() ? pointers[p].frame : std::numeric_limits<int>::max();
        const int tf = t < frameTimes.size() ? frameTimes[t].frame : std::numeric_limits<int>::max();
        const int df = d < checkpoints.size() ? checkpoints[d].frame : std::numeric_limits<int>::max();
        if (pf == std::numeric_limits<int>::max() && tf == pf && df == pf) break;
        // Within one frame the order is time, pointer, digest. With pointers at 0 and 5, a time at
        // 5 and a digest at 5, the lines come out as p 0, t 5, p 5, d 5.
        if (tf <= pf && tf <= df) {
            out += "t " + std::to_string(tf) + " " + FloatText(frameTimes[t++].seconds) + "\n";
        } else if (pf <= df) {
            const Input::RawPointer& r = pointers[p++].pointer;
            out += "p " + std::to_string(pf) + " " + (r.pressed ? "1" : "0") + " " + std::to_string(r.edgesPending) +
                   " " + (r.reported ? "1" : "0") + " " + FloatText(r.position.x) + " " + FloatText(r.position.y) + "\n";
        } else {
            out += "d " + std::to_string(df);
            for (const std::string& v : checkpoints[d++].digest.values) out += " " + v;
            out += "\n";
        }
    }
    out += "end\n";
    return out;
}

// Clears out first and fills it while reading, so after a failure it may hold part of a recording
// and must not be used.
bool Recording::Parse(const std::string& text, Recording& out, std::string& error) {
    out = Recording{};
    Reader reader(text);
    std::string_view line;
    // Returns false so that a check can set the error and leave in one statement. At the end of
    // the text the number is that of the last line read.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(reader.line()) + ": " + why;
        return false;
    };
    // The header, in its fixed order.
    if (!reader.NextLine(line)) return fail("empty file");
    std::vector<std::string_view> w = Words(line);
    if (w.size() != 2 || w[0] != kMagic) return fail("not a Fletchway recording");
    int version = 0;
    if (!Whole(w[1], version, 0, std::numeric_limits<int>::max()) || version != kVersion)
        return fail("format version '" + std::string(w[1]).substr(0, 16) + "' is not " + std::to_string(kVersion));
    // Leaves the words of the line in w for the code after the call, with the values from w[1] on.
    // A words of 0 accepts any number, as the fields line needs.
    auto header = [&](const char* key, size_t words) -> bool {
        if (!reader.NextLine(line)) return fail(std::string("missing '") + key + "'");
        w = Words(line);
        if (w.empty() || w[0] != key) return fail(std::string("expected '") + key + "'");
        if (words && w.size() != words) return fail(std::string("'") + key + "' has the wrong number of words");
        return true;
    };
    // Taken as raw text after the 6 characters of "build " rather than as words, because an
    // identity may contain spaces.
    if (!reader.NextLine(line) || line.rfind("build ", 0) != 0) return fail("expected 'build'");
    out.build = std::string(line.substr(6));
    if (!header("seed", 2)) return false;
    if (!Whole(w[1], out.seed, uint64_t{0}, std::numeric_limits<uint64_t>::max())) return fail("bad seed");
    if (!header("screen", 3)) return false;
    if (!Whole(w[1], out.screenWidth, 1, kMaxScreen) || !Whole(w[2], out.screenHeight, 1, kMaxScreen))
        return fail("bad screen size");
    if (!header("frames", 2)) return false;
    if (!Whole(w[1], out.frames, 1, kMaxFrames)) return fail("bad frame count");
    if (!header("progress", 2)) return false;
    if (w[1] != "none") {
        size_t size = 0;
        if (!Whole(w[1], size, size_t{0}, text.size())) return fail("bad progress size");
        std::string block;
        if (!reader.Block(size, block)) return fail("the progress record is cut short");
        out.progress = std::move(block);
    }
    if (!header("fields", 0)) return false;
    const auto& names = StateDigest::FieldNames();
    // Names and order must both agree, since the digest lines carry bare values that are matched
    // to fields by position alone.
    if (w.size() != names.size() + 1) return fail("the digest fields differ from this build's");
    for (size_t i = 0; i < names.size(); ++i)
        if (w[i + 1] != names[i]) return fail("the digest fields differ from this build's");

    // The frames.
    int lastP = -1, lastT = -1, lastD = -1;
    // Tells a complete file from one cut off between two lines, which would otherwise look valid.
    // Nothing after "end" is read.
    bool ended = false;
    while (reader.NextLine(line)) {
        w = Words(line);
        if (w.size() == 1 && w[0] == "end") {
            ended = true;
            break;
        }
        if (w.size() < 2) return fail("unknown line");
        int frame = 0;
        // The frame count from the header sets the limit: 100 frames allow 0 to 99.
        if (!Whole(w[1], frame, 0, out.frames - 1)) return fail("bad frame number");
        if (w[0] == "p") {
            if (w.size() != 7) return fail("a pointer line has 7 words");
            // A repeated frame is refused like a step back. Each kind keeps its own last frame, so
            // "t 3" may follow "p 5", but a second "p 5" may not.
            if (frame <= lastP) return fail("pointer frames out of order");
            Pointer p{frame, {}};
            int pressed = 0, reported = 0;
            if (!Whole(w[2], pressed, 0, 1) || !Whole(w[3], p.pointer.edgesPending, 0, 8) ||
                !Whole(w[4], reported, 0, 1) || !Real(w[5], p.pointer.position.x) || !Real(w[6], p.pointer.position.y))
                return fail("bad pointer");
            p.pointer.pressed = pressed == 1;
            p.pointer.reported = reported == 1;
            out.pointers.push_back(p);
            lastP = frame;
        } else if (w[0] == "t") {
            if (w.size() != 3) return fail("a frame time line has 3 words");
            if (frame <= lastT) return fail("frame times out of order");
            FrameTime t{frame, 0.0f};
            // Zero and negative times are refused, so a replayed step always moves time forward,
            // by 10 seconds at most.
            if (!Real(w[2], t.seconds) || t.seconds <= 0.0f || t.seconds > 10.0f) return fail("bad frame time");
            out.frameTimes.push_back(t);
            lastT = frame;
        } else if (w[0] == "d") {
            if (w.size() != names.size() + 2) return fail("a digest has one value per field");
            if (frame <= lastD) return fail("digest frames out of order");
            Checkpoint c{frame, {}};
            for (size_t i = 0; i < names.size(); ++i) {
                // Words 0 and 1 are the kind and the frame, so value i is word i + 2. A double
                // space gives an empty word and fails here or at the count above.
                if (w[i + 2].empty() || w[i + 2].size() > 64) return fail("bad digest value");
                c.digest.values[i] = std::string(w[i + 2]);
            }
            out.checkpoints.push_back(std::move(c));
            lastD = frame;
        } else {
            return fail("unknown line");
        }
    }
    if (!ended) return fail("the recording is cut short (no 'end')");
    return true;
}

bool Recording::Load(const std::string& path, Recording& out, std::string& error) {
    const std::optional<std::string> text = FileSystem::ReadAllText(path);
    if (!text) {
        error = path + ": cannot be read";
        return false;
    }
    std::string why;
    if (!Parse(*text, out, why)) {
        error = path + ": " + why;
        return false;
    }
    // Compared after parsing, so a damaged file is reported as damaged and not as another build's.
    // On this failure out is already filled.
    if (out.build != BuildIdentity()) {
        error = path + ": recorded by another build ('" + out.build.substr(0, 80) + "'; this is '" + BuildIdentity() +
                "'): record it again with this build";
        return false;
    }
    return true;
}

bool Recording::Save(const std::string& path) const {
    const std::string dir = FileSystem::DirectoryOf(path);
    // A bare file name has no folder to create. If the folder cannot be made, the file is not
    // touched.
    if (!dir.empty() && !FileSystem::CreateDirectories(dir)) return false;
    return FileSystem::ReplaceAllText(path, ToText());
}
