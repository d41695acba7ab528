#pragma once
// The web toolchain's library has coroutines only under std::experimental.
#if __has_include(<coroutine>) && !defined(FW_FORCE_EXPERIMENTAL_COROUTINE)
#include <coroutine>
namespace fwco = std;
#else
#include <experimental/coroutine>
namespace fwco = std::experimental;
#endif
