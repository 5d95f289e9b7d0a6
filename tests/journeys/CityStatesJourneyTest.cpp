/*
 * Walks the table of city states and drives each one as a player would: open it, check the window
 * and the name that the tutorial hears, leave it, and check that the city is back in its look
 * state. The fixture subscribes to the tutorial's event signal once, and open() empties the
 * recorded events, so announced() answers for everything since the last opening, the leaving
 * included. After the walk, every registered state up to Tutorial must be either in the table or
 * in the list of those without an entry. A second test sets options on a state before it opens and
 * checks how long they last.
 */
#include <gmock/gmock.h>

#include "engine/control/EditBox.h"
#include "journeys/CityStateEntries.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/platform/Settings.h"
#include "screens/building/CityStateBuildingInfo.h"
#include "screens/chat/ChatView.h"
#include "screens/chat/CityStateChat.h"
#include "screens/city/BuildingTypeIds.h"
#include "screens/city/CityView.h"
#include "screens/finder/CityStateThief.h"
#include "screens/finder/TargetFindView.h"
#include "screens/fortress/CityStateMorwickClanView.h"
#include "screens/knowledge/CityStateKnowledge.h"
#include "screens/league/CityStateRatings.h"
#include "screens/league/LeagueTable.h"
#include "screens/post/CityStatePost.h"
#include "screens/post/PostView.h"
#include "support/JourneyTest.h"

namespace {

constexpr int kPromoCodesTab = 6;
constexpr int kBattlesTab = 2;

CityView& scene() {
    return *CityView::current();
}

// Searches depth first and returns the first descendant of the type, or null. The starting node
// itself is never tested, only what lies below it.
template <class View>
View* findIn(engine::Node& node) {
    for (const auto& child : node.children()) {
        if (auto* view = dynamic_cast<View*>(child.get())) {
            return view;
        }
        if (View* found = findIn<View>(*child)) {
            return found;
        }
    }
    return nullptr;
}

class CityStatesJourney : public JourneyTest {
protected:
    CityStatesJourney() {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        server().with([](sandbox::Realm& realm) { realm.city().clear_walkers(); });
        // The listener node is a member with an initializer, so it exists before this body runs
        // and can be handed over as the connection's owner. The callback writes to this fixture's
        // list.
        TutorialStream::getInstance()->eventSignal.connect(
            listener_.get(), [this](const std::shared_ptr<TutorialEvent>& event) { events_.push_back(event); });
    }

    void open(const CityStateEntry& entry) {
        // Events of the previous entry must go before the opener runs; otherwise a name announced
        // earlier would satisfy announced() for this one.
        events_.clear();
        entry.open();
        settle();
        driver_.advance(0.5f);
        settle();
    }

    /// Whether the tutorial heard of the state by that name.
    bool announced(const std::string& name) const {
        // The recorded events are shared pointers, so they are compared by content with equal();
        // comparing the pointers would only compare addresses.
        const auto expected = TutorialEvent::create(TutorialEventType::STATE_CHANGED)->setCityState(name);
        return std::ranges::any_of(events_, [&](const auto& event) { return event->equal(*expected); });
    }

    // Any word other than "back" means a tap on the button. The events are not cleared here, so
    // the "LOOK MODE" announced on the way out joins those of the opening.
    void leave(const std::string& how, const char* closeButton = "closeButton") {
        if (how == "back") {
            driver_.back();
        } else {
            driver_.tap(closeButton);
        }
        settle();
        driver_.advance(0.5f);
    }

