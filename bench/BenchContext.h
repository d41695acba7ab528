#pragma once
// The one surfaceless GL context of a drawing benchmark, made on first use
// at the phone's portrait size and kept for the whole program.
#include "render/OffscreenContext.h"

inline constexpr int kBenchWidth = 390, kBenchHeight = 844;

inline OffscreenContext& BenchContext() {
    static OffscreenContext* ctx = [] {
        auto* c = new OffscreenContext();
        c->Create(kBenchWidth, kBenchHeight);
        return c;
    }();
    return *ctx;
}
