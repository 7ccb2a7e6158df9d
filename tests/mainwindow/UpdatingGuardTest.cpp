/*
 * Checks the scope guard that holds an Updating flag at 1 while the guard lives. One test leaves a
 * handler by its end, by an early return and by an exception, and expects 0 after each. The other
 * nests two guards and expects only the outer one to clear the flag.
 */
#include "UpdatingGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
struct Window {
    int Updating = 0;
};

// A handler that gives up half-way, in the ways a handler can.
enum class Exit { End, EarlyReturn, Throw };

void Handler(Window& w, Exit how, int& seenInside)
{
    UpdatingGuard updating(w);
    seenInside = w.Updating;
    if (how == Exit::EarlyReturn)
        return;
    if (how == Exit::Throw)
        throw std::runtime_error("value out of range");
}
}  // namespace

TEST(UpdatingGuard, ClearsTheFlagOnEveryWayOut)
{
    for (Exit how : {Exit::End, Exit::EarlyReturn, Exit::Throw}) {
        Window w;
        int inside = 0;
        try {
            Handler(w, how, inside);
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(inside, 1) << static_cast<int>(how);
        EXPECT_EQ(w.Updating, 0) << static_cast<int>(how);
    }
}

TEST(UpdatingGuard, AnInnerGuardLeavesTheOuterOneSet)
{
    Window w;
    {
        UpdatingGuard refresh(w);
        {
            // Built from the flag itself, not from the window. It finds the flag at 1 and must
            // leave it at 1.
            UpdatingGuard mirror(w.Updating);
            EXPECT_EQ(w.Updating, 1);
        }
        EXPECT_EQ(w.Updating, 1);
    }
    EXPECT_EQ(w.Updating, 0);
}
