#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "army_command.pb.h"

#include "engine/control/Button.h"
#include "engine/scene/Director.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontTable.h"
#include "engine/text/Label.h"
#include "journeys/BagCells.h"
#include "journeys/LessonJourney.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/inventory/InventoryModel.h"
#include "logic/platform/Settings.h"
#include "sandbox/Realm.h"
#include "screens/altar/AltarView.h"
#include "screens/altar/AltarViewTableCell.h"
#include "screens/army/booster/BoostAddToArmy.h"
#include "screens/army/booster/BoosterSelectionPanel.h"
#include "screens/army/defence/ArmyDefenceView.h"
#include "screens/city/BuildingTypeIds.h"
#include "screens/city/CityView.h"
#include "screens/fortress/CityStateMorwickClanView.h"
#include "support/Capitals.h"
#include "support/Choosers.h"
#include "support/DrawnPixels.h"
#include "support/Messages.h"
#include "ui/widget/LayerPanZoom.h"
#include "ui/widget/MultiColumnTableView.h"

// The banners that tell what a press in a window spent, gave or refused stand with that window, where the player reads
// them as its answer: within its width, beside it where the screen leaves them room, else on its free space, clear of
// its words and of the HUD around it, on the screen.
namespace {

/// The research lesson, after which the research speed-up lesson spends an hourglass.
constexpr int64_t kResearchLessonId = 6;
/// The recruitment lesson, after which the training speed-up lesson spends an hourglass.
constexpr int64_t kHireLessonId = 8;

constexpr int kHall = 0;
constexpr int kHallWithThreeMarches = 6;

/// The parts of the HUD that stay in sight around a window.
constexpr const char* kHudAround[] = {"currentUserPanel",   "resPanel",      "chatButton",      "diamondButton",
                                      "notificationButton", "postButton",    "inventoryButton", "defenceButton",
                                      "armyButton",         "buildingButton"};

/// The labels under `node`.
void labelsUnder(const engine::Node& node, std::vector<const engine::Label*>& labels) {
    if (const auto* label = dynamic_cast<const engine::Label*>(&node); label && !label->text().empty()) {
        labels.push_back(label);
    }
    for (const auto& child : node.children()) {
        labelsUnder(*child, labels);
    }
}

/// Within the border of the stretched panel that frames `window`, where its ground shows; the panel's box, for a
/// window that no panel frames.
engine::Rect withinFrameOf(const engine::Node& window) {
    std::vector<const engine::NineSlice*> panels;
    const auto collect = [&](const engine::Node& node, const auto& self) -> void {
        if (const auto* panel = dynamic_cast<const engine::NineSlice*>(&node); panel && node.isVisible()) {
            panels.push_back(panel);
        }
        for (const auto& child : node.children()) {
            self(*child, self);
        }
    };
    collect(window, collect);
    const auto area = [](const engine::Rect& box) { return box.size.width * box.size.height; };
    const auto largest = std::ranges::max_element(
        panels, {}, [&](const engine::NineSlice* panel) { return area(panel->worldBoundingBox()); });
    if (largest == panels.end() || (*largest)->contentSize().width <= 0 || (*largest)->contentSize().height <= 0) {
        return window.worldBoundingBox();
    }
    const engine::NineSlice& frame = **largest;
    const engine::Rect box = frame.worldBoundingBox();
    const float across = box.size.width / frame.contentSize().width;
    const float up = box.size.height / frame.contentSize().height;
    // A panel stretched without insets keeps the thirds of its picture round its middle.
    const engine::Size third{frame.originalSize().width / 3, frame.originalSize().height / 3};
    const engine::NineSlice::Insets insets =
        frame.insets() == engine::NineSlice::Insets{}
            ? engine::NineSlice::Insets{third.width, third.height, third.width, third.height}
            : frame.insets();
    return {
        {box.minX() + insets.left * across, box.minY() + insets.bottom * up},
        {box.size.width - (insets.left + insets.right) * across, box.size.height - (insets.top + insets.bottom) * up}};
}

class BannerBesideWindowJourney : public LessonJourney, public testing::WithParamInterface<Shape> {
protected:
    BannerBesideWindowJourney() {
        engine::Director::instance().setFrameSize({GetParam().width, GetParam().height});
        // A lower screen leaves the windows that fill its band no room under or over their middle, between the bar's
        // buttons and the counters, that hides nothing.
        centred_ = GetParam().height >= 720;
    }

