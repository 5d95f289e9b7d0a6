/*
 * Checks the popup menu that opens over a player: which entries it offers, where it lies on the
 * screen, and how it closes. updateEditMenu() opens it for a player record at a point, and a
 * counter hooked in as exit handler records the closings. Opening a menu counts as a closing too,
 * so the later tests note the counter first and compare the difference. Its popup lives apart from
 * the menu object, so a test also destroys the menu and looks for remains.
 */
#include "common.pb.h"

#include "engine/control/Button.h"
#include "engine/scene/Director.h"
#include "logic/model/Client.h"
#include "screens/player/UserPopupMenuView.h"
#include "screens/post/NewLetterView.h"
#include "support/Messages.h"
#include "support/ViewTest.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"

namespace {

constexpr int kPriority = -2000;

class PlayerMenu : public ViewTest {
protected:
    // The client's own user gets id 1, so player(1, ...) stands for oneself and any other id for
    // somebody else.
    PlayerMenu() {
        Client::sharedInstance()->getUser().set_id(1);
        menu_->setExitSelector(engine::EventHandler(exits_.get(), &Counter::count));
    }

    struct Counter : engine::Object {
        void count() { ++times; }
        int times = 0;
    };

    static cm::ShortUserData player(int64_t id, const std::string& nickname) {
        cm::ShortUserData record;
        record.set_id(id);
        record.set_nickname(nickname);
        return record;
    }
    // Lists the titles in a fixed order, whatever their order in the menu, so the results can be
    // compared as whole vectors.
    std::vector<std::string> buttons() {
        std::vector<std::string> titles;
        for (const char* title : {"Visit", "Write"}) {
            if (driver_.shows(title)) {
                titles.emplace_back(title);
            }
        }
        return titles;
    }

    engine::Ref<UserPopupMenuView> menu_ = engine::create<UserPopupMenuView>();
    engine::Ref<Counter> exits_ = engine::create<Counter>();
};

TEST_F(PlayerMenu, OffersALookAndALetterToAnotherPlayerOnly) {
    menu_->updateEditMenu(kPriority, player(1, "Myself"), {300, 300}, true, true);
    EXPECT_TRUE(driver_.shows("Myself"));
    EXPECT_TRUE(buttons().empty());

    menu_->updateEditMenu(kPriority, player(101, "Brannoch"), {300, 300}, true, true);
    // The handler runs at the start of a showing even when no menu was open before: the first call
    // above makes it 1, the second 2.
    EXPECT_EQ(exits_->times, 2) << "each showing closes the menu before";
    EXPECT_EQ(buttons(), (std::vector<std::string>{"Visit", "Write"}));
    EXPECT_EQ(menu_->getPopup()->getButtonByIndex(6)->title(), "Visit");
    shot("player-menu");

    menu_->updateEditMenu(kPriority, player(101, "Brannoch"), {300, 300}, true, false);
    EXPECT_EQ(buttons(), std::vector<std::string>{"Visit"});
    // The button keeps its index 6 although the entry for a letter is gone.
    EXPECT_EQ(menu_->getPopup()->getButtonByIndex(6)->title(), "Visit");
}

TEST_F(PlayerMenu, AMenuOfManyEntriesStaysWholeOnTheScreenWhereverItIsAskedFor) {
    // A moderator's menu over a chat message: ten entries, taller than half the screen.
    const engine::Size screen = engine::Director::instance().visibleSize();
    for (const engine::Point at : {engine::Point{300, screen.height - 40}, engine::Point{300, 40},
                                   engine::Point{screen.width - 10, screen.height / 2}}) {
        // The menu is placed with two entries and then grows by eight, so it has to be moved back
        // onto the screen as entries arrive. The points lie near the top, the bottom and the right
        // border.
        menu_->updateEditMenu(kPriority, player(101, "Brannoch"), at, true, true);
        for (int entry = 0; entry < 8; ++entry) {
            menu_->addButton("icon_context_destroy.png", "Silence " + std::to_string(entry), {},
                             Popups::IconColor::Unchanged);
        }
        const engine::Rect box = menu_->getPopup()->worldBoundingBox();
        // A lower box would fit beside the point without being moved, and the checks below would
        // prove little.
        ASSERT_GT(box.size.height, screen.height / 2);
        EXPECT_GE(box.minY(), 0) << at.x << "," << at.y;
        EXPECT_LE(box.maxY(), screen.height) << at.x << "," << at.y;
        EXPECT_GE(box.minX(), 0) << at.x << "," << at.y;
        EXPECT_LE(box.maxX(), screen.width) << at.x << "," << at.y;
        const engine::Node* last = driver_.find("Silence 7");
        ASSERT_NE(last, nullptr);
        EXPECT_GE(last->worldBoundingBox().minY(), 0) << "the last entry in sight";
    }
    shot("player-menu-long");
}

TEST_F(PlayerMenu, ATouchOutsideClosesItAndForgetsThePlayer) {
    menu_->updateEditMenu(kPriority, player(101, "Brannoch"), {300, 300}, true, true);
    const int before = exits_->times;
    driver_.tap(engine::Point{900, 700});
    EXPECT_EQ(menu_->getPopup(), nullptr);
    EXPECT_FALSE(driver_.shows("Brannoch"));
    EXPECT_EQ(exits_->times, before + 1);
    EXPECT_FALSE(menu_->getPlayer().has_id());
    // Called directly, as the button is gone with the popup; with the player forgotten there is
    // nobody to write to.
    menu_->onMail();
    EXPECT_FALSE(driver_.shows("NewLetterView")) << "a closed menu writes to nobody";
}

TEST_F(PlayerMenu, MailOpensALetterToThePlayerSoonerThanTheMenu) {
    menu_->updateEditMenu(kPriority, player(101, "Brannoch"), {300, 300}, false, true);
    driver_.tap("Write");
    EXPECT_EQ(menu_->getPopup(), nullptr);
    auto* letter = dynamic_cast<NewLetterView*>(driver_.find("NewLetterView"));
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->getMode(), NewLetterView::PRIVATE);
    // A lower number gets a touch sooner: -2000 - 11 gives -2011, so the letter's button comes
    // before the menu's.
    EXPECT_EQ(dynamic_cast<engine::Button*>(driver_.find("sendLetterButton"))->touchPriority(), kPriority - 11);
}

TEST_F(PlayerMenu, AMenuThatGoesAwayTakesItsPopupAlong) {
    menu_->updateEditMenu(kPriority, player(101, "Brannoch"), {300, 300}, true, true);
    const int before = exits_->times;
    menu_.reset();
    step();
    EXPECT_FALSE(driver_.shows("Brannoch"));
    EXPECT_EQ(exits_->times, before) << "its owner is going away";
    // One tap beside the former menu and one where it stood. Nothing is compared: a touch handler
    // left behind would still reach for the destroyed menu here.
    driver_.tap(engine::Point{900, 700});
    driver_.tap(engine::Point{300, 300});
}

}  // namespace
