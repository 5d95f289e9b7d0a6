#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "journeys/BagCells.h"
#include "journeys/MapWays.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/platform/Settings.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/army/attack/ArmyViewColumnCell2.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/clan/ClanSummaryTableCell.h"
#include "screens/shop/ShopItem.h"
#include "support/BuildingTaps.h"
#include "support/DrawnColours.h"
#include "support/DrawnPixels.h"
#include "support/ScreenOf.h"
#include "support/ShapesJourney.h"

namespace {

constexpr int64_t kClanHouse = 39;
constexpr int kWaystone = 60;

const engine::Node* named(const engine::Node& node, std::string_view name) {
    if (node.name() == name) {
        return &node;
    }
    for (const engine::Node* child : node.children()) {
        if (const engine::Node* found = named(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

/// A window opened from another, as players met them at 4:3: the window under it showed below it.
class WindowOverWindow : public ShapesJourney {
protected:
    /// From the clan house's menu, past its help.
    void openClanWindow() {
        building_taps::openMenuOf(
            driver_, *Client::sharedInstance()->getCurCity()->getBuildingByID(kClanHouse)->getBuildingView());
        driver_.tap("BuildingContextMenu/Clan");
        settle();
        driver_.advance(0.2f);
        while (driver_.shows("buttonHelpClose")) {
            driver_.tap("buttonHelpClose");
            driver_.advance(0.3f);
        }
    }

    /// The back key for each of that many windows, the one on top first.
    void closeWindows(int count) {
        for (int window = 0; window < count; ++window) {
            driver_.back();
            driver_.advance(0.5f);
        }
    }

    /// Nothing that the lower window draws shows beyond what the upper one draws.
    void expectCovered(const char* lower, const char* upper, const std::string& shotName) {
        settle();
        driver_.advance(0.5f);
        shot(shotName);
        const engine::Node* under = driver_.find(lower);
        ASSERT_TRUE(under) << driver_.dump();
        expectFrameCovered(windowFrameOf(*under), upper);
    }

    /// Nothing that the frame draws, if it draws at all, shows beyond what the upper window draws.
    void expectFrameCovered(const engine::Node& lower, const char* upper) {
        const engine::Node* over = driver_.find(upper);
        ASSERT_TRUE(over) << driver_.dump();
        const engine::Rect top = DrawnPixels(windowFrameOf(*over)).box();
        const DrawnPixels drawn(lower);
        if (drawn.count() == 0) {
            return;
        }
        const engine::Rect below = drawn.box();
        EXPECT_TRUE(below.minX() >= top.minX() - 1 && below.maxX() <= top.maxX() + 1 &&
                    below.minY() >= top.minY() - 1 && below.maxY() <= top.maxY() + 1)
            << lower.name() << " from " << below.minX() << "," << below.minY() << " to " << below.maxX() << ","
            << below.maxY() << " shows around " << upper << " from " << top.minX() << "," << top.minY() << " to "
            << top.maxX() << "," << top.maxY();
    }
};

TEST_P(WindowOverWindow, AQuestCoversTheListAndAReportTheMail) {
    atEveryShape([this](const Shape& shape) {
        const std::string suffix = "-" + sizeName(shape);
        driver_.tap("questButton");
        driver_.wait("QuestTable");
        driver_.tap("QuestTable/A Town Fit for a Lord");
        driver_.wait("QuestView");
        expectCovered("QuestTable", "QuestView", "quest-over-list" + suffix);
        closeWindows(2);

        driver_.tap("postButton");
        driver_.wait("PostView");
        settle();
        driver_.tap("AdvancedWindow/Battles");
        settle();
        const engine::Node* mail = driver_.find("AdvancedWindow/Battles");
        ASSERT_TRUE(mail) << driver_.dump();
        const engine::Node& mailFrame = windowFrameOf(*mail);
        driver_.tap("PostViewLetterCellFight/openFight");
        driver_.wait("ArmyResultAnimationView");
        settle();
        driver_.advance(0.5f);
        shot("report-over-mail" + suffix);
        expectFrameCovered(mailFrame, "ArmyResultAnimationView");
        // The report's frame fits its ground, though the mail under it grew on a tall screen: no bare bands of
        // parchment above and below.
        const engine::Node* ground = driver_.find("ArmyResultAnimationView/textureLayer");
        ASSERT_TRUE(ground) << driver_.dump();
        const engine::Node* border = named(*ground->parent(), "windowBorder");
        for (const engine::Node* up = ground->parent(); !border && up; up = up->parent()) {
            border = named(*up, "windowBorder");
        }
        ASSERT_TRUE(border) << driver_.dump();
        const engine::Rect board = DrawnPixels(*ground).box();
        const engine::Rect frame = DrawnPixels(*border).box();
        EXPECT_LE(frame.size.height, board.size.height * 1.1f)
            << "the frame from " << frame.minY() << " to " << frame.maxY() << " around the report's ground from "
            << board.minY() << " to " << board.maxY();
        closeWindows(1);
        // The mail shows again once the report has gone.
        EXPECT_TRUE(driver_.shows("AdvancedWindow/Battles"));
        closeWindows(1);
    });
}

TEST_P(WindowOverWindow, TheClanLevelsCoverTheClanWindow) {
    atEveryShape([this](const Shape& shape) {
        openClanWindow();
        driver_.tap("ClanSummary/buttonUpgrade");
        driver_.wait("ClanLevels");
        // The clan window's Leave button stood out at the right of the levels.
        expectCovered("ClanSummary", "ClanLevels", "levels-over-clan-" + sizeName(shape));
        closeWindows(2);
    });
}

TEST_P(WindowOverWindow, AHelpPageCoversTheSettings) {
    atEveryShape([this](const Shape& shape) {
        // Each of the panel's buttons holds a button of that name.
        driver_.tap("settingButton/settingButton");
        driver_.wait("SettingView");
        settle();
        driver_.tap("AdvancedWindow/Help");
        settle();
        driver_.tap("SettingView/Chests");
        driver_.wait("FaqGroup");
        expectCovered("SettingView", "FaqGroup", "help-page-over-settings-" + sizeName(shape));
        closeWindows(2);
    });
}

TEST_P(WindowOverWindow, ATroopsDescriptionCoversTheGarrison) {
    atEveryShape([this](const Shape& shape) {
        driver_.tap("defenceButton");
        driver_.wait("ArmyDefenceView");
        settle();
        // The troop's own (i), not that of a defence building under its column.
        driver_.tap("ArmyDefenceView/column20/layerFull/buttonInfo");
        driver_.wait("UnitInfoView");
        settle();
        if (driver_.shows("UnitInfoView/layerFastHelp/buttonHelpClose")) {
            driver_.tap("UnitInfoView/layerFastHelp/buttonHelpClose");
        }
        // The garrison's frame stood out above and below the troop's description.
        expectCovered("ArmyDefenceView", "UnitInfoView", "troop-over-garrison-" + sizeName(shape));
        closeWindows(2);
    });
}

TEST_P(WindowOverWindow, TheBattleHelpCoversTheAttackWindow) {
    atEveryShape([this](const Shape& shape) {
        mapWays::openCampAttack(game_);
        auto& window = driver_.wait<ArmyAttackView>("ArmyAttackView");
        settle();
        driver_.tap(*window.getAttackColumn(0));
        driver_.tap(*window.getTable()->getTableView()->cellAtIndex(0));
        driver_.advance(0.2f);
        driver_.tap("ArmyViewColumnCell2/buttonHelp");
        driver_.wait("BattleHelp");
        // The attack window's top stood out above the help.
        expectCovered("ArmyAttackView", "BattleHelp", "battle-help-over-attack-" + sizeName(shape));
        closeWindows(2);
    });
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowOverWindow, testing::Values(Shapes{{2224, 1668}, {1176, 664}, {2778, 1284}}),
                         shapesName);

/// A window opened from the mail or the shop, at the shapes at which the foot of the window under it showed below it.
class WindowOverTheMail : public WindowOverWindow {
protected:
    void openMailTab(const std::string& tab) {
        driver_.tap("postButton");
        driver_.wait("PostView");
        settle();
        driver_.tap("AdvancedWindow/" + tab);
        settle();
    }
};

TEST_P(WindowOverTheMail, ANewLetterAndTheGiftAndTheActivationOfACodeCoverIt) {
    atEveryShape([this](const Shape& shape) {
        openMailTab("Letters");
        driver_.tap("newLetterButton");
        driver_.wait("NewLetterView");
        // Its Letters, Write and Clear stood below the letter.
        expectCovered("PostView", "NewLetterView", "letter-over-mail-" + sizeName(shape));
        closeWindows(1);

        driver_.tap("AdvancedWindow/Gifts");
        settle();
        driver_.tap("PromoCodesCell/buttonGift");
        driver_.wait("PromoCodeGift");
        // The code's row stood beside the gift and the promo box below it.
        expectCovered("PostView", "PromoCodeGift", "gift-over-mail-" + sizeName(shape));
        closeWindows(1);

        driver_.tap("PromoCodesCell/buttonUse");
        settle();
        driver_.wait("PromoCodeOpened");
        expectCovered("PostView", "PromoCodeOpened", "opened-code-over-mail-" + sizeName(shape));
        driver_.tap("PromoCodeOpened/buttonOK");
        driver_.advance(0.5f);
        closeWindows(1);
    });
}

TEST_P(WindowOverTheMail, ABoughtCodeCoversTheShop) {
    atEveryShape([this](const Shape& shape) {
        driver_.tap("diamondButton");
        driver_.tap(driver_.wait("Gifts", 1).toWorld({10, 10}));
        settle();
        driver_.tap(*dynamic_cast<ShopItem&>(*driver_.wait("Welcome Gift", 1).parent()).getBuyButton());
        driver_.wait("ShopPromoCodeSuccessfullyPurchased");
        settle();
        expectCovered("ShopWindow", "ShopPromoCodeSuccessfullyPurchased", "bought-code-over-shop-" + sizeName(shape));
        closeWindows(2);
    });
}

TEST_P(WindowOverTheMail, ALetterToAMemberCoversTheClanWindow) {
    atEveryShape([this](const Shape& shape) {
        openClanWindow();
        // The row of a member in sight, at the foot of the list.
        const engine::Node* row = &driver_.wait("Ulfric", 1);
        while (row && !dynamic_cast<const ClanSummaryTableCell*>(row)) {
            row = row->parent();
        }
        ASSERT_NE(row, nullptr);
        for (const auto& part : row->children()) {
            if (part->name() == "editButton") {
                driver_.tap(*part);
            }
        }
        driver_.advance(0.3f);
        driver_.tap("Write");
        driver_.wait("NewLetterView");
        expectCovered("ClanSummary", "NewLetterView", "letter-over-clan-" + sizeName(shape));
        closeWindows(2);
    });
}

TEST_P(WindowOverTheMail, AnItemsWindowCoversTheBag) {
    atEveryShape([this](const Shape& shape) {
        driver_.tap("inventoryButton");
        driver_.wait("InventoryWindow");
        settle();
        InventoryItemCell* cell = bagCellOf(driver_.wait("InventoryWindow/tableLayer"), kWaystone);
        ASSERT_TRUE(cell) << driver_.dump();
        driver_.tap(*cell);
        driver_.wait("InventoryInfoWindow");
        // The bag's frame stood around the item's window as if it were the item window's own.
        expectCovered("InventoryWindow", "InventoryInfoWindow", "item-over-bag-" + sizeName(shape));
        closeWindows(2);
    });
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowOverTheMail, testing::Values(Shapes{{1176, 664}, {1024, 768}}), shapesName);

/// An alert over a window, at the shapes at which the settings' row showed under the data consent's question.
class AlertOverWindow : public WindowOverWindow {};

TEST_P(AlertOverWindow, TheDataConsentsQuestionCoversTheSettings) {
    atEveryShape([this](const Shape& shape) {
        driver_.tap("settingButton/settingButton");
        driver_.wait("SettingView");
        settle();
        driver_.tap("buttonTrack");
        driver_.wait("AlertBox");
        expectCovered("SettingView", "AlertBox", "consent-over-settings-" + sizeName(shape));
        closeWindows(2);
    });
}

INSTANTIATE_TEST_SUITE_P(Shapes, AlertOverWindow, testing::Values(Shapes{{1510, 668}, {1176, 664}, {2224, 1668}}),
                         shapesName);

constexpr char k2224x1668[] = "2224x1668";

/// The tablet at which players met windows under others standing out round them, its frames drawn by GL as the
/// desktop's game draws them.
class DrawnWindowOverAWiderOne : ScreenOf<k2224x1668>, public JourneyTest {
protected:
    DrawnWindowOverAWiderOne() : JourneyTest({}, testScreen::Drawing::Always) {
        // Or the news and the sale would open by themselves.
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        Settings::sharedInstance()->setSaleLastShowMs(kStartTimeMs);
    }

    /// With the lower window open, opens the upper one over it: what shows of the lower one round the upper one
    /// stands dimmed, as does the city round both.
    void expectDimmedRound(const char* lower, const char* upper, const std::function<void()>& openUpper,
                           const std::string& shotName) {
        settle();
        driver_.advance(0.5f);
        const std::optional<engine::Image> alone = drawnFrame();
        openUpper();
        driver_.wait(upper);
        settle();
        driver_.advance(0.5f);
        shot(shotName);
        const std::optional<engine::Image> under = drawnFrame();
        if (!alone) {
            GTEST_SKIP() << "no GL context to read the screen from";
        }
        const engine::Rect below = DrawnPixels(windowFrameOf(driver_.wait(lower))).box();
        const engine::Rect top = DrawnPixels(windowFrameOf(driver_.wait(upper))).box();
        const engine::Rect screen{{}, engine::Director::instance().visibleSize()};
        const std::optional<double> round = brightnessIn(*under, below, top);
        ASSERT_TRUE(round) << upper << " hides all of " << lower;
        EXPECT_LT(*round, *brightnessIn(*alone, below, top) * 0.45)
            << lower << " from " << below.minY() << " to " << below.maxY() << " shows undimmed round " << upper
            << " from " << top.minY() << " to " << top.maxY();
        EXPECT_LT(*brightnessIn(*under, screen, below), *brightnessIn(*alone, screen, below) * 0.45)
            << "the city round " << lower;
    }

    DrawnAsTheDesktop desktop_;
};

// The Waystone's window stands its own size over the bag, which stands well out round it; the bag's frame, tabs and
// tiles round it read as underneath only dimmed.
TEST_F(DrawnWindowOverAWiderOne, AnItemsWindowDimsTheBagThatStandsOutRoundIt) {
    enterCity();
    driver_.tap("inventoryButton");
    driver_.wait("InventoryWindow");
    expectDimmedRound(
        "InventoryWindow", "InventoryInfoWindow",
        [&] {
            InventoryItemCell* cell = bagCellOf(driver_.wait("InventoryWindow/tableLayer"), kWaystone);
            ASSERT_TRUE(cell) << driver_.dump();
            driver_.tap(*cell);
        },
        "item-dims-the-bag");
}

// The mail's foot, its promo box and Activate, stood out under the shorter refusal of a code.
TEST_F(DrawnWindowOverAWiderOne, AnAlertDimsTheMailThatStandsOutBelowIt) {
    enterCity();
    driver_.tap("postButton");
    driver_.wait("PostView");
    settle();
    driver_.tap("AdvancedWindow/Gifts");
    settle();
    driver_.tap("PromoCodesTable/layerInputActivate");
    driver_.type("WINTER-1");
    expectDimmedRound(
        "PostView", "AlertBox", [&] { driver_.tap("PromoCodesTable/buttonActivate"); }, "refusal-dims-the-mail");
    EXPECT_TRUE(driver_.shows("AlertBox/There is no such promo code. Check the letters and try again."))
        << driver_.dump();
}

}  // namespace
