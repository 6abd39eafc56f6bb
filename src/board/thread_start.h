// Starting a thread that the system may refuse.
#pragma once
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

// Starts a thread running fn(args...) at the end of `threads`; false, with
// `threads` as it was, when the system can't create one (no memory for its
// stack, a limit on threads): the caller goes on with the threads it has. The
// standard library says so by an exception, and these are the only exceptions
// the engine catches; threads start only outside the hot paths.
template <class Fn, class... Args>
bool startThread(std::vector<std::thread>& threads, Fn&& fn, Args&&... args) {
    try {
        threads.emplace_back(std::forward<Fn>(fn), std::forward<Args>(args)...);
    } catch (const std::system_error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
