#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "chat.pb.h"
#include "quest.pb.h"

#include "engine/control/Control.h"
#include "engine/control/ScrollView.h"
#include "engine/control/TableView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"
#include "screens/chat/ChatView.h"
#include "screens/city/CityView.h"
#include "screens/knowledge/CityStateKnowledge.h"
#include "screens/shop/ShopWindow.h"
#include "support/JourneyTest.h"

namespace {

constexpr int kBarracks = 1;
constexpr int kAcademy = 2;
constexpr int64_t kRook = 107;  // one of the sample world's people
constexpr int64_t kTwinId = 1000;
/// How far a finger goes, and how far from a list's edge a drag starts.
constexpr float kReach = 90;
/// A list that has less to show than this beyond its view is too short to tell a drag.
constexpr float kLeastRoom = 30;

CityView& scene() {
    return *CityView::current();
}

void openWindow(WindowState::Type type, int64_t id = 0) {
    Game::getModel()->getWindowModel()->replaceState(std::make_shared<WindowState>(type, id));
}

/// How far a list can still go along an axis, towards either end.
struct Room {
    float towardsStart;
    float towardsEnd;
};

bool isShown(const engine::Node& node) {
    for (const engine::Node* step = &node; step; step = step->parent()) {
        if (!step->isVisible()) {
            return false;
        }
    }
    return node.isRunning();
}

template <class T>
void forEachShown(engine::Node& node, const std::function<void(T&)>& visit) {
    if (!node.isVisible()) {
        return;
    }
    if (auto* found = dynamic_cast<T*>(&node)) {
        visit(*found);
    }
    for (engine::Node* child : node.children()) {
        forEachShown(*child, visit);
    }
}

/// A list that has more than it shows, and where a drag starts on it: an enabled control on one of its rows, or else
/// a row that has none.
struct Grip {
    engine::ScrollView* list = nullptr;
    engine::Node* start = nullptr;
    engine::Control* control = nullptr;
    bool vertical = true;
};

Grip findGrip(engine::Node& root) {
    Grip grip;
    forEachShown<engine::ScrollView>(root, [&](engine::ScrollView& list) {
        const engine::Point least = list.minContentOffset();
        const bool vertical = list.direction() != engine::ScrollDirection::Horizontal;
        if (grip.control || (vertical ? least.y : least.x) > -kLeastRoom) {
            return;
        }
        const engine::Rect view = list.worldBoundingBox();
        const auto roomy = [&](const engine::Node& node) {
            const engine::Point centre = node.worldBoundingBox().center();
            const bool clear = vertical ? centre.y > view.minY() + kReach / 2 && centre.y < view.maxY() - kReach / 2
                                        : centre.x > view.minX() + kReach / 2 && centre.x < view.maxX() - kReach / 2;
            return clear && view.contains(centre) && isShown(node);
        };
        forEachShown<engine::Control>(*list.container(), [&](engine::Control& control) {
            if (!grip.control && roomy(control) && control.isEnabled() && control.isTouchEnabled() &&
                control.isExposedAt(control.worldBoundingBox().center()) &&
                !dynamic_cast<engine::ScrollView*>(&control)) {
                grip = {&list, &control, &control, vertical};
            }
        });
        forEachShown<engine::TableCell>(*list.container(), [&](engine::TableCell& row) {
            if (!grip.start && roomy(row)) {
                grip = {&list, &row, nullptr, vertical};
            }
        });
    });
    return grip;
}

struct PressCount : engine::Object {
    void pressed() { ++presses; }
    void cancelled() { ++cancels; }

    int presses = 0;
    int cancels = 0;
};

struct List {
    const char* name;
    /// What shows once it is open.
    const char* window;
    std::function<void(drive::Driver&)> open;
    /// Where the drag starts, as the driver names it; else on the first control or row found.
    const char* from = nullptr;
};

/// The grip of the named node: the list that it lies in, and the control that it is, lies in or lies under.
Grip gripOf(engine::Node& start) {
    Grip grip{nullptr, &start, nullptr, true};
    const engine::Point centre = start.worldBoundingBox().center();
    for (engine::Node* step = &start; step && !grip.list; step = step->parent()) {
        if (!grip.control) {
            grip.control = dynamic_cast<engine::Control*>(step);
        }
        for (engine::Node* beside : step->children()) {
            auto* control = dynamic_cast<engine::Control*>(beside);
            if (!grip.control && control && isShown(*control) && control->worldBoundingBox().contains(centre)) {
                grip.control = control;
            }
        }
        grip.list = dynamic_cast<engine::ScrollView*>(step);
    }
    grip.vertical = grip.list && grip.list->direction() != engine::ScrollDirection::Horizontal;
    return grip;
}

class ListDragJourney : public JourneyTest {
protected:
    ListDragJourney() {
        // Every quest of the line is open, and each has a twin, so that the quests fill more than their list shows.
        server().with([](sandbox::Realm& realm) {
            auto& descriptions = *realm.world().data.mutable_questdescriptions();
            for (int index = 0, count = descriptions.size(); index < count; ++index) {
                pb::quest::QuestDescription twin = descriptions.Get(index);
                twin.set_id(twin.id() + kTwinId);
                *descriptions.Add() = twin;
            }
            auto& quests = *realm.player().mutable_userquestsentity()->mutable_quests();
            for (int index = 0, count = quests.size(); index < count; ++index) {
                pb::quest::QuestEntity twin = quests.Get(index);
                twin.set_id(twin.id() + kTwinId);
                *quests.Add() = twin;
            }
            for (pb::quest::QuestEntity& quest : quests) {
                quest.set_status(pb::quest::QUESTSTATUS_AVAILABLE);
                for (pb::quest::QuestObjectiveEntity& objective : *quest.mutable_objectives()) {
                    objective.set_status(pb::quest::QUESTOBJECTIVESTATUS_AVAILABLE);
                }
            }
        });
        enterCity();
    }

