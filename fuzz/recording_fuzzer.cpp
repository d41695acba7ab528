// A recording file as --replay reads it: the bytes are parsed, and what
// parses must write back as text that parses to the same recording.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Recording rec;
    std::string error;
    if (!Recording::Parse(text, rec, error)) {
        if (error.empty() || error.find('\n') != std::string::npos) {
            std::fprintf(stderr, "a refusal must be one line: '%s'\n", error.c_str());
            std::abort();
        }
        return 0;
    }
    const std::string written = rec.ToText();
    Recording again;
    if (!Recording::Parse(written, again, error)) {
        std::fprintf(stderr, "a parsed recording does not read back: %s\n", error.c_str());
        std::abort();
    }
    if (again.ToText() != written) {
        std::fprintf(stderr, "a parsed recording reads back differently\n");
        std::abort();
    }
    return 0;
}
