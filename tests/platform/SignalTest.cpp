/*
 * Tests a signal that calls its connected slots in connection order on each Emit, where Connect
 * returns a Subscription handle whose destruction, reset or Disconnect ends that one connection.
 * The cases cover moving handles, slots that end their own or another subscription during an
 * emission, handles that outlive their signal, and copies and assignments that leave the slots
 * with the original signal.
 */
#include "platform/Signal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tabulo {
namespace {

TEST(Signal, ASlotIsCalledUntilItsSubscriptionEnds) {
    Signal<int> signal;
    std::vector<std::string> calls;
    std::optional<Subscription> first = signal.Connect([&](int v) { calls.push_back("first " + std::to_string(v)); });
    Subscription second = signal.Connect([&](int v) { calls.push_back("second " + std::to_string(v)); });
    signal.Emit(1);
    first.reset();  // the handle goes out of scope
    signal.Emit(2);
    second.Disconnect();
    signal.Emit(3);
    // Connection order decides call order: emit 1 reaches both slots, emit 2 only the second, and
    // emit 3 none.
    EXPECT_EQ((std::vector<std::string>{"first 1", "second 1", "second 2"}), calls);
    EXPECT_TRUE(signal.Empty());
    EXPECT_FALSE(second.Connected());
}

TEST(Signal, MovingAHandleKeepsOneSubscription) {
    Signal<> signal;
    int calls = 0;
    Subscription moved;
    {
        Subscription original = signal.Connect([&] { ++calls; });
        moved = std::move(original);
    }
    // After the move only the moved-to handle owns the connection, so destroying the original does
    // not end it and the slot runs once, leaving calls at 1.
    signal.Emit();
    EXPECT_EQ(1, calls);
    moved = signal.Connect([&] { calls += 10; });  // the old subscription ends
    signal.Emit();
    EXPECT_EQ(11, calls);
}

TEST(Signal, SlotsMayEndSubscriptionsWhileTheyAreCalled) {
    Signal<> signal;
    std::vector<std::string> calls;
    Subscription second;
    Subscription first = signal.Connect([&] {
        calls.push_back("first");
        second.Disconnect();  // not called after this
        first.Disconnect();   // its own
    });
    second = signal.Connect([&] { calls.push_back("second"); });
    signal.Emit();
    signal.Emit();
    // The second slot misses even the first emission because the first slot ends it before its
    // turn, and the second Emit finds no slots at all.
    EXPECT_EQ(std::vector<std::string>{"first"}, calls);
}

TEST(Signal, AHandleMayOutliveItsSignalAndACopyStartsWithoutSlots) {
    Subscription subscription;
    int calls = 0;
    {
        Signal<> signal;
        subscription = signal.Connect([&] { ++calls; });
        Signal<> copy = signal;  // a copied model does not take the views along
        copy.Emit();
        EXPECT_TRUE(copy.Empty());
        signal = copy;  // assigning keeps the slots the signal had
        signal.Emit();
    }
    // Disconnecting after the signal is destroyed must not touch it; calls stays 1 from the
    // emission after the assignment, since the copy's emission reached nothing.
    subscription.Disconnect();
    EXPECT_EQ(1, calls);
}

}  // namespace
}  // namespace tabulo