    /// Rook77 talks on the English channel until the chat has more lines than it shows.
    void talk() {
        auto& chat = driver_.wait<ChatView>("ChatView");
        driver_.waitUntil([&] { return chat.isConnected(); });
        for (int line = 0; line < 24; ++line) {
            cd::ChatMessage message;
            message.set_id(3'000'000 + line);
            message.set_senderid(kRook);
            message.mutable_sender_()->set_id(kRook);
            message.mutable_sender_()->set_nickname("Rook77");
            message.set_recipienttype(cd::ENG);
            message.set_recipientid("");
            message.set_message("line " + std::to_string(line));
            message.set_posttimems(server().with([](sandbox::Realm& realm) { return realm.nowMs(); }));
            server().pushChat(message);
            driver_.advance(0.2f);
        }
    }

    /// Drags from the middle of the grip along the list, towards the end that the list has more of.
    void dragFrom(const Grip& grip) {
        const engine::Point least = grip.list->minContentOffset();
        const engine::Point before = grip.list->contentOffset();
        const float axis = grip.vertical ? before.y : before.x;
        const float leastOnAxis = grip.vertical ? least.y : least.x;
        // The content follows the finger: up or right raises the offset towards 0.
        const float way = -axis > axis - leastOnAxis ? 1.f : -1.f;
        const engine::Point from = grip.start->worldBoundingBox().center();
        const engine::Point shift = grip.vertical ? engine::Point{0, way * kReach} : engine::Point{way * kReach, 0};

        const auto count = engine::makeRef<PressCount>();
        if (grip.control) {
            grip.control->addHandler(count.get(), &PressCount::pressed);
            grip.control->addHandler(count.get(), &PressCount::cancelled, engine::Control::kTouchCancel);
        }
        const auto windows = Game::getModel()->getWindowModel()->getTopState();
        driver_.drag(from, from + shift);
        driver_.advance(1);
        const engine::Point after = grip.list->contentOffset();
        const float moved = grip.vertical ? after.y - before.y : after.x - before.x;
        const float room = way > 0 ? -axis : axis - leastOnAxis;
        EXPECT_GT(moved * way, std::min(room, kReach) / 2)
            << "the list did not follow a drag from " << grip.start->name();
        EXPECT_EQ(Game::getModel()->getWindowModel()->getTopState(), windows) << "the drag opened a window";
        if (grip.control) {
            EXPECT_EQ(count->presses, 0) << "the drag pressed " << grip.control->name();
            EXPECT_EQ(count->cancels, 1) << "the press of " << grip.control->name() << " is let go";
            grip.control->removeHandlersOf(count.get());
        }
    }
};

TEST_F(ListDragJourney, ADragFromAButtonOnAnyRowScrollsTheList) {
    const List lists[] = {
        {"mail", "PostView", [](drive::Driver& driver) { driver.tap("postButton"); }, "Learn steel"},
        {"chat", "ChatView",
         [&](drive::Driver& driver) {
             driver.tap("chatButton");
             talk();
         },
         "Rook77"},
        // The builder's first section: it holds more cards than its two whole rows.
        {"shop", "ShopWindow", [](drive::Driver&) { scene().openShopSection(ShopWindow::kEconomy); }},
        {"bag", "InventoryWindow", [](drive::Driver& driver) { driver.tap("inventoryButton"); }},
        {"quests", "QuestTable", [](drive::Driver& driver) { driver.tap("questButton"); }},
        {"clan", "ClanView", [](drive::Driver&) { scene().setState(CityStateId::Clan); }},
        {"research", "KnoweledgeView",
         [](drive::Driver&) {
             scene().getStateKnoweledge()->init(0, kAcademy);
             scene().setState(CityStateId::Knowledge);
         }},
        {"barracks", "BarracksWindow", [](drive::Driver&) { openWindow(WindowState::BARRACKS, kBarracks); }},
        {"notices", "NotificationWindow", [](drive::Driver& driver) { driver.tap("notificationButton"); }},
    };
    for (const List& each : lists) {
        SCOPED_TRACE(each.name);
        if (driver_.shows("NewsView")) {
            driver_.tap("NewsView/closeButton");
        }
        each.open(driver_);
        engine::Node& window = driver_.wait(each.window);
        settle();
        driver_.advance(1);
        const Grip grip = each.from ? gripOf(driver_.wait(each.from)) : findGrip(window);
        ASSERT_TRUE(!each.from || (grip.list && grip.control)) << each.from << " is no control on a list";
        if (!grip.start) {
            ADD_FAILURE() << "no list of " << each.name << " has more rows than it shows\n" << driver_.dump();
            driver_.back();
            settle();
            continue;
        }
        shot(std::string("list-") + each.name);
        dragFrom(grip);
        shot(std::string("list-") + each.name + "-dragged");
        EXPECT_TRUE(driver_.shows(each.window)) << "the drag closed the window or opened another over it";
        driver_.back();
        settle();
        ASSERT_TRUE(cityTakesTouches()) << each.name << " stays open after the back key";
    }
}

}  // namespace
