#pragma once

#include <concepts>

// Holds the window's Updating flag set for one scope: a refresh or a handler
// that writes controls declares one at its start, and every way out of it
// (an early return at a control it cannot find, a value out of range, an
// exception) puts the flag back, so that editing never stays dead.
//
// The flag goes back to the value it had on entry rather than to 0: a
// mirroring operation called from within a refresh must not clear the
// refresh's own flag half-way. The outermost guard always leaves it clear.
//
// Usage: `UpdatingGuard updating(*this);` inside a TfmMain member, or with
// any window that has an int member Updating.
class UpdatingGuard {
public:
    explicit UpdatingGuard(int& flag) : flag_(flag), previous_(flag) { flag_ = 1; }

    template <typename Window>
        requires std::same_as<decltype(Window::Updating), int>
    explicit UpdatingGuard(Window& window) : UpdatingGuard(window.Updating)
    {
    }

    ~UpdatingGuard() { flag_ = previous_; }

    UpdatingGuard(const UpdatingGuard&) = delete;
    UpdatingGuard& operator=(const UpdatingGuard&) = delete;

private:
    int& flag_;
    int previous_;
};
