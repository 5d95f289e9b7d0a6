/*
 * Checks that listeners may join, leave, die or destroy the whole set while they are being
 * notified. Each probe writes its letter into a shared string and then runs its reaction, so the
 * string shows who was called and in which order.
 */
#include <gtest/gtest.h>

#include "logic/core/ListenerSet.h"
#include "logic/core/ObservableSubject.h"
#include "logic/core/WeakFunction.h"

namespace {

struct Probe {
    void hear(std::string& calls) {
        calls += name;
        if (reaction) {
            // Clears the reaction before running it, so a nested notification that reaches this
            // probe again does not repeat it.
            std::exchange(reaction, nullptr)();
        }
    }

    char name;
    std::function<void()> reaction = nullptr;
};

std::string callsOf(const ListenerSet<Probe>& listeners) {
    std::string calls;
    listeners.notify(&Probe::hear, calls);
    // Uses only the local string, because a reaction may have destroyed the set by now.
    return calls;
}

std::string callsOf(ObservableSubject<Probe>& subject) {
    std::string calls;
    subject.notifyObservers(&Probe::hear, calls);
    return calls;
}

}  // namespace

TEST(ListenerSet, SurvivesChangesAndNestedWalks) {
    Probe a{'a'}, b{'b'}, c{'c'}, d{'d'}, e{'e'};
    ListenerSet<Probe> listeners;
    for (Probe* probe : {&a, &b, &c, &d, &a}) {
        listeners.add(probe);
    }
    b.reaction = [&] {
        for (Probe* probe : {&a, &b, &c}) {
            listeners.remove(probe);
        }
        listeners.add(&e);
        // The nested walk already hears "e", but the outer one, begun before "e" was added, goes
        // on with "d" alone.
        EXPECT_EQ(callsOf(listeners), "de");
    };
    EXPECT_EQ(callsOf(listeners), "abd");
}

TEST(ListenerSet, KeepsAListenerThatLeavesAndReturnsDuringAWalk) {
    Probe a{'a'}, b{'b'};
    ListenerSet<Probe> listeners;
    listeners.add(&a);
    listeners.add(&b);
    a.reaction = [&] {
        for (Probe* probe : {&a, &b}) {
            listeners.remove(probe);
            listeners.add(probe);
        }
    };
    // "b" left and came back, so it counts as new and waits for the next walk.
    EXPECT_EQ(callsOf(listeners), "a");
    EXPECT_EQ(callsOf(listeners), "ab");
}

TEST(ListenerSet, MayBeDestroyedByAListener) {
    auto listeners = std::make_unique<ListenerSet<Probe>>();
    Probe a{'a', [&] { listeners.reset(); }}, b{'b'};
    listeners->add(&a);
    listeners->add(&b);
    EXPECT_EQ(callsOf(*listeners), "a");
}

TEST(ObservableSubject, CallsWeakThenPlainNewestFirstAndSurvivesChanges) {
    auto a = std::make_shared<Probe>(Probe{'a'}), b = std::make_shared<Probe>(Probe{'b'});
    Probe c{'c'}, d{'d'}, e{'e'}, late{'l'};
    ObservableSubject<Probe> subject;
    for (Probe* probe : {&c, &d, &e, &c}) {
        subject.addObserver(probe);
    }
    for (const auto& probe : {a, b, a}) {
        subject.addObserver(probe);
    }
    // Weak observers come first, each group from newest to oldest, and the repeated additions of
    // "a" and "c" change nothing.
    EXPECT_EQ(callsOf(subject), "baedc");

    b->reaction = [&] {
        // Drops the last owner of "a" just before its turn; the copies in the list of the loop
        // above are gone.
        a.reset();
        subject.addObserver(&late);
    };
    e.reaction = [&] { subject.removeObserver(&c); };
    EXPECT_EQ(callsOf(subject), "bed");
    EXPECT_EQ(callsOf(subject), "bled");
}

TEST(ObservableSubject, KeepsAnObserverThatLeavesAndReturnsDuringANotification) {
    Probe a{'a'}, b{'b'};
    ObservableSubject<Probe> subject;
    subject.addObserver(&a);
    subject.addObserver(&b);
    b.reaction = [&] {
        subject.removeObserver(&b);
        subject.addObserver(&b);
    };
    EXPECT_EQ(callsOf(subject), "ba");
    EXPECT_EQ(callsOf(subject), "ba");
}

TEST(WeakFunction, RunsOnlyWhileItsOwnerLives) {
    // Only the lifetime of this object matters, not its value.
    auto owner = std::make_shared<int>();
    int calls = 0;
    const WeakFunction function(owner, [&] { ++calls; });
    function();
    owner.reset();
    function();
    EXPECT_EQ(calls, 1);
}
