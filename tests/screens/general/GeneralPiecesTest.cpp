/*
 * Tests the smaller views around generals: portrait, avatar, perk icon, the chooser of an army's
 * leader and the window that changes perks. One base fixture feeds hand-written static generals to
 * the model and starts the server clock; the chooser and perk fixtures add armies and owned
 * generals, or an inventory of runes, before they show their view. The tests then press buttons or
 * call the view's methods and read back labels, states and emitted signals. Client and MainView
 * are shared instances, so what a test registers there has to be taken back before its own objects
 * go.
 */
#include <gmock/gmock.h>

#include "general.pb.h"
#include "static.pb.h"

#include "engine/control/Button.h"
#include "engine/input/ColorLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/inventory/InventoryModel.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/model/window/MainView.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/GeneralModel.h"
#include "screens/general/GeneralAddToArmy.h"
#include "screens/general/GeneralAvatar.h"
#include "screens/general/GeneralChangePerkCell.h"
#include "screens/general/GeneralChangePerkWindow.h"
#include "screens/general/GeneralPerk.h"
#include "screens/general/GeneralPortrait.h"
#include "support/Choosers.h"
#include "support/Messages.h"
#include "support/ViewTest.h"
#include "ui/widget/window/SelectionTableWindow.h"

namespace {

// Generals 1 to 4; slots 11 (unique) and 12 (primary); perks 21 (unique) and 22, 23 (primary).
constexpr const char* kGenerals = R"(
    descriptions { id: 1 small_icon_name: "icon_general_00" short_name_id: 900000301 }
    descriptions { id: 2 small_icon_name: "no_such_portrait" }
    descriptions { id: 3 } descriptions { id: 4 } descriptions { id: 5 }
    slot_descriptions { id: 11 slot_type: SLOT_TYPE_UNIQUE }
    slot_descriptions { id: 12 slot_type: SLOT_TYPE_PRIMARY }
    perk_descriptions { id: 21 slotType: SLOT_TYPE_UNIQUE }
    perk_descriptions { id: 22 slotType: SLOT_TYPE_PRIMARY }
    perk_descriptions { id: 23 slotType: SLOT_TYPE_PRIMARY })";

// Runes of perks 22, 23 and 21, and one whose command names no perk.
constexpr const char* kRunes = R"(
    itemTypes { id: 901 typeId: 40322166 kindId: 1 baseResourceName: "item_speedup_build" itemCommandId: 91 }
    itemTypes { id: 902 typeId: 40322166 kindId: 1 baseResourceName: "item_speedup_build" itemCommandId: 92 }
    itemTypes { id: 903 typeId: 40322166 kindId: 1 baseResourceName: "item_speedup_build" itemCommandId: 93 }
    itemTypes { id: 904 typeId: 40322166 kindId: 1 baseResourceName: "item_speedup_build" itemCommandId: 94 }
    itemCommands { id: 91 commandId: ICI_CHANGE_PERK params { key: ICK_TIME_SEC value: "22" } }
    itemCommands { id: 92 commandId: ICI_CHANGE_PERK params { key: ICK_TIME_SEC value: "23x" } }
    itemCommands { id: 93 commandId: ICI_CHANGE_PERK params { key: ICK_TIME_SEC value: "21" } }
    itemCommands { id: 94 commandId: ICI_CHANGE_PERK })";

