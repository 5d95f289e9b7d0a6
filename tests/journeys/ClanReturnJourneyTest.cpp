/*
 * Plays a player's leaving, rejoining, expulsion from and disbanding of one clan through taps on
 * the real screens, against a sandbox server whose realm the tests edit directly. Each test enters
 * the city, works through the clan house, map or chat, then compares what the screens show with
 * the client's guild model and, where it matters, with the server's own record. Edits to the realm
 * come before entering the city, or are followed by a pushed message that tells the running
 * client. The helpers depend on the current screen: the clan house and the map label are both
 * reached from the city.
 */
#include "guild_command.pb.h"

#include "engine/control/Button.h"
#include "engine/control/EditBox.h"
#include "engine/render/NineSlice.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "sandbox/features/Clan.h"
#include "screens/chat/ChatView.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/clan/CityStateClan.h"
#include "screens/clan/ClanView.h"
#include "screens/map/MapView.h"
#include "screens/map/location/MapUserInfo.h"
#include "support/JourneyTest.h"
#include "ui/widget/LayerPanZoom.h"

namespace {

// The id of one building in the player's city, looked up with getBuildingByID; it is not a
// building type.
constexpr int kClanHouse = 39;

/// The button that a title found on the screen stands on.
const engine::Button* buttonOf(const engine::Node* node) {
    // Climbs from the title through its parents, the node itself included. With no button above
    // it, or a null node to begin with, the result is null, so callers check it before use.
    while (node && !dynamic_cast<const engine::Button*>(node)) {
        node = node->parent();
    }
    return dynamic_cast<const engine::Button*>(node);
}
constexpr int64_t kWolves = 11;

/// A player who leaves his clan and comes back to it, by the clan house's menu.
class ClanReturnJourney : public JourneyTest {
protected:
    static CityView& scene() { return *CityView::current(); }
    static MyGuild& myGuild() { return *Client::sharedInstance()->getMyGuild(); }

    // Has the shape of a callback for server().with, which hands it the realm. The clan's record
    // is dereferenced unchecked, so the wolves must exist there.
    static pb::guild::GuildRole roleOnServer(sandbox::Realm& realm) {
        return sandbox::roleIn(*sandbox::clanRecord(realm, kWolves), realm.user().id());
    }

    void openClan() {
        CityBuildingView& view =
            *Client::sharedInstance()->getCurCity()->getBuildingByID(kClanHouse)->getBuildingView();
        // The view is centred on the house first, so that the tap at a point of the house lands on
        // the screen.
        scene().getZoomedLayer()->fastLookTo(view.position());
        driver_.tap(view.toWorld({0, 20}));
        driver_.advance(0.4f);
        press("BuildingContextMenu/Clan");
        if (driver_.shows("buttonHelpClose")) {
            press("buttonHelpClose");
        }
    }

    void closeWindow() {
        press("AdvancedWindow/closeButton");
        ASSERT_TRUE(scene().isInState(CityStateId::Look));
    }

    /// Lets the world's time pass until `done`, in frames of five seconds.
    void waitFor(const std::function<bool()>& done, float seconds) {
        // The condition is tested before the limit, so one that comes true in the last frame still
        // counts: with 60 seconds, twelve frames pass and a thirteenth test follows before the
        // failure. FAIL leaves only this helper, not the test that called it.
        for (float waited = 0; !done(); waited += 5) {
            if (waited >= seconds) {
                FAIL() << "nothing happened in " << seconds << " s";
            }
            step(5);
        }
        settle();
        driver_.advance(0.3f);
    }

    /// The clan name under the player's own castle on the map, empty when it shows none.
    std::string ownClanLabelOnMap() {
        driver_.tap("mapButton");
        MapView& map = driver_.wait<MapView>("MapView");
        driver_.advance(2);
        settle();
        const int64_t me = Client::sharedInstance()->getUser().id();
        // Stays as it is if the player's castle is not found, so that a missing castle cannot pass
        // for a castle without a clan name.
        std::string shown = "no castle";
        for (const auto& child : map.getLabelLayer()->children()) {
            auto* owner = dynamic_cast<MapUserInfo*>(child.get());
            if (!owner || owner->getUserData().id() != me) {
                continue;
            }
            shown.clear();
            for (const auto& part : owner->children()) {
                auto* label = dynamic_cast<engine::Label*>(part.get());
                // A hidden label counts as no name, even if it still holds an old text.
                if (label && part->name() == "guildLabel" && label->isVisible()) {
                    shown = label->text();
                }
            }
        }
        // Goes back to the city, where callers carry on with the clan house or the chat.
        driver_.tap("cityButton");
        awaitCity();
        return shown;
    }

