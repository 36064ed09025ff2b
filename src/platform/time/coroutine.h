#pragma once
// The coroutine support library. Older libc++ (the web build's) has it only as
// <experimental/coroutine>; its names are brought into std so the rest of the code reads the
// same everywhere.

#if __has_include(<coroutine>)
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
