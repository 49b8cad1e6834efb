// The coroutine library types under one name, `kestra::coro`: the standard <coroutine> where the
// standard library has it, else the Coroutines TS form that older libc++ (LLVM 14, the browser
// build's) ships as <experimental/coroutine>.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace kestra::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace kestra::coro
#else
#include <experimental/coroutine>
namespace kestra::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace kestra::coro
#endif