// Shared ground for the tests below: general and perk definitions, a running clock and helpers
// that turn text records into model state. What the player owns and which armies have leaders is
// left to the tests, through own() and armies().
class GeneralPieces : public ViewTest {
protected:
    GeneralPieces() {
        generalsData_ = message<pb::general::GeneralsData>(kGenerals);
        generals().updateStaticDataGeneralModel(generalsData_);
        // Without a login the server's clock is started here, or no countdown would ever run.
        Client::sharedInstance()->getProcessCenter()->setServerTime(kStartTimeMs);
        Client::sharedInstance()->getProcessCenter()->start();
    }
    static GeneralModel& generals() { return *Client::sharedInstance()->getModelsFacade()->getGeneralModel(); }
    // Takes a UsersGenerals record in protobuf text form; just its list of generals goes on to the
    // model.
    static void own(const std::string& records) {
        generals().updateDynamicDataGeneralModel(message<pb::general::UsersGenerals>(records).generals());
    }
    // Builds a country with the single city 7 and splices the given army fields into it, so the
    // text must be valid inside a city record.
    static void armies(const std::string& city) {
        Client::sharedInstance()->initCountry(message<go::Country>("cities { id: 7 " + city + " }"));
    }
    // Sprites can share one texture and differ just in the rectangle cut from it, so both are
    // compared. If getFrame() finds nothing, the answer is false.
    static bool showsFrame(engine::Sprite& sprite, const std::string& name) {
        engine::SpriteFrame* frame = GeneralPortrait::getFrame(name);
        return frame && sprite.texture() == frame->texture() && sprite.textureRect() == frame->rect();
    }
    /// The picture once the windows have opened.
    void look(const std::string& name) {
        advance(1);
        shot(name);
        shot(name);
    }

    pb::general::GeneralsData generalsData_;
};

TEST_F(GeneralPieces, APortraitShowsTheGeneralOrTheStandIn) {
    GeneralPortrait* portrait = show(GeneralPortrait::load());
    EXPECT_FALSE(portrait->getStateLayer()->isVisible());
    EXPECT_FALSE(portrait->isSelectedFrameVisible());
    // General 2 names a picture that does not exist, so the id is kept while the sprite falls back
    // to the default frame.
    portrait->setGeneralId(2);
    EXPECT_EQ(portrait->getGeneralId(), 2);
    EXPECT_TRUE(showsFrame(*portrait->getSprite(), GeneralPortrait::kDefaultFrameName));
}

