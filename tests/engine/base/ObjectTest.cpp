#include <utility>

#include <gtest/gtest.h>

#include "engine/base/Invocation.h"
#include "engine/base/Ref.h"
#include "engine/base/Signal.h"

namespace engine {
namespace {

struct Link : Object {
    ~Link() override { const Ref<Link> self(this); }
    Ref<Link> next;
};

struct Listener : Object {
    void hear(int value) {
        heard.push_back(value);
        reaction();
    }
    void press(Listener* from, int event) { heard.push_back(from == this ? event : -1); }

    std::vector<int> heard;
    std::function<void()> reaction = [] {};
};

TEST(Object, CreatedObjectDiesWithTheFrameUnlessHeld) {
    const size_t before = Object::liveCount();
    const Weak<Link> dropped = create<Link>();
    Ref<Link> held = create<Link>();
    {
        Link byValue;
        byValue.keepUntilFrameEnd();
        EXPECT_NE(Link(byValue).id(), byValue.id());
    }
    EXPECT_TRUE(dropped);

    drainAutoreleasePool();
    EXPECT_FALSE(dropped);
    EXPECT_EQ(held->referenceCount(), 1u);
    held.reset();
    EXPECT_EQ(Object::liveCount(), before);
}

TEST(Object, RefTakesAChildThatOnlyItsOldObjectHolds) {
    vestra::shared_ptr<Link> link = makeRef<Link>();
    link->next = makeRef<Link>();
    const Weak<Link> parent = link;
    link = link->next.get();
    EXPECT_FALSE(parent);
    EXPECT_EQ(link->referenceCount(), 1u);
}

TEST(Signal, ReachesThoseConnectedAtTheStartAndAtTheirTurn) {
    Signal<int> signal;
    Listener first, removed, added;
    auto dead = makeRef<Listener>();
    for (Listener* listener : {&first, &first, &removed, dead.get()}) {
        signal.connect(listener, &Listener::hear);
    }
    first.reaction = [&] {
        signal.disconnect(&removed, &Listener::hear);
        signal.connect(&added, &Listener::hear);
        dead.reset();
    };
    signal.emit(1);
    signal.emit(2);
    EXPECT_EQ(first.heard, (std::vector{1, 2}));
    EXPECT_TRUE(removed.heard.empty());
    EXPECT_EQ(added.heard, std::vector{2});
}

TEST(Signal, KeepsASlotThatIsDisconnectedAndConnectedAgainDuringAnEmission) {
    Signal<int> signal;
    Listener first, second;
    signal.connect(&first, &Listener::hear);
    signal.connect(&second, &Listener::hear);
    bool rejoined = false;
    first.reaction = [&] {
        if (std::exchange(rejoined, true)) {
            return;
        }
        for (Listener* listener : {&first, &second}) {
            signal.disconnect(listener, &Listener::hear);
            signal.connect(listener, &Listener::hear);
        }
    };
    signal.emit(1);
    signal.emit(2);
    EXPECT_EQ(first.heard, (std::vector{1, 2}));
    EXPECT_EQ(second.heard, std::vector{2});
}

TEST(Signal, SurvivesItsOwnDestruction) {
    auto signal = std::make_unique<Signal<int>>();
    Listener first, second;
    signal->connect(&first, &Listener::hear);
    signal->connect(&second, &Listener::hear);
    first.reaction = [&] { signal.reset(); };
    signal->emit(1);
    EXPECT_TRUE(second.heard.empty());
}

TEST(Signal, SkipsADeadSharedOwner) {
    struct Manager : std::enable_shared_from_this<Manager> {};
    auto manager = std::make_shared<Manager>();
    Signal<int> signal;
    int calls = 0;
    signal.connect(manager.get(), [&] { ++calls; });
    signal.emit(1);
    manager.reset();
    signal.emit(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(signal.empty());
}

TEST(Invocation, PassesSenderAndEventAndSurvivesBeingDropped) {
    Listener listener;
    Invocation(&listener, &Listener::press, 7).invoke(&listener);

    auto invocation = std::make_unique<Invocation>();
    *invocation = Invocation(&listener, [&, value = std::make_shared<int>(8)] {
        invocation.reset();
        listener.heard.push_back(*value);
    });
    invocation->invoke();
    EXPECT_EQ(listener.heard, (std::vector{7, 8}));
}

}  // namespace
}  // namespace engine
