/*
 * Runs the glory hall screen and its reward row against a sandbox server. A test fills a
 * go::GloryHall message, hands it to the client's shared FriendsCenter and lets the view load it.
 * It then reads the slots and the row of candidates, or taps and looks at the requests that
 * reached the server. The hall has to be set before the view loads its details, because that is
 * when the screen picks up the new state. The last test needs no view and checks the order of
 * friends alone.
 */
#include <gmock/gmock.h>

#include "city_command.pb.h"

#include "engine/control/Button.h"
#include "engine/control/TableView.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/social/FriendsCenter.h"
#include "screens/glory/GloryPrizeCell.h"
#include "screens/glory/GloryView.h"
#include "screens/glory/UserPanelAvatar.h"
#include "support/OnlineTest.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/progress/TimeLayer.h"

namespace {

constexpr int64_t kSquire = 40307101;
constexpr int64_t kKnight = 40307102;
constexpr int64_t kStores = 40308001;

class GloryViewTest : public Online<ViewTest> {
protected:
    // The realm is changed before logIn(), so the player already owns the diamonds when the client
    // loads its user.
    GloryViewTest() {
        server().with([](sandbox::Realm& realm) { realm.user().set_diamonds(1000); });
        logIn();
    }

    static FriendsCenter& friends() { return *Client::sharedInstance()->getFriendsCenter(); }

    // Shows the view on the first call and reuses it later, but sets the state and reloads the
    // details on each call. A plain view() after setHall() therefore brings the screen up to date.
    // Without an argument it also goes back to GS_FRIENDS.
    GloryView& view(int state = GloryView::GS_FRIENDS) {
        if (!view_) {
            view_ = show(GloryView::load());
        }
        view_->setState(state);
        view_->loadDetails();
        return *view_;
    }

    // The caller picks the member id and the user id separately, so a test can tell which of the
    // two a slot reports. The returned reference points into the hall and must not outlive it.
    static go::GloryPerson& addPlayer(go::GloryHall& hall, int64_t memberId, int64_t userId) {
        go::GloryPerson& person = *hall.add_persons();
        person.set_id(memberId);
        person.set_userid(userId);
        person.mutable_sud()->set_id(userId);
        person.mutable_sud()->set_nickname("Guest" + std::to_string(userId));
        person.mutable_sud()->set_thlevel(5);
        return person;
    }

    // Goes through view(), so asking for a cell also reloads the row. The result is null if the
    // cell is not a UserPanelAvatar.
    UserPanelAvatar* candidateAt(size_t index) {
        return dynamic_cast<UserPanelAvatar*>(view().getFriendsRowTable()->cellAtIndex(index));
    }