TEST_F(GeneralPieces, AReusedPortraitStopsTheCountdownOfItsLastGeneral) {
    GeneralPortrait* portrait = show(GeneralPortrait::load());
    // An end 90,000 ms after the current server time is 90 s away, shown as 1m 30s.
    portrait->showCountdown(kStartTimeMs + 90'000);
    EXPECT_EQ(portrait->getTimeLabel()->text(), "1m 30s");
    portrait->getTimeLabel()->setText("Free");
    // An end time of 0 stops the countdown. Were it still running, the clock set 10 s later would
    // replace the caption with 1m 20s on the next update.
    portrait->showCountdown(0);
    Client::sharedInstance()->getProcessCenter()->setServerTime(kStartTimeMs + 10'000);
    advance(1);
    EXPECT_EQ(portrait->getTimeLabel()->text(), "Free") << "the new caption stays";
}

TEST_F(GeneralPieces, AnAvatarNamesTheSmallIcon) {
    // refresh() takes the small icon name from the static data and adds .png, so general 1 gives
    // icon_general_00.png, while id 99, which has no description, leaves the bare ending.
    auto known = std::make_shared<GeneralAvatarManager>(nullptr, 1);
    known->refresh();
    EXPECT_EQ(known->getSpriteName(), "icon_general_00.png");
    auto unknown = std::make_shared<GeneralAvatarManager>(nullptr, 99);
    unknown->refresh();
    EXPECT_EQ(unknown->getSpriteName(), ".png");

    auto* avatar = engine::create<GeneralAvatar>();
    auto* sprite = engine::create<engine::Sprite>();
    avatar->addChild(sprite);
    // The avatar is made in code and not loaded from a layout, so its sprite is bound by hand
    // under the name "sprite". This comes before setManager(), after which the manager's picture
    // is expected on it.
    engine::Binder binder(avatar);
    binder.assign("sprite", *sprite);
    avatar->setManager(known);
    EXPECT_TRUE(showsFrame(*avatar->getPicture(), "icon_general_00"));
}

TEST_F(GeneralPieces, ThePerkIconReportsPressesWithItsRecord) {
    GeneralPerk* icon = show(GeneralPerk::load());
    icon->setPosition({200, 200});
    icon->setPerkData(
        {.slotId = 11, .perkId = 0, .slotType = pb::general::SLOT_TYPE_UNIQUE, .iconName = "icon_general_00.png"});
    // The ground colour follows the slot type: this one for unique, the one checked below for
    // primary.
    EXPECT_EQ(icon->getGroundColor(), (engine::Color{83, 28, 28}));
    icon->setVisibleSelectedFrame(true);
    icon->setPerkData({.slotId = 12, .perkId = 22, .slotType = pb::general::SLOT_TYPE_PRIMARY});
    EXPECT_EQ(icon->getGroundColor(), (engine::Color{29, 39, 59}));
    EXPECT_TRUE(icon->isSelectedFrameVisible()) << "a new record leaves the frame";

    // Nobody listens yet, so this tap must pass without a trace; the expected list holds just the
    // second tap, with slot 12 of the latest record.
    driver_.tap("perkButton");
    std::vector<int64_t> pressed;
    struct Listener : engine::Object {
        std::vector<int64_t>* pressed;
        void onPress(const GeneralPerkData& data) { pressed->push_back(data.slotId); }
    };
    // The listener writes through a pointer to the vector above, which is declared earlier and so
    // outlives this reference.
    engine::Ref<Listener> listener = engine::create<Listener>();
    listener->pressed = &pressed;
    icon->perkPressedSignal.connect(listener.get(), &Listener::onPress);
    driver_.tap("perkButton");
    EXPECT_EQ(pressed, std::vector<int64_t>{12});
}

class GeneralChooser : public GeneralPieces {
protected:
    // Runs before the base fixture is torn down, while scene_ still exists, so the shared main
    // view is not left with the scene of a finished test.
    ~GeneralChooser() override { MainView::sharedInstance()->setRootView(nullptr); }

    GeneralChooser() {
        // General 1 leads the garrison, 2 an attack; 3 rests for a minute, 4 has fallen, 5 rested until now.
        armies("defenceArmy { id: 0 generalId: 1 } attackArmies { id: 3 generalId: 2 }");
        own(R"(id: 1 generals { id: 1 } generals { id: 2 } generals { id: 3 cooldown_till: 1700000060000 }
               generals { id: 4 is_dead: true } generals { id: 5 cooldown_till: 1700000000000 })");
        MainView::sharedInstance()->setRootView(scene_);
        chooser_ = show(GeneralAddToArmy::load());
        chooser_->setPosition({200, 200});
    }
    /// Presses the chooser's button, also behind an open window, and lists what the window offers.
    std::vector<int64_t> open() {
        // The event goes straight to the button, because a tap on the screen could land on a
        // window that covers it.
        dynamic_cast<engine::Button&>(*driver_.find("GeneralAddToArmy/selectButton"))
            .sendEvents(engine::Control::kTouchUpInside);
        std::vector<int64_t> ids;
        SelectionTableWindow* window = chooser_->getSelectWindow();
        if (auto* table = choosers::tableOf(*window)) {
            // Cells come from the data source and not from those the table has on display, so rows
            // scrolled out of view are counted too. Without a table the list stays empty.
            for (size_t index = 0; index < table->dataSource()->numberOfCellsInTableView(table); ++index) {
                ids.push_back(chooser_->getIdFromCell(table->dataSource()->tableCellAtIndex(table, index)));
            }
        }
        return ids;
    }

    GeneralAddToArmy* chooser_ = nullptr;
};

TEST_F(GeneralChooser, OffersOnlyGeneralsThatMayLead) {
    // The cooldown of general 5 ends exactly at the current time, and an end that is reached
    // counts as free. Generals 1 to 4 fail for a different reason each, so 5 alone remains.
    EXPECT_EQ(open(), (std::vector<int64_t>{5})) << "the attack's window offers no garrison leader, and none is chosen";
    look("general-chooser");

    chooser_->closeSelectWindow();
    chooser_->setGeneralId(1);
    EXPECT_TRUE(chooser_->getCurrentGeneralDefends());
    // 0 is the entry for no general. It appears once a leader is set, and general 1 is offered
    // again because it already leads this very army.
    EXPECT_EQ(open(), (std::vector<int64_t>{0, 1, 5})) << "the garrison keeps its own leader";

    chooser_->setGeneralId(0);
    EXPECT_EQ(chooser_->getGeneralId(), 1) << "0 changes nothing";
}

// Uses the base fixture, since the chooser's own one provides a free general. Here the one general
// owned already leads the garrison and no leader is set in the chooser, so there is no entry to
// offer.
TEST_F(GeneralPieces, WithNoGeneralFreeTheChooserSaysSoAndOpensNothing) {
    armies("defenceArmy { id: 0 generalId: 1 }");
    own("id: 1 generals { id: 1 }");
    struct Toasts : PopupMessageListener {
        void onAdd(const PopupMessage& message) override { texts.push_back(message.text); }
        std::vector<std::string> texts;
    } toasts;
    Client::sharedInstance()->getPopupMessageCenter()->addListener(&toasts);
    MainView::sharedInstance()->setRootView(scene_);
    GeneralAddToArmy* chooser = show(GeneralAddToArmy::load());
    dynamic_cast<engine::Button&>(*driver_.find("GeneralAddToArmy/selectButton"))
        .sendEvents(engine::Control::kTouchUpInside);
    EXPECT_EQ(chooser->getSelectWindow(), nullptr) << "a list of nothing but none would only close again";
    EXPECT_THAT(toasts.texts, testing::Contains("No general is free to lead these troops."));
    // The listener is a local object and the message centre is shared, so it must be removed
    // before the test returns. The checks above are EXPECTs, which do not leave the test early and
    // skip this line.
    Client::sharedInstance()->getPopupMessageCenter()->removeListner(&toasts);
    MainView::sharedInstance()->setRootView(nullptr);
}

TEST_F(GeneralChooser, AChoiceClosesTheWindowAndTellsTheArmyWindow) {
    int told = 0;
    struct Window : engine::Object {
        int* told;
        void onGeneral() { ++*told; }
    };
    engine::Ref<Window> window = engine::create<Window>();
    window->told = &told;
    chooser_->generalSelectedSignal.connect(window.get(), &Window::onGeneral);
    open();
    // The reference keeps the first window alive after it closes, so that its parent can still be
    // read; getSelectWindow() moves on to the second window.
    engine::Ref<SelectionTableWindow> first = chooser_->getSelectWindow();
    open();
    EXPECT_EQ(first->parent(), nullptr) << "a second press closes the first window";
    // Has the effect of picking general 5: the choice is stored, the window is dropped and the
    // signal fires once, although the button was pressed twice.
    chooser_->getSelectWindow()->itemSelected(5);
    EXPECT_EQ(chooser_->getGeneralId(), 5);
    EXPECT_EQ(chooser_->getSelectWindow(), nullptr);
    EXPECT_EQ(told, 1);

    open();
    engine::Ref<SelectionTableWindow> held = chooser_->getSelectWindow();
    chooser_->removeFromParent();
    // The chooser may be destroyed once it has left the scene, so the fixture's pointer is cleared
    // before step() runs on.
    chooser_ = nullptr;
    step();
    EXPECT_EQ(held->parent(), nullptr) << "a chooser that goes away closes its window";
    // Through held the window outlives its chooser. A late choice in it must not reach the chooser
    // that has gone; the call has no check of its own and just has to return.
    held->itemSelected(5);
}

// Gives the player one rune of each type and opens the perk window for general 1 with a unique
// slot, 11, and a primary slot, 12. The rune types enter the static data before the inventory is
// built from them, and the inventory is filled before the window loads.
class PerkChange : public GeneralPieces {
protected:
    PerkChange() {
        StaticData::current().add(message<go::VersionData>(kRunes), false);
        // The runes are added to a local copy of the user, which then fills the inventory. Item
        // ids run from 1 to 4, as type 901 gives 901 - 900 = 1.
        go::User user = Client::sharedInstance()->getUser();
        for (int id : {901, 902, 903, 904}) {
            go::Item& item = *user.add_items();
            item.set_id(id - 900);
            item.set_itemtypeid(id);
            item.set_count(1);
        }
        Client::sharedInstance()->getInventory()->initWithUser(user);
        window_ = show(GeneralChangePerkWindow::load());
        window_->setPosition(engine::Director::instance().visibleSize().center());
        window_->setGeneralId(1);
        // The slots hold perks that no rune names; a rune of the perk that a slot holds is checked apart.
        window_->setPerks({{.slotId = 11,
                            .perkId = 24,
                            .level = 3,
                            .slotType = pb::general::SLOT_TYPE_UNIQUE,
                            .iconName = "icon_general_00.png",
                            .statLines = {{"Attack", "+5%"}, {"Speed", "+2%"}}},
                           {.slotId = 12,
                            .perkId = 25,
                            .level = 3,
                            .slotType = pb::general::SLOT_TYPE_PRIMARY,
                            .iconName = "icon_general_00.png"}});
    }
    // Gives null for a cell of another type. Ask again after reloadTable(), since the table then
    // builds new cells and an older pointer no longer shows the current row.
    InventoryCell* runeCell(size_t index) {
        return dynamic_cast<InventoryCell*>(window_->getRuneTable()->cellAtIndex(index));
    }
    // Lists the states in the order of the rune entries, 901 to 904. In these tests 0 is a rune
    // that fits the chosen slot and 2 is one that cannot be chosen.
    std::vector<int> states() {
        std::vector<int> result;
        for (const auto& entry : window_->getRuneEntries()) {
            result.push_back(entry.state);
        }
        return result;
    }

    GeneralChangePerkWindow* window_ = nullptr;
};

TEST_F(PerkChange, ApplyStandsClearOfTheRunesAndOfTheFramesRim) {
    const engine::Node* panel = driver_.find("GeneralChangePerkWindow/runePanel");
    const engine::Node* frame = driver_.find("GeneralChangePerkWindow/textureWindow");
    ASSERT_TRUE(panel && frame) << driver_.dump();
    // World boxes are compared because the button, the panel and the frame may sit under different
    // parents.
    const engine::Rect apply = window_->getApplyButton()->worldBoundingBox();
    EXPECT_FALSE(apply.intersects(panel->worldBoundingBox())) << "Apply over the runes' panel";
    // The frame's rim is some 12 points thick.
    EXPECT_GE(apply.minY(), frame->worldBoundingBox().minY() + 12) << "Apply on the frame's rim";
    EXPECT_LE(apply.maxX(), frame->worldBoundingBox().maxX() - 12) << "Apply on the frame's rim";
}

TEST_F(PerkChange, RunesFitTheirSlotAndTheChoiceFollowsTheRune) {
    ASSERT_EQ(window_->getRuneEntries().size(), 4u);
    // The perk id is read from the text of the command's parameter: "23x" gives 23, the digits
    // before the x, and a command with no parameter gives 0.
    EXPECT_EQ(GeneralChangePerkWindow::getPerkIdFromModel(window_->getRuneEntries()[1].rune), 23);
    EXPECT_EQ(GeneralChangePerkWindow::getPerkIdFromModel(window_->getRuneEntries()[3].rune), 0);
    // No slot is chosen yet, so no rune can fit and Apply stays disabled.
    EXPECT_EQ(states(), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_FALSE(window_->getApplyButton()->isEnabled());

    const auto rows = window_->getPerkRows();
    ASSERT_EQ(rows.size(), 2u);
    // Each stat takes one line in both labels, so names and values stay side by side.
    EXPECT_EQ(rows[0]->getTitleLabel()->text(), "Attack\nSpeed");
    EXPECT_EQ(rows[0]->getValueLabel()->text(), "+5%\n+2%");
    window_->selectPerkCell(rows[1]);
    // Row 1 is the primary slot 12. The runes of the primary perks 22 and 23 fit; the rune of the
    // unique perk 21 and the one that names no perk do not.
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 2, 2}));
    window_->selectRune(runeCell(2));
    EXPECT_EQ(window_->getSelectedRune(), nullptr) << "a rune of another kind does not fit";

    window_->selectRune(runeCell(1));
    ASSERT_EQ(window_->getSelectedRune(), window_->getRuneEntries()[1].rune.get());
    EXPECT_TRUE(window_->getApplyButton()->isEnabled());
    look("perk-change");

    // The table builds its cells anew, as scrolling would: the choice stays with the rune.
    window_->reloadTable({0, 0});
    // The cells are fetched again after the reload, so this proves that the new cells take their
    // state from the rune entries and not from the old cells.
    EXPECT_EQ(runeCell(1)->getState(), InventoryCell::STATE_SELECTED);
    EXPECT_EQ(runeCell(0)->getState(), InventoryCell::STATE_NORMAL);

    std::vector<std::tuple<int64_t, int64_t, int64_t>> applied;
    struct Opener : engine::Object {
        std::vector<std::tuple<int64_t, int64_t, int64_t>>* applied;
        void onApply(int64_t general, int64_t slot, InventoryModel* rune) {
            applied->emplace_back(general, slot, rune->getTypeId());
        }
    };
    engine::Ref<Opener> opener = engine::create<Opener>();
    opener->applied = &applied;
    window_->applyPerkSignal.connect(opener.get(), &Opener::onApply);
    driver_.tap(*window_->getApplyButton());
    // The signal carries the general, the slot and the chosen rune, here general 1, slot 12 and
    // the second rune, whose type is 902.
    EXPECT_EQ(applied, (std::vector<std::tuple<int64_t, int64_t, int64_t>>{{1, 12, 902}}));

    window_->selectPerkCell(rows[1]);
    EXPECT_NE(window_->getSelectedRune(), nullptr) << "the same row keeps its rune";
    // Row 0 is the unique slot, where the chosen primary rune cannot be used, so the change of row
    // drops the choice.
    window_->selectPerkCell(rows[0]);
    EXPECT_EQ(window_->getSelectedRune(), nullptr);
    EXPECT_EQ(states(), (std::vector<int>{2, 2, 0, 0})) << "a rune that names no perk is taken for a unique one";
}

TEST_F(PerkChange, ARuneOfThePerkThatTheSlotHoldsDoesNotFitIt) {
    // A further call replaces the fixture's two rows with this one. Slot 12 now holds perk 22, the
    // perk that rune 901 names, while rune 902 names 23 and still fits.
    window_->setPerks({{.slotId = 12,
                        .perkId = 22,
                        .level = 3,
                        .slotType = pb::general::SLOT_TYPE_PRIMARY,
                        .iconName = "icon_general_00.png"}});
    ASSERT_EQ(window_->getPerkRows().size(), 1u);
    window_->selectPerkCell(window_->getPerkRows()[0]);
    EXPECT_EQ(states(), (std::vector<int>{2, 0, 2, 2})) << "the rune of perk 22 would be spent for nothing";
    // selectRune() itself turns down a rune that does not fit, so pressing its cell cannot enable
    // Apply.
    window_->selectRune(runeCell(0));
    EXPECT_EQ(window_->getSelectedRune(), nullptr);
    EXPECT_FALSE(window_->getApplyButton()->isEnabled());
}

}  // namespace