    /// The frame that holds the view, as it stands on the scene's screen-centre node.
    static const engine::Node& frameOf(const engine::Node& view) {
        const engine::Node* frame = &view;
        while (frame->parent() && frame->parent()->name() != "nodeScreenCenter" &&
               frame->parent()->name() != "bottomScreenCenter" && !dynamic_cast<const CityView*>(frame->parent())) {
            frame = frame->parent();
        }
        return *frame;
    }

    /// Leads the lessons from `lesson` on, tapping what they point at, until a banner says `words` over the window
    /// named `windowName` and the speed-up has closed. The lesson leads out of the window soon after the server's
    /// answer, so on a slow server that moment is short: the lead stops in its first frame.
    void leadUntilBanner(int64_t lesson, const std::string& words, const std::string& windowName) {
        enterAtLesson(lesson);
        const std::string banner = "PopupMessagePanelView/" + words;
        const auto beside = [&] {
            return driver_.shows(banner) && driver_.find(windowName) && !driver_.shows("SpeedupView");
        };
        for (int tries = 0; tries < 80 && !beside(); ++tries) {
            for (int frame = 0; frame < 8 && !beside(); ++frame) {
                driver_.advance(1.f / 30);
            }
            if (beside()) {
                break;
            }
            settleOrUntil(beside);
            if (beside()) {
                break;
            }
            if (driver_.shows("TutorialWindow/beginButton")) {
                driver_.tap("TutorialWindow/beginButton");
            } else if (engine::Node* target = unlocked(); target && target->parent()) {
                driver_.tap(TutorialView::sharedInstance()->getRectFromTouchRect().center());
            }
        }
        ASSERT_TRUE(beside()) << driver_.dump();
    }

