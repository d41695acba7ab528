/*
 * Reports a failed assertion through a replaceable handler, then aborts. The handler is one global
 * for the whole program, changed without locking.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace {

void DefaultHandler(const char* expression, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, expression, message ? message : "");
}

AssertHandler g_handler = &DefaultHandler;

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler old = g_handler;
    // Null selects the default, so g_handler can be called unchecked.
    g_handler = handler ? handler : &DefaultHandler;
    return old;
}

void AssertFailed(const char* expression, const char* message, const char* file, int line) {
    g_handler(expression, message, file, line);
    // A handler that returns still cannot let the program go on.
    std::abort();
}