    void press(const std::string& name) {
        driver_.tap(name);
        settle();
        driver_.advance(0.3f);
    }
};

TEST_F(ClanReturnJourney, AMemberWhoLeavesIsOutEverywhereAndComesBackAPlainMemberForGood) {
    // Trusted as the head's helper before he leaves.
    server().with([](sandbox::Realm& realm) {
        for (pb::guild::GuildMember& member : *sandbox::clanRecord(realm, kWolves)->mutable_members_()) {
            if (member.id() == realm.user().id()) {
                member.set_role(pb::guild::HEAD_HELPER);
            }
        }
        return 0;
    });
    enterCity();
    ASSERT_EQ(ownClanLabelOnMap(), "Iron Wolves");
    openClan();
    // Shows that the helper's rights were there to lose; the same button must be gone at the end.
    EXPECT_TRUE(driver_.shows("ClanSummary/Write to all"));
    press("ClanSummary/leaveButton");
    press("AlertBox/Yes");
    ASSERT_EQ(server().received<proto::GMemberDelete_in>().size(), 1u);
    ASSERT_FALSE(myGuild().HasGuild());
    shot("clan-left");

    // Out of the clan, with a request to come back: no clan of his on the map, and no clan chat.
    press("AdvancedWindow/Search");
    press("Iron Wolves");
    press("joinButton");
    ASSERT_EQ(server().received<proto::GRequestPlace_in>().size(), 1u);
    closeWindow();
    EXPECT_EQ(ownClanLabelOnMap(), "");
    driver_.tap("chatButton");
    ChatView& chat = driver_.wait<ChatView>("ChatView");
    // Waits for the connection first, so that the missing clan button is not just a chat that has
    // yet to connect.
    driver_.waitUntil([&] { return chat.isConnected(); });
    EXPECT_FALSE(driver_.shows("ChatView/clanButton"));

    // Taken in while the chat is open: its clan tab comes, and he may write there.
    waitFor([] { return myGuild().HasGuild(); }, 60);
    press("ChatView/clanButton");
    shot("clan-back-chat");
    EXPECT_TRUE(chat.getEditBox()->isEnabled());
    driver_.back();
    driver_.advance(0.5f);

    // A plain member, in the client and on the server alike, and his head trusts him no more.
    for (int minute = 0; minute < 5; ++minute) {
        // Five steps of 60 seconds make 300 seconds of world time, room for a promotion to show
        // itself if the old trust had lasted.
        step(60);
    }
    settle();
    openClan();
    shot("clan-back");
    EXPECT_EQ(myGuild().getRole(), pb::guild::MEMBER);
    EXPECT_EQ(server().with(roleOnServer), pb::guild::MEMBER);
    EXPECT_FALSE(driver_.shows("ClanSummary/Write to all"));
    EXPECT_FALSE(driver_.shows("ClanSummary/Edit"));
}

TEST_F(ClanReturnJourney, APlayerSentAwayWhileOnTheClanChatLeavesItsTab) {
    enterCity();
    driver_.tap("chatButton");
    ChatView& chat = driver_.wait<ChatView>("ChatView");
    driver_.waitUntil([&] { return chat.isConnected(); });
    press("ChatView/clanButton");
    ASSERT_TRUE(chat.getEditBox()->isEnabled());

    // The head sends him away, and the clan tells so.
    server().with([](sandbox::Realm& realm) { sandbox::leaveClans(realm); });
    proto::GUpdate_task task;
    task.mutable_guild()->set_id(kWolves);
    task.mutable_guild()->set_title("IRON");
    task.mutable_guild()->set_headuserid(0);
    server().push(proto::GUpdate, task);
    settle();
    driver_.advance(0.3f);
    shot("clan-sent-away-chat");
    EXPECT_FALSE(myGuild().HasGuild());
    EXPECT_FALSE(driver_.shows("ChatView/clanButton"));
    // Checked apart from the button: hiding the tab's button would not by itself move the player
    // off the tab.
    EXPECT_NE(chat.getCurrentTab(), ChatView::kClanTab);
}

}  // namespace

TEST_F(ClanReturnJourney, TheHeadOfAClanNotYetOpenedIsAskedToDisbandItWithAGreenYes) {
    server().with([](sandbox::Realm& realm) {
        pb::guild::Guild& clan = *sandbox::clanRecord(realm, kWolves);
        // Both the opening time and the role are set before the city is entered, so the leave
        // button meets a head whose clan is not yet open.
        clan.set_opentime(0);
        for (pb::guild::GuildMember& member : *clan.mutable_members_()) {
            if (member.id() == realm.user().id()) {
                member.set_role(pb::guild::HEAD);
            }
        }
        return 0;
    });
    enterCity();
    openClan();
    press("ClanSummary/leaveButton");
    shot("clan-disband");
    // The search finds the title by its text, while the colour belongs to the button's background,
    // hence the climb to the button.
    const engine::Button* yes = buttonOf(driver_.find("AlertBox/Yes"));
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(yes->background()->frame(), ContentManager::current().spriteFrame("button_texture_green_normal.png"));
}