    /// Over two seconds, frame by frame, while the banner with `words` shows over the window named `windowName` and no
    /// other window stands over that one, the banner's drawn pixels lie on the screen, within the window's width, and
    /// meet none of the HUD's around it, nor of the window's, frame included, or, where they lie on the window, none of
    /// its words.
    /// Its letters are never smaller than a phone's chat's nor larger than they were drawn before, and the banner keeps
    /// its size and its place while it is read; where it lies on the window it stands on one ground, across no edge of
    /// a row or a panel, but with `edgesLeft` where no ground is left.
    void expectWithWindow(const std::string& words, const std::string& windowName, bool edgesLeft = false) {
        int read = 0;
        std::optional<engine::Rect> stood;
        std::optional<float> letters;
        const engine::Size screen = engine::Director::instance().windowSize();
        for (int frame = 0; frame < 60; ++frame) {
            if (frame > 0) {
                driver_.advance(1.f / 30);
            }
            const engine::Node* panel = driver_.find("PopupMessagePanelView");
            const engine::Node* view = driver_.find(windowName);
            if (!panel || !view || driver_.shows("SpeedupView") || !driver_.shows("PopupMessagePanelView/" + words)) {
                continue;
            }
            if (++read == 10) {
                shot("banner-with-" + windowName + "-" + sizeName(GetParam()));
            }
            std::vector<const engine::Node*> rows;
            for (const auto& row : panel->children()) {
                rows.push_back(row.get());
            }
            const DrawnPixels banner(rows);
            const engine::Rect box = banner.box();
            const std::string where = "the banner at " + std::to_string(box.minX()) + "," + std::to_string(box.minY()) +
                                      " " + std::to_string(box.size.width) + "x" + std::to_string(box.size.height) +
                                      " in frame " + std::to_string(frame);
            ASSERT_TRUE(box.minX() >= 0 && box.minY() >= 0 && box.maxX() <= screen.width && box.maxY() <= screen.height)
                << where << " runs off the screen";
            const engine::Rect window = DrawnPixels(frameOf(*view)).box();
            // Where the window leaves no room within its width at a size that reads, the banner stands off it, most
            // of it still within its width.
            const float within = std::min(box.maxX(), window.maxX()) - std::max(box.minX(), window.minX());
            ASSERT_TRUE((box.minX() >= window.minX() - 1 && box.maxX() <= window.maxX() + 1) ||
                        (within >= box.size.width / 2 && !banner.meets(DrawnPixels(frameOf(*view), box))))
                << where << " leaves the width of " << windowName << ", " << window.minX() << " to " << window.maxX();
            if (banner.meets(DrawnPixels(frameOf(*view), box))) {
                ASSERT_FALSE(banner.meets(DrawnPixels(frameOf(*view), box, DrawnPixels::Of::Texts)))
                    << where << " lies on the words of " << windowName << "\n"
                    << driver_.dump();
            }
            ASSERT_THAT(coveredParts(*panel, driver_, kHudAround), testing::IsEmpty()) << "under " << where;
            // Nor across the border of the window's frame, half on its ground and half on its wood.
            const engine::Rect ground = withinFrameOf(frameOf(*view));
            const engine::Rect onFrame = box.intersection(frameOf(*view).worldBoundingBox());
            ASSERT_TRUE(onFrame.size.width <= 1 || onFrame.size.height <= 1 || edgesLeft ||
                        ground.intersection(box) == box)
                << where << " lies on the border of the frame of " << windowName << ", its ground " << ground.minX()
                << "," << ground.minY() << " " << ground.size.width << "x" << ground.size.height;
            std::vector<engine::Rect> panels;
            panelsUnder(frameOf(*view), {{}, screen}, panels);
            for (const engine::Rect& ground : panels) {
                ASSERT_FALSE(across(box, ground) && !edgesLeft)
                    << where << " lies across the edge of a panel of " << windowName << " at " << ground.minX() << ","
                    << ground.minY() << " " << ground.size.width << "x" << ground.size.height << "\n"
                    << driver_.dump();
            }
            std::vector<const engine::Label*> labels;
            labelsUnder(*panel, labels);
            for (const engine::Label* label : labels) {
                ASSERT_GE(capitalsOf(*label) + 0.01f, kReadableCapitals)
                    << "the capitals of \"" << label->text() << "\" at " << panel->scale();
            }
            if (centred_) {
                // Read as the answer of the press: its words under or over the window's middle, not at its corner.
                std::vector<const engine::Node*> words(labels.begin(), labels.end());
                const engine::Rect said = DrawnPixels(words).box();
                ASSERT_NEAR(said.midX(), window.midX(), window.size.width / 8)
                    << where << ": its words stand " << said.minX() << " to " << said.maxX() << ", off the middle of "
                    << windowName << ", " << window.minX() << " to " << window.maxX();
            }
            const float capitals = capitalsOf(*labels.front());
            if (!letters) {
                letters = capitals;
            }
            ASSERT_NEAR(capitals, *letters, 0.25f) << "the banner's letters change their size while read";
            ASSERT_LE(capitals, drawnLetters_.value_or(capitals) + 0.25f) << "the banner's letters grow";
            // What a running lesson points at may come under it, and it then makes way. The place read is that of the
            // rows that say the words: an older banner that has had its time, as one whose answer came before a slow
            // server's next, leaves the panel closing up under them.
            const engine::Rect pointed = TutorialView::sharedInstance()->getRectFromTouchRect();
            std::vector<const engine::Node*> saying;
            for (const engine::Node* row : rows) {
                std::vector<const engine::Label*> texts;
                labelsUnder(*row, texts);
                if (std::ranges::any_of(texts, [&](const engine::Label* label) { return label->text() == words; })) {
                    saying.push_back(row);
                }
            }
            const engine::Rect place = saying.empty() ? box : DrawnPixels(saying).box();
            if (stood && pointed == pointed_) {
                ASSERT_NEAR(place.minX(), stood->minX(), 1) << where << " moves while read";
                ASSERT_NEAR(place.maxY(), stood->maxY(), 1) << where << " moves while read";
            }
            stood = place;
            pointed_ = pointed;
        }
        drawnLetters_ = letters;
        EXPECT_GT(read, 0) << "the banner never shows over " << windowName << "\n" << driver_.dump();
    }