    GloryView* view_ = nullptr;
};

TEST_F(GloryViewTest, TheSlotsShowTheFirstTenMembersAndTheRestStillCount) {
    go::GloryHall hall;
    hall.set_id(1);
    for (int member = 1; member <= 12; ++member) {
        // Members get the ids 1 to 12 and the users 501 to 512, so a slot that reported the user
        // would give 501 where 1 is expected.
        addPlayer(hall, member, 500 + member);
    }
    friends().setHall(hall);
    view();
    for (int slot = 1; slot <= GloryView::kSlots; ++slot) {
        EXPECT_EQ(view().getSlot(slot)->getGloryPersonId(), slot);
    }
    // Slots count from 1, and a number past the last one gives null instead of a cell.
    EXPECT_EQ(view().getSlot(GloryView::kSlots + 1), nullptr);
    EXPECT_EQ(friends().getGloryPersons().size(), 12u);
}

TEST_F(GloryViewTest, TheHallCommandActsOnWhomThePlayerTouchedEvenAfterAReload) {
    friends().setHall(go::GloryHall());
    UserPanelAvatar* first = candidateAt(0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->getBotTypeId(), kSquire);
    driver_.tap(*first);
    // The hall changes under the open popup: the squire joins, and the row's first cell now shows the knight.
    go::GloryHall reloaded;
    reloaded.set_id(1);
    reloaded.add_persons()->set_id(1);
    reloaded.mutable_persons(0)->set_botid(kSquire);
    friends().setHall(reloaded);
    // candidateAt() reloads the row, so from here on the touched position stands for the knight.
    ASSERT_EQ(candidateAt(0)->getBotTypeId(), kKnight);
    driver_.tap("Add");
    driver_.tap("AlertBox/Yes");
    settle();
    const auto bought = server().received<proto::GHBuyBot_in>();
    ASSERT_EQ(bought.size(), 1u);
    // A command that looked up the cell again at confirmation would send kKnight here. The choice
    // has to be kept from the moment of the tap.
    EXPECT_EQ(bought[0].glorybottypeid(), kSquire);
}

TEST_F(GloryViewTest, AMembersSlotOffersToDismissThatMember) {
    go::GloryHall hall;
    hall.set_id(1);
    go::GloryPerson& squire = *hall.add_persons();
    // Id 4 sits in slot 1, so a request built from the slot's number would carry 1 and fail the
    // last check.
    squire.set_id(4);
    squire.set_botid(kSquire);
    friends().setHall(hall);
    UserPanelAvatar& slot = *view().getSlot(1);
    ASSERT_EQ(slot.getGloryPersonId(), 4);
    EXPECT_FALSE(findNamed<engine::Button>(*view().getSlot(2), "buttonAction")->isVisible())
        << "an empty slot has nobody to dismiss";
    driver_.tap(*findNamed<engine::Button>(slot, "buttonAction"));
    driver_.tap("Dismiss");
    settle();
    const auto dismissed = server().received<proto::GHRemovePerson_in>();
    ASSERT_EQ(dismissed.size(), 1u);
    EXPECT_EQ(dismissed[0].id(), 4);
}

TEST_F(GloryViewTest, ARewardIsUsableOnceItsCooldownHasPassed) {
    go::GloryHall hall;
    hall.set_id(1);
    hall.set_gloryvalue(100);
    go::GloryRewardData& stores = *hall.add_gloryrewarddata();
    stores.set_gloryrewardid(kStores);
    // The cooldown is in milliseconds while advance() takes seconds: 5'000 is still running at
    // first and over after advance(6).
    stores.set_cooldowntill(ProcessCenter::now() + 5'000);
    friends().setHall(hall);

    GloryPrizeCell* row = show(GloryPrizeCell::Load());
    row->setModel(stores);
    row->loadDetails();
    // The same button is checked to the end of the test, so the row has to keep it when
    // loadDetails() runs again.
    auto& use = driver_.wait<engine::Button>("buttonUse");
    EXPECT_FALSE(use.isEnabled());
    EXPECT_TRUE(driver_.wait("timeLayer").isVisible());
    driver_.advance(6);
    EXPECT_TRUE(use.isEnabled());
    EXPECT_FALSE(driver_.shows("timeLayer"));
    driver_.tap(use);
    settle();
    ASSERT_EQ(server().received<proto::RefillResources_in>().size(), 1u);

    // Without the glory, the end of the cooldown frees nothing.
    hall.set_gloryvalue(1);
    friends().setHall(hall);
    stores.set_cooldowntill(ProcessCenter::now() + 5'000);
    row->setModel(stores);
    row->loadDetails();
    driver_.advance(6);
    EXPECT_FALSE(use.isEnabled());
}

TEST_F(GloryViewTest, FriendsAreOrderedActiveFirstByLevelThenTheAbsentFromLow) {
    const auto player = [](int level, bool active) {
        cm::ShortUserData profile;
        profile.set_thlevel(level);
        // A login at the present moment makes a friend active, and a time of 0 makes one absent.
        profile.set_lastlogintimems(active ? ProcessCenter::now() : 0);
        return profile;
    };
    std::vector<cm::ShortUserData> players = {player(3, false), player(7, true), player(9, false), player(4, true)};
    std::sort(players.begin(), players.end(), GloryView::sortFriends);
    std::vector<int> levels;
    for (const auto& each : players) {
        levels.push_back(each.thlevel());
    }
    // The active 7 and 4 come first, from high to low, then the absent 3 and 9, from low to high.
    // A plain sort by level would put the absent 9 in front.
    EXPECT_THAT(levels, testing::ElementsAre(7, 4, 3, 9));
}

}  // namespace
