#pragma once

/// Programmer errors (not bad data) stop here. The handler can be replaced,
/// e.g. by tests that expect an assertion.
using AssertHandler = void (*)(const char* expression, const char* message, const char* file, int line);

AssertHandler SetAssertHandler(AssertHandler handler);
[[noreturn]] void AssertFailed(const char* expression, const char* message, const char* file, int line);

#define FW_ASSERT(cond, msg)                                                 \
    do {                                                                     \
        if (!(cond)) AssertFailed(#cond, (msg), __FILE__, __LINE__);         \
    } while (0)
