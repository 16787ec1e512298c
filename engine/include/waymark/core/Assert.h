#pragma once
// Programmer-error checks that stay on in release builds: a broken invariant stops the program
// with the place and the reason rather than corrupting a level silently.

namespace waymark::detail {
[[noreturn]] void AssertFailed(const char* expr, const char* msg, const char* file, int line);
}

#define WAYMARK_ASSERT(cond, msg)                                                       \
    do {                                                                                \
        if (!(cond)) ::waymark::detail::AssertFailed(#cond, (msg), __FILE__, __LINE__); \
    } while (0)
