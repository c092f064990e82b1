#pragma once
// The C++20 coroutine support types under their standard names, std::coroutine_handle and friends.
//
// Every compiler the game is built with knows coroutines, but older libc++ releases (clang 14's, which Debian's
// Emscripten uses for the browser build) still ship them only in <experimental/coroutine>, in namespace
// std::experimental. This header takes whichever the library has and makes the standard names point at it.
#if __has_include(<coroutine>) && (!defined(_LIBCPP_VERSION) || _LIBCPP_VERSION >= 15000)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