    engine::Ref<engine::Node> listener_ = engine::makeRef<engine::Node>();
    std::vector<std::shared_ptr<TutorialEvent>> events_;
};

TEST_F(CityStatesJourney, EveryStateOpensItsWindowAndClosesToTheLookState) {
    enterCity();
    for (const CityStateEntry& entry : cityStateEntries()) {
        // Each entry is opened twice, first to be left by the back key and then by its button. For
        // an entry that the back key does not close, the second opening happens while its window
        // still stands.
        for (const std::string how : {"back", "close"}) {
            open(entry);
            ASSERT_TRUE(scene().isInState(entry.state)) << entry.name << " " << scene().getCurrentState()->toString();
            EXPECT_TRUE(driver_.shows(entry.shows)) << entry.name << "\n" << driver_.dump();
            EXPECT_TRUE(announced(entry.name)) << entry.name;
            if (how == "back") {
                // The picture is named after the window, because two entries share the state name
                // "BUILDING INFO" and would overwrite each other's.
                shot(std::string("state-") + entry.shows);
            }
            if (how == "back" && !entry.backCloses) {
                leave(how);
                EXPECT_TRUE(scene().isInState(entry.state)) << entry.name << " stays open";
                continue;
            }
            leave(how, entry.closeButton);
            EXPECT_TRUE(scene().isInState(CityStateId::Look)) << entry.name << " by " << how;
            EXPECT_FALSE(driver_.shows(entry.shows)) << entry.name << " by " << how;
            EXPECT_TRUE(announced("LOOK MODE")) << entry.name;
            EXPECT_TRUE(cityTakesTouches()) << entry.name << " by " << how;
        }
    }
    // An id without a registered state passes, as getState() gives null for it. Tutorial is the
    // upper bound, so a state numbered after it would not be looked at.
    for (int id = 0; id <= static_cast<int>(CityStateId::Tutorial); ++id) {
        const auto state = static_cast<CityStateId>(id);
        const bool covered = std::ranges::any_of(cityStateEntries(),
                                                 [&](const CityStateEntry& entry) { return entry.state == state; }) ||
                             std::ranges::find(cityStatesWithoutEntry(), state) != cityStatesWithoutEntry().end();
        EXPECT_TRUE(covered || !scene().getState(state)) << id << " is registered: give it its entry";
    }
}

TEST_F(CityStatesJourney, OptionsAreUsedByOneEntry) {
    enterCity();
    scene().getStateChat()->setTextStart("Anyone for the caves?");
    // The index is the position in the entry table: 6 is the chat and, further down, 9 is the
    // thief. Reordering the table changes which window these lines open.
    open(cityStateEntries()[6]);
    ChatView* chat = findIn<ChatView>(*scene().getNodeScreenCenter());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->getEditBox()->text(), "Anyone for the caves?");
    leave("back");
    open(cityStateEntries()[6]);
    chat = findIn<ChatView>(*scene().getNodeScreenCenter());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->getEditBox()->text(), "");
    leave("back");

    scene().getStateThief()->setStartTab(4);
    // The start tab is set once for two openings: the first shows tab 4 and uses it up, the second
    // falls back to 0.
    for (const int tab : {4, 0}) {
        open(cityStateEntries()[9]);
        auto* finder = findIn<TargetFindView>(*scene().getNodeScreenCenter());
        ASSERT_TRUE(finder);
        EXPECT_EQ(finder->getCurrentTab(), tab);
        leave("back");
    }

    CityStateRatings& ratings = *scene().getStateRatings();
    ratings.setStartTab(LeagueTable::TAB_LEAGUE);
    scene().showTournament();
    settle();
    driver_.advance(0.5f);
    EXPECT_TRUE(driver_.shows("LeagueTable"));
    EXPECT_EQ(ratings.getStartTab(), 0) << "a start tab serves one entry";
    leave("back");

    scene().getStatePost()->init(kPromoCodesTab);
    // Here both rounds expect the same tab after a single init(): the post keeps its tab from one
    // entry to the next, until another init() replaces it as below.
    for (const int tab : {kPromoCodesTab, kPromoCodesTab}) {
        scene().setState(CityStateId::Post);
        settle();
        driver_.advance(0.5f);
        auto* post = findIn<PostView>(*scene().getBottomScreenCenter());
        ASSERT_TRUE(post);
        EXPECT_EQ(post->getCurrentTab(), tab);
        leave("back");
    }
    scene().getStatePost()->init(kBattlesTab);
    scene().setState(CityStateId::Post);
    settle();
    auto* post = findIn<PostView>(*scene().getBottomScreenCenter());
    ASSERT_TRUE(post);
    EXPECT_EQ(post->getCurrentTab(), kBattlesTab);
}

}  // namespace