    /// An army back home from a city, with five troops and `loot`.
    static void armyBackHome(sandbox::Realm& realm, int id, const std::string& loot) {
        auto army = message<pb::army::Army>(R"(
            back: true columns { id: 1 unit { unitTypeId: 4993 count: 5 level: 1 columnId: 1 } }
            targetData { wx: 20 wy: 30 targetType: TT_CITY towerTypeId: 0 sud { id: 78 nickName: "Grimwald" } } )" +
                                            loot);
        army.set_id(id);
        army.set_cityid(realm.city().id());
        army.set_starttime(kStartTimeMs - 240'000);
        *realm.city().add_attackarmies() = army;
    }

    /// Opens the army window from the bar and presses its Release.
    void releaseTheArmies() {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        enterCity();
        driver_.tap("armyButton");
        driver_.wait("ArmyInfoWindow");
        settle();
        driver_.tap("ArmyInfoWindow/Release");
        settle();
    }

    /// Whether the banner's words must stand under or over the middle of the window.
    bool centred_ = false;
    /// The height of the banner's capitals as it was read over the window before.
    std::optional<float> drawnLetters_;
    engine::Rect pointed_;
};

TEST_P(BannerBesideWindowJourney, TheTrainingSpeedUpsSpentBannerStandsBesideTheBarracks) {
    ASSERT_NO_FATAL_FAILURE(leadUntilBanner(kHireLessonId, "Spent:", "BarracksWindow"));
    expectWithWindow("Spent:", "BarracksWindow");
}

TEST_P(BannerBesideWindowJourney, TheResearchSpeedUpsSpentBannerStandsBesideTheResearch) {
    ASSERT_NO_FATAL_FAILURE(leadUntilBanner(kResearchLessonId, "Spent:", "KnoweledgeView"));
    expectWithWindow("Spent:", "KnoweledgeView");
}

TEST_P(BannerBesideWindowJourney, TheReleasedTroopsBannerStandsBesideTheArmysWindow) {
    // Three armies back home from cities, with nothing to carry, fill the army window's rows.
    server().with([](sandbox::Realm& realm) {
        realm.city().mutable_building(kHall)->set_level(kHallWithThreeMarches);
        for (int id = 1; id <= 3; ++id) {
            armyBackHome(realm, id, "");
        }
    });
    releaseTheArmies();
    expectWithWindow("The troops are back in the reserve", "ArmyInfoWindow");
}

TEST_P(BannerBesideWindowJourney, TheReleaseOfAnArmyWithLootIsAnsweredBesideTheArmysWindow) {
    // One army back home with gold.
    server().with(
        [](sandbox::Realm& realm) { armyBackHome(realm, 1, "loot { type: OT_RESOURCE spec: 2 stealValue: 75 }"); });
    releaseTheArmies();
    // The release leaves the window's cards over all its width; on the smallest screens no ground of them holds the
    // two rows, which then stand off the window, not across the cards' edges nor on the shadows of their words.
    expectWithWindow("The troops are back in the reserve", "ArmyInfoWindow");
}

TEST_P(BannerBesideWindowJourney, TheTreasureChestsSpentBannerStandsBesideTheFortressRewards) {
    Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
    enterCity();
    driver_.advance(3);
    settle();
    CityView& city = *CityView::current();
    CityBuildingView& house =
        *Client::sharedInstance()->getCurCity()->getBuildingByTypeID(buildingType::kClanHouse)->getBuildingView();
    city.getZoomedLayer()->fastLookTo(house.position());
    driver_.advance(0.2f);
    // Its roof, which nothing in front of it covers.
    driver_.tap(house.toWorld({0, 85}));
    driver_.advance(0.4f);
    driver_.tap("BuildingContextMenu/Fortress");
    settle();
    driver_.tap("AdvancedWindow/Rewards");
    settle();
    driver_.advance(0.5f);
    AltarView& rewards = *city.getStateMorwickClanView()->getAltarView();
    AltarViewTableCell* chest = nullptr;
    for (int index = 0; index < static_cast<int>(rewards.getReceipts().size()); ++index) {
        auto* cell = dynamic_cast<AltarViewTableCell*>(rewards.getTableView()->cellAtIndex(index));
        if (cell && cell->getReceipt().type() == cm::OT_DROPBOX) {
            chest = cell;
        }
    }
    ASSERT_NE(chest, nullptr) << driver_.dump();
    driver_.tap(*chest->getCraftButton());
    settle();
    if (driver_.shows("AlertBox/Yes")) {
        driver_.tap("AlertBox/Yes");
        settle();
    }
    expectWithWindow("Spent:", "AltarView");
}

TEST_P(BannerBesideWindowJourney, ABoosterThatCannotGoWithTheGarrisonSaysSoWithTheGarrison) {
    constexpr int64_t kHorseshoes = 43829102;
    enterCity();
    driver_.tap("defenceButton");
    ArmyDefenceView& view = driver_.wait<ArmyDefenceView>("ArmyDefenceView");
    settle();
    BoostAddToArmy& slot = *view.getBoosterPanel()->getFirstBoost();
    driver_.tap("ArmyDefenceView/boosterSelectionPanel/firstBoost");
    driver_.advance(0.2f);
    const std::vector<int64_t> listed = choosers::listed(slot.getSelectWindow(), slot);
    const auto& items = Client::sharedInstance()->getInventory()->getItems();
    const auto horseshoes = std::ranges::find_if(listed, [&](int64_t id) {
        const auto item = items.find(static_cast<int>(id));
        return item != items.end() && item->second->getTypeId() == kHorseshoes;
    });
    ASSERT_NE(horseshoes, listed.end()) << "the chooser lists no horseshoes";
    driver_.tap(*choosers::tableOf(*slot.getSelectWindow())->cellAtIndex(horseshoes - listed.begin()));
    driver_.advance(0.2f);
    // The chooser stays open over the garrison, and the answer stays with them as the chooser closes.
    expectWithWindow("This booster cannot go with this army.", "ArmyDefenceView");
    driver_.tap("SelectionTableWindow/textureWindow/closeButton");
    driver_.waitUntil([&] { return !driver_.shows("SelectionTableWindow"); });
    // The garrison's header shows again as the chooser goes; the rows find their place anew in the next frame. Kept at
    // the size they were read at, they may find no ground of the garrison that holds them whole on the smallest
    // screens, and then lie on the least of its edges, over none of its words.
    driver_.advance(1.f / 30);
    expectWithWindow("This booster cannot go with this army.", "ArmyDefenceView", GetParam().height < 700);
}

TEST_P(BannerBesideWindowJourney, AnEmptyGarrisonsAskTheClanSaysSoWithTheGarrison) {
    // The garrison's troops back in the reserve, which fills three of its cards.
    server().with([](sandbox::Realm& realm) {
        for (pb::army::Column& column : *realm.city().mutable_defencearmy()->mutable_columns()) {
            for (const pb::unit::Unit& unit : column.unit()) {
                auto& reserve = *realm.city().mutable_reserve();
                const auto kept = std::ranges::find_if(
                    reserve, [&](const pb::unit::Unit& each) { return each.unittypeid() == unit.unittypeid(); });
                if (kept != reserve.end()) {
                    kept->set_count(kept->count() + unit.count());
                } else {
                    pb::unit::Unit& added = *reserve.Add();
                    added.set_unittypeid(unit.unittypeid());
                    added.set_count(unit.count());
                    added.set_level(unit.level());
                }
            }
            column.clear_unit();
        }
    });
    enterCity();
    driver_.tap("defenceButton");
    driver_.wait("ArmyDefenceView");
    settle();
    driver_.tap("ArmyDefenceView/Ask the clan");
    settle();
    expectWithWindow("Your clan has been asked for help", "ArmyDefenceView");
}

TEST_P(BannerBesideWindowJourney, APageThatNoBrowserOpensSaysSoWithTheSettings) {
    enterCity();
    // Every button of the strip holds a control of the same name.
    const auto& strip = driver_.wait("SettingTopPanel").children();
    driver_.tap(**std::ranges::find_if(strip, [](auto& node) { return node->name() == "settingButton"; }));
    settle();
    driver_.tap("buttonTerms");
    // Its long line finds no room under the settings' middle between the chat button and the bar's buttons.
    centred_ = centred_ && GetParam().height > 720;
    expectWithWindow("No web browser can open the page on this desktop", "SettingView");
    // The language list that opens under it changes none of its size.
    driver_.tap("languageFilterButton");
    expectWithWindow("No web browser can open the page on this desktop", "SettingView");
}

TEST_P(BannerBesideWindowJourney, TheReleasesAnswerOffTheWindowStaysOffItWhenThePlayerTurnsAtOnceToTheInfoPage) {
    server().with(
        [](sandbox::Realm& realm) { armyBackHome(realm, 1, "loot { type: OT_RESOURCE spec: 2 stealValue: 50 }"); });
    releaseTheArmies();
    const auto bannerMeetsTheWindow = [this] {
        std::vector<const engine::Node*> rows;
        for (const auto& row : driver_.wait("PopupMessagePanelView").children()) {
            rows.push_back(row.get());
        }
        const DrawnPixels banner(rows);
        return banner.meets(DrawnPixels(frameOf(driver_.wait("ArmyInfoWindow")), banner.box()));
    };
    driver_.wait("PopupMessagePanelView/The troops are back in the reserve");
    const bool onTheWindow = bannerMeetsTheWindow();
    engine::Node* tabs = driver_.find("ArmyInfoWindow/tabPanel/horizontalLayer");
    ASSERT_TRUE(tabs);
    driver_.tap(*tabs->children().back());
    // Under the window's foot on the armies' page, it is not found in the bare well of the shorter information page.
    for (int frame = 0; frame < 45 && driver_.shows("PopupMessagePanelView/The troops are back in the reserve");
         ++frame) {
        driver_.advance(1.f / 30);
        if (frame == 20) {
            shot("release-answer-on-info-" + sizeName(GetParam()));
        }
        ASSERT_EQ(bannerMeetsTheWindow(), onTheWindow) << "in frame " << frame << "\n" << driver_.dump();
    }
    expectWithWindow("The troops are back in the reserve", "ArmyInfoWindow");
}

TEST_P(BannerBesideWindowJourney, AChestsAnswerKeepsLettersThatReadWhenTheReleaseChangesThePage) {
    // One army back home with a camp's chest.
    server().with([](sandbox::Realm& realm) {
        const auto& camps = realm.world().data.towertype();
        const auto withChest = std::ranges::find_if(camps, [](const auto& camp) { return camp.dropid() != 0; });
        ASSERT_NE(withChest, camps.end()) << "no camp holds a chest";
        armyBackHome(realm, 1, "loot { type: OT_DROPBOX spec: " + std::to_string(withChest->dropid()) + " }");
    });
    Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
    enterCity();
    driver_.tap("armyButton");
    driver_.wait("ArmyInfoWindow");
    settle();
    driver_.tap("ArmyInfoWindow/dropBox/buttonOpen");
    settle();
    expectWithWindow("Received:", "ArmyInfoWindow");
    // Release changes the page under the chest's rows: its answer stands with the window at letters that read, where
    // the chest's rows, read by now, leave it the room.
    driver_.tap("ArmyInfoWindow/Release");
    settle();
    expectWithWindow("The troops are back in the reserve", "ArmyInfoWindow");
}

TEST_P(BannerBesideWindowJourney, TheBagsOpenedChestIsAnsweredWithTheBag) {
    constexpr int64_t kSealedChest = 900;
    enterCity();
    // Open spends the chest and its key and gives what it holds.
    ASSERT_NO_FATAL_FAILURE(openFromTheBag(driver_, kSealedChest, [this] { settle(); }));
    driver_.waitUntil([&] { return !driver_.shows("InventoryInfoWindow"); }, "the chest's card to close");
    expectWithWindow("Spent:", "InventoryWindow");
}

TEST_P(BannerBesideWindowJourney, TheSupportsRefusedSendSaysSoWithTheSupport) {
    enterCity();
    driver_.tap("supportButton");
    driver_.wait("SupportWindow");
    settle();
    // No e-mail address given: the window stays, and its refusal is read as the answer of its Send.
    driver_.tap("SupportWindow/sendButton");
    expectWithWindow("Please enter a valid e-mail address", "SupportWindow");
    EXPECT_TRUE(driver_.shows("SupportWindow"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, BannerBesideWindowJourney,
                         testing::Values(Shape{1152, 648}, Shape{1176, 664}, Shape{1640, 720}, Shape{1344, 620},
                                         Shape{1300, 620}, Shape{2220, 1080}, Shape{2224, 1668}, Shape{2778, 1284},
                                         Shape{1264, 600}, Shape{1408, 640}),
                         shapeName);

}  // namespace
