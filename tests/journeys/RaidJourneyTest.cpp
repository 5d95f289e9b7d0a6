#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <unistd.h>

#include "army_command.pb.h"

#include "engine/render/Image.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "journeys/BagCells.h"
#include "journeys/EpicFinds.h"
#include "journeys/MapWays.h"
#include "journeys/Reports.h"
#include "logic/core/Formats.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/battle/ArmyResultColumn.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/mail/Letter.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/net/Router.h"
#include "logic/net/ServerMonitor.h"
#include "logic/platform/Settings.h"
#include "sandbox/Realm.h"
#include "sandbox/features/Armies.h"
#include "sandbox/features/Fights.h"
#include "sandbox/features/Lessons.h"
#include "sandbox/features/Mail.h"
#include "sandbox/features/Raids.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/army/attack/ArmyViewColumnCell2.h"
#include "screens/army/defence/ArmyDefenceView.h"
#include "screens/battle/ArmyResultAnimationView.h"
#include "screens/city/BuildingTypeIds.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/map/MapView.h"
#include "support/BuildingTaps.h"
#include "support/Census.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/ScreenSize.h"
#include "support/Stores.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/LayerPanZoom.h"

namespace {

constexpr int64_t kMirela = 106;  // who raids the player half an hour after the world first meets her
constexpr int64_t kGrimwald = 109;
/// The bag's Wild Portal.
constexpr int kWildPortal = 61;
/// The banner of Mirela's march on the city.
constexpr const char* kWarning = "Under attack! Mirela is marching on your city.";

/// A screen of the size named, set before the game's window is made.
struct ScreenOf : ScreenSize {
    explicit ScreenOf(const char* size) : ScreenSize(size) {}
};

/// The words of the alert on screen, and "(no alert)" without one.
std::string alertWords(const drive::Driver& driver) {
    const engine::Node* alert = driver.find("AlertBox");
    return alert ? textsOf(*alert) : "(no alert)";
}

/// What a lost raid's letter says was carried off, each amount as an alert shows it.
std::vector<std::string> amountsCarriedOff(const proto::FightEnd_ntfc_task& report) {
    std::vector<std::string> amounts;
    for (const cm::RobData& loot : report.loot()) {
        if (loot.stealvalue() > 0) {
            amounts.push_back(GraphicUtils::makeMoneyFormatString(loot.stealvalue()));
        }
    }
    return amounts;
}

/// The relative luminance of a colour as a reader's eye weighs it.
double luminance(engine::Rgba colour) {
    const auto linear = [](uint8_t channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

/// How far a red text stands out of what is drawn around its letters, as the ratio of the two luminances: the median
/// of the pixels in its box that are not of its red. None where nothing is drawn by GL.
std::optional<double> contrastOfRedText(const engine::Node& text) {
    if (!engine::Renderer::hasContext()) {
        return std::nullopt;
    }
    engine::Director& director = engine::Director::instance();
    director.render();
    const engine::Image frame = engine::Renderer::instance().readPixels(director.frameSize());
    const double perPoint = director.pixelsPerPoint();
    const engine::Rect box = text.worldBoundingBox();
    std::vector<double> ground;
    for (int y = static_cast<int>(box.minY() * perPoint); y < static_cast<int>(box.maxY() * perPoint); ++y) {
        for (int x = static_cast<int>(box.minX() * perPoint); x < static_cast<int>(box.maxX() * perPoint); ++x) {
            const engine::Rgba pixel = frame.at(x, frame.height - 1 - y);
            if (!(pixel.r > 200 && pixel.g < 70 && pixel.b < 70)) {
                ground.push_back(luminance(pixel));
            }
        }
    }
    if (ground.empty()) {
        return 0.0;
    }
    std::ranges::nth_element(ground, ground.begin() + static_cast<ptrdiff_t>(ground.size() / 2));
    const double red = luminance({255, 0, 0, 255});
    const double median = ground[ground.size() / 2];
    return (std::max(red, median) + 0.05) / (std::min(red, median) + 0.05);
}

/// How many of the pixels of a text's letters no picture of `ground` lies under.
int lettersOffGround(const engine::Node& text, const engine::Node& ground) {
    const DrawnPixels letters(text, {}, DrawnPixels::Of::Texts);
    const DrawnPixels under(ground, letters.box(), DrawnPixels::Of::Pictures);
    const engine::Rect box = letters.box();
    int off = 0;
    for (int y = static_cast<int>(box.minY()); y < static_cast<int>(box.maxY()); ++y) {
        for (int x = static_cast<int>(box.minX()); x < static_cast<int>(box.maxX()); ++x) {
            off += letters.at(x, y) && !under.at(x, y) ? 1 : 0;
        }
    }
    return off;
}

void emptyGarrison(sandbox::Realm& realm) {
    for (pb::army::Column& column : *realm.city().mutable_defencearmy()->mutable_columns()) {
        column.clear_unit();
    }
}

/// Answers the raid's question by manning the walls, and leaves the garrison window that it opens.
void manTheWallsAndLeave(drive::GameRun& game) {
    drive::Driver& driver = game.driver();
    driver.tap("AlertBox/Man the walls");
    game.settle();
    driver.wait("ArmyDefenceView");
    driver.back();
    game.settle();
}

/// A garrison of Aldric alone, a general of the player's, without troops.
void generalAlone(sandbox::Realm& realm) {
    constexpr int64_t kAldric = 1001;
    auto& aldric = *realm.player().add_generals();
    aldric.set_id(kAldric);
    aldric.set_level(3);
    emptyGarrison(realm);
    realm.city().mutable_defencearmy()->set_generalid(kAldric);
}

/// A garrison of one soldier, whom a raid kills.
void oneSoldier(sandbox::Realm& realm) {
    emptyGarrison(realm);
    pb::unit::Unit& soldier = *realm.city().mutable_defencearmy()->mutable_columns(0)->add_unit();
    soldier.set_unittypeid(4993);
    soldier.set_count(1);
    soldier.set_level(1);
    soldier.set_columnid(0);
}

/// A garrison that holds the raiders off, and leaves troops standing.
void strongGarrison(sandbox::Realm& realm) {
    oneSoldier(realm);
    realm.city().mutable_defencearmy()->mutable_columns(0)->mutable_unit(0)->set_count(5000);
}

/// A raid of the world's people as the player meets it: its warning, its letter and its replay.
class RaidJourney : public JourneyTest {
protected:
    RaidJourney() : RaidJourney(testScreen::Drawing::ForShots) {}
    explicit RaidJourney(testScreen::Drawing drawing) : JourneyTest({}, drawing) {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        server().with([](sandbox::Realm& realm) { sandbox::forgetLetters(realm); });
        enterCity();
        if (driver_.shows("NewsView")) {
            driver_.tap("NewsView/closeButton");
        }
        settle();
    }

    static GameNotificationCenter& notices() { return *Client::sharedInstance()->getGameNotificationCenter(); }

    static std::optional<proto::FightEnd_ntfc_task> raidReport() {
        for (const auto& [id, letter] : Client::sharedInstance()->getPostOffice()->getLetters()) {
            proto::FightEnd_ntfc_task report;
            if (letter->getLetterType() == go::BATTLE && report.ParseFromString(letter->getDATA()) &&
                report.attackerid() == kMirela) {
                return report;
            }
        }
        return std::nullopt;
    }

    /// Whether the letter of Mirela's raid counts as told.
    static bool raidTold() {
        for (const auto& [id, letter] : Client::sharedInstance()->getPostOffice()->getLetters()) {
            proto::FightEnd_ntfc_task report;
            if (letter->getLetterType() == go::BATTLE && report.ParseFromString(letter->getDATA()) &&
                report.attackerid() == kMirela) {
                return Settings::sharedInstance()->getRaidLettersTold().contains(id);
            }
        }
        return false;
    }

    /// Posts the letter of a raid of `raider` that landed `ago` ms before the server's now.
    void postRaidLetter(int64_t raider, int64_t ago, const std::string& ftId) {
        server().with([&](sandbox::Realm& realm) {
            const auto report = sandbox::pastRaid(realm, raider, realm.nowMs() - ago, ftId);
            ASSERT_TRUE(report);
            sandbox::postBattleReport(realm, *report);
        });
    }

    /// Steps the game until the banner of Mirela's march is on the screen.
    void awaitWarning() {
        driver_.waitUntil(
            [&] {
                step(1);
                return testing::Value(toasts(driver_), testing::Contains(kWarning));
            },
            2000);
    }

    /// Opens the bag and the card of its Wild Portal over it.
    void openPortalsCard() {
        driver_.tap("inventoryButton");
        InventoryItemCell* portal = bagCellOf(driver_.wait("InventoryWindow/tableLayer"), kWildPortal);
        ASSERT_TRUE(portal);
        driver_.tap(*portal);
        driver_.wait("InventoryInfoWindow");
        settle();
    }

    /// Meets Mirela's warning on the map, goes home by the map's city button, and reads the warning drawn in the city,
    /// as it stands there when it comes in the city.
    void expectTheWarningOnTheMapToBeToldInTheCity(const std::string& name) {
        driver_.tap("mapButton");
        driver_.wait("MapView");
        settle();
        awaitWarning();
        driver_.advance(0.5f);
        ASSERT_TRUE(driver_.shows(std::string("PopupMessagePanelView/") + kWarning)) << "on the map";
        driver_.tap("cityButton");
        driver_.wait("CityView");
        settle();
        driver_.advance(20);
        const engine::Node* panel = driver_.find("PopupMessagePanelView");
        ASSERT_TRUE(panel && driver_.shows(std::string("PopupMessagePanelView/") + kWarning))
            << "the raid is still on its way\n"
            << driver_.dump();
        std::vector<const engine::Node*> rows;
        for (const auto& row : panel->children()) {
            rows.push_back(row.get());
        }
        const DrawnPixels drawn(rows);
        const engine::Size screen = engine::Director::instance().windowSize();
        ASSERT_FALSE(drawn.empty()) << "the warning is drawn in the city";
        const engine::Rect box = drawn.box();
        EXPECT_TRUE(box.minX() >= 0 && box.minY() >= 0 && box.maxX() <= screen.width && box.maxY() <= screen.height);
        shot(name);
        // As in the city, it goes with the player's next touch once he has read it.
        const engine::Size visible = engine::Director::instance().visibleSize();
        driver_.drag({visible.width * 0.3f, visible.height * 0.3f}, {visible.width * 0.35f, visible.height * 0.35f});
        driver_.advance(10);
        EXPECT_FALSE(driver_.shows(std::string("PopupMessagePanelView/") + kWarning)) << driver_.dump();
    }

    /// Steps the game until Mirela's raid has landed.
    void awaitRaid() {
        driver_.waitUntil(
            [&] {
                step(10);
                return raidReport().has_value();
            },
            2000);
        settle();
        driver_.advance(0.5f);
    }

    /// Lets Mirela's raid land on the garrison window open with its running order, and checks that the window then
    /// shows what stands: the save's garrison in its columns, and the order to extend at no ore now.
    void expectTheGarrisonWindowToTakeTheRaidsLosses(const std::string& name) {
        auto& view = driver_.wait<ArmyDefenceView>("ArmyDefenceView");
        settle();
        ASSERT_TRUE(driver_.shows("ArmyDefenceView/actionButton/Extend")) << "the order runs";
        const auto saved = [&] {
            return server().with([](sandbox::Realm& realm) {
                std::vector<std::vector<std::pair<int64_t, int>>> troops;
                for (const pb::army::Column& column : realm.city().defencearmy().columns()) {
                    auto& standing = troops.emplace_back();
                    for (const pb::unit::Unit& unit : column.unit()) {
                        if (unit.count() > 0) {
                            standing.emplace_back(unit.unittypeid(), unit.count());
                        }
                    }
                }
                return troops;
            });
        };
        const auto before = saved();
        awaitRaid();
        ASSERT_EQ(raidReport()->status(), cm::WINNER);
        ASSERT_NE(saved(), before) << "the raid killed some of the garrison";
        driver_.advance(1);
        shot(name);
        std::vector<std::vector<std::pair<int64_t, int>>> shown;
        for (int index = 0; index < static_cast<int>(saved().size()); ++index) {
            const ArmyViewColumnCell2& column = *view.getDefenceColumn(index);
            auto& standing = shown.emplace_back();
            if (!column.isEmpty() && column.getCount() > 0) {
                standing.emplace_back(column.getUnitTypeID(), column.getCount());
            }
        }
        EXPECT_EQ(shown, saved()) << "the columns show what stands";
        EXPECT_TRUE(driver_.shows("ArmyDefenceView/actionButton/Extend")) << driver_.dump();
        EXPECT_EQ(driver_.wait<engine::Label>("ArmyDefenceView/priceHeader").text(), "Ore per day");
        EXPECT_EQ(driver_.wait<engine::Label>("ArmyDefenceView/labelHeadTimeRemaining").text(), "Ends in");
        EXPECT_EQ(view.getOreDue(), view.getGarrisonPrice()) << "an extension, not a changed order";
    }

    int lastRoundOf(const proto::FightEnd_ntfc_task& report) {
        const std::string ftId = std::to_string(report.task().id());
        return server().with([&](sandbox::Realm& realm) {
            const pb::fight::FightAnimationData* log = sandbox::foughtLog(realm, ftId);
            return log ? log->rounds_size() - 1 : 0;
        });
    }

    /// Plays the replay from its start to its end, and gives the round titles that it showed.
    std::set<std::string> playThrough(ArmyResultAnimationView& replay, int lastRound, const std::string& name) {
        driver_.tap("replayButton");
        std::set<std::string> titles;
        for (int frame = 0; frame < 400 && replay.currentRound() != lastRound; ++frame) {
            step(0.25f);
            titles.insert(roundTitle());
            if (frame == 12) {
                shot(name + "_round");
            }
        }
        return titles;
    }

    std::string roundTitle() {
        auto* label = dynamic_cast<engine::Label*>(driver_.find("ArmyResultAnimationView/roundsLabel"));
        return label ? label->text() : "";
    }

    /// What a replay leaves standing, by column.
    static std::map<std::string, int64_t> columnsShown(const ArmyResultAnimationView& replay) {
        std::map<std::string, int64_t> shown;
        for (const ArmyResultColumn& column : replay.columns()) {
            shown[column.getID()] = column.getCount();
        }
        return shown;
    }

    /// What the letter says is left of every column, named by the side that the letter's own side took.
    static std::map<std::string, int64_t> columnsTold(const proto::FightEnd_ntfc_task& report, const std::string& mine,
                                                      const std::string& theirs) {
        std::map<std::string, int64_t> told;
        for (const auto* units : {&report.mysidebefore(), &report.opositesidebefore()}) {
            for (const auto& unit : *units) {
                told[(units == &report.mysidebefore() ? mine : theirs) + std::to_string(unit.columnid())] = 0;
            }
        }
        for (const auto* units : {&report.mysideafter(), &report.opositesideafter()}) {
            for (const auto& unit : *units) {
                told[(units == &report.mysideafter() ? mine : theirs) + std::to_string(unit.columnid())] +=
                    unit.count();
            }
        }
        return told;
    }
};

}  // namespace

TEST_F(RaidJourney, ARaidIsAnnouncedLongBeforeItLandsAndItsReplayPlaysRoundByRoundToTheTroopsLeft) {
    for (int frame = 0; frame < 56; ++frame) {
        step(30);
    }
    driver_.waitUntil([] { return notices().exists(NT_UNDER_ATTACK); });
    const int64_t warnedAt = ProcessCenter::now();
    const GameNotification& notice = *notices().getNotification(NT_UNDER_ATTACK);
    EXPECT_GE(notice.actionTime - warnedAt, 100'000) << "time enough to see it coming";
    ASSERT_EQ(Client::sharedInstance()->getAttackNotifications().size(), 1u);
    EXPECT_EQ(Client::sharedInstance()->getAttackNotifications().begin()->second.userId, kMirela);
    EXPECT_EQ(Client::sharedInstance()->getAttackNotifications().begin()->second.fightTime, notice.actionTime);
    EXPECT_TRUE(driver_.shows("notificationButton/indicatorRed"));
    const int64_t valor = Client::sharedInstance()->getUser().strength();
    const int64_t souls = Client::sharedInstance()->getUser().spirits();
    shot("raid_warning");

    for (int frame = 0; frame < 5; ++frame) {
        step(30);
    }
    settle();
    const std::optional<proto::FightEnd_ntfc_task> report = raidReport();
    ASSERT_TRUE(report) << "the raid's letter";
    EXPECT_TRUE(Client::sharedInstance()->getAttackNotifications().empty()) << "the report ends the warning";
    EXPECT_FALSE(notices().exists(NT_UNDER_ATTACK));
    EXPECT_NE(report->deltadefenderstrength(), 0);
    EXPECT_EQ(Client::sharedInstance()->getUser().strength(), valor + report->deltadefenderstrength())
        << "the player's valor moves by the letter's figure";
    // The skull counts the souls gathered, which only a won fight brings: the letter's, the account's and the HUD's
    // figures are one.
    EXPECT_EQ(Client::sharedInstance()->getUser().spirits(), souls + report->defenderspirits());
    EXPECT_EQ(report->defenderspirits() > 0, report->status() == cm::WINNER);
    EXPECT_EQ(driver_.wait<engine::Label>("currentUserPanel/soulStatus/statusLabel").text(),
              std::to_string(Client::sharedInstance()->getUser().spirits()));

    const int lastRound = lastRoundOf(*report);
    EXPECT_GT(lastRound, 2) << "more than one round of blows";
    ArmyResultAnimationView* replay = ArmyResultAnimationView::loadWithUrl(*report);
    ASSERT_NE(replay, nullptr);
    step();
    const std::set<std::string> titles = playThrough(*replay, lastRound, "raid_replay");
    ASSERT_EQ(replay->currentRound(), lastRound) << "played to its end";
    EXPECT_THAT(titles, testing::IsSupersetOf({"Round 1", "Round 2"}));

    // What the replay leaves of each of the player's columns is what the letter says.
    std::map<std::string, int64_t> shown;
    for (const ArmyResultColumn& column : replay->columns()) {
        if (column.getID().starts_with("DEFENDER")) {
            shown[column.getID()] = column.getCount();
        }
    }
    std::map<std::string, int64_t> told;
    for (const auto& unit : report->mysidebefore()) {
        told["DEFENDER_" + std::to_string(unit.columnid())] = 0;
    }
    for (const auto& unit : report->mysideafter()) {
        told["DEFENDER_" + std::to_string(unit.columnid())] += unit.count();
    }
    EXPECT_EQ(shown, told);
    const bool held = report->status() == cm::WINNER;
    EXPECT_TRUE(driver_.shows(held ? "Victory" : "Defeat"));
    shot("raid_replay_end");
}

TEST_F(RaidJourney, ARaidOnItsWayIsToldOverAnOpenWindowAndStandsOnTheMapAsInTheCity) {
    EXPECT_FALSE(driver_.shows("notificationTroll")) << "nothing to tell yet";
    driver_.tap("postButton");
    driver_.wait("PostView");
    settle();
    for (int frame = 0; frame < 50; ++frame) {
        step(30);
    }
    driver_.waitUntil([&] {
        step(1);
        return notices().exists(NT_UNDER_ATTACK);
    });
    settle();
    EXPECT_TRUE(driver_.shows("PostView")) << "the mail stays open";
    EXPECT_TRUE(driver_.shows("PopupMessagePanelView/Under attack! Mirela is marching on your city."))
        << "told over the mail, with who comes\n"
        << driver_.dump();
    shot("raid_warning_over_a_window");
    EXPECT_TRUE(driver_.shows("notificationTroll/spriteAlarm"));

    driver_.back();
    driver_.advance(0.5f);
    driver_.tap("mapButton");
    driver_.wait("MapView");
    settle();
    EXPECT_TRUE(driver_.shows("notificationTroll")) << "the map's bar has no bell";
    shot("raid_warning_on_the_map");

    // Once the raid has landed, the character goes back in.
    driver_.waitUntil(
        [&] {
            step(5);
            return !notices().exists(NT_UNDER_ATTACK);
        },
        900);
    step();
    EXPECT_FALSE(driver_.shows("notificationTroll"));
}

namespace {

/// A raid on its way met on the map of a low, wide phone.
class RaidWarningOnALowPhone : private ScreenOf, public RaidJourney {
protected:
    RaidWarningOnALowPhone() : ScreenOf("1510x668") {}
};

}  // namespace

TEST_F(RaidWarningOnALowPhone, ARaidOnItsWayNamesTheRaiderOnTheMapAndLeavesTheCompassArrowsInSight) {
    driver_.tap("mapButton");
    driver_.wait("MapView");
    settle();
    awaitWarning();
    driver_.advance(0.5f);
    const engine::Node* banner = driver_.find("PopupMessagePanelView");
    ASSERT_TRUE(banner);
    for (const char* arrow : {"buttonButtom", "buttonTop", "buttonLeft", "buttonRight"}) {
        const engine::Node* button = driver_.find(std::string("MapView/") + arrow);
        ASSERT_TRUE(button) << arrow;
        const DrawnPixels drawn(*button);
        EXPECT_FALSE(DrawnPixels(*banner, drawn.box()).meets(drawn)) << "the banner lies over " << arrow;
    }
    shot("raid_warning_on_a_low_map");
}

namespace {

/// A raid's warning met on the map of a low phone, whose bar leaves a window the height of the screen.
class RaidWarningOnALowMap : private ScreenOf, public RaidJourney {
protected:
    RaidWarningOnALowMap() : ScreenOf("1280x600") {}
};

/// The windows of those names that are open on the screen.
std::vector<const engine::Node*> openWindows(const drive::Driver& driver, std::initializer_list<const char*> names) {
    std::vector<const engine::Node*> open;
    for (const char* name : names) {
        if (const engine::Node* window = driver.find(name)) {
            open.push_back(window);
        }
    }
    return open;
}

/// Over a second and a half, frame by frame, the banner that says `words` lies wholly on the screen, clear of the
/// player's plate and the counters, and meets nothing that the windows of those names draw, the last one named on top:
/// it is the city's news, not an answer of theirs. Only where no room is left off them does it lie wholly on the top
/// one, clear of its words and on one of its grounds, across the edge of none of its panels, and for a window that a
/// titled frame holds, within the border of that frame.
void expectNewsOffTheWindows(drive::Driver& driver, const std::string& words,
                             std::initializer_list<const char*> windows,
                             const std::function<void(const std::string&)>& shot) {
    const engine::Size screen = engine::Director::instance().windowSize();
    const std::string topName = *std::prev(windows.end());
    int read = 0;
    for (int frame = 0; frame < 45; ++frame) {
        driver.advance(1.f / 30);
        const engine::Node* panel = driver.find("PopupMessagePanelView");
        const std::vector<const engine::Node*> open = openWindows(driver, windows);
        ASSERT_EQ(open.size(), windows.size()) << "the windows stay open\n" << driver.dump();
        if (!panel || !driver.shows("PopupMessagePanelView/" + words)) {
            continue;
        }
        if (++read == 10) {
            shot("news_beside_a_window");
        }
        std::vector<const engine::Node*> rows;
        for (const auto& row : panel->children()) {
            rows.push_back(row.get());
        }
        const DrawnPixels news(rows);
        const engine::Rect box = news.box();
        const std::string where = "the banner at " + std::to_string(box.minX()) + "," + std::to_string(box.minY()) +
                                  " " + std::to_string(box.size.width) + "x" + std::to_string(box.size.height);
        ASSERT_TRUE(box.minX() >= 0 && box.minY() >= 0 && box.maxX() <= screen.width && box.maxY() <= screen.height)
            << where << " runs off the screen";
        ASSERT_THAT(coveredParts(*panel, driver, kPlate), testing::IsEmpty()) << where;
        ASSERT_THAT(coveredParts(*panel, driver, kCounters), testing::IsEmpty()) << where;
        if (std::ranges::none_of(open,
                                 [&](const engine::Node* window) { return news.meets(DrawnPixels(*window, box)); })) {
            continue;
        }
        const engine::Node& top = *open.back();
        const engine::Rect shown = DrawnPixels(top).box();
        ASSERT_TRUE(box.minX() >= shown.minX() - 1 && box.maxX() <= shown.maxX() + 1 &&
                    box.minY() >= shown.minY() - 1 && box.maxY() <= shown.maxY() + 1)
            << where << " lies across the edge of " << topName;
        ASSERT_FALSE(news.meets(DrawnPixels(top, box, DrawnPixels::Of::Texts)))
            << where << " lies on the words of " << topName << "\n"
            << driver.dump();
        std::vector<engine::Rect> panels;
        panelsUnder(top, {{}, screen}, panels);
        for (const engine::Rect& ground : panels) {
            ASSERT_FALSE(across(box, ground))
                << where << " lies across the edge of a panel of " << topName << " at " << ground.minX() << ","
                << ground.minY() << " " << ground.size.width << "x" << ground.size.height << "\n"
                << driver.dump();
        }
        const auto* border = dynamic_cast<const engine::NineSlice*>(driver.find(topName + "/titledBorder"));
        if (!border) {
            continue;
        }
        const engine::Rect framed = border->worldBoundingBox();
        const float across = framed.size.width / border->contentSize().width;
        const float up = framed.size.height / border->contentSize().height;
        const engine::NineSlice::Insets insets = border->insets();
        ASSERT_TRUE(box.minX() >= framed.minX() + insets.left * across &&
                    box.maxX() <= framed.maxX() - insets.right * across &&
                    box.minY() >= framed.minY() + insets.bottom * up && box.maxY() <= framed.maxY() - insets.top * up)
            << where << " lies on the frame of " << topName << ", " << framed.minX() << "," << framed.minY() << " "
            << framed.size.width << "x" << framed.size.height;
        // Letters that read may leave no room but a well of the card, one of its grounds, clear of its words.
        ASSERT_FALSE(news.meets(DrawnPixels({&top}, box, DrawnPixels::Of::Texts, border)))
            << where << " lies on the words of " << topName << "\n"
            << driver.dump();
    }
    EXPECT_GT(read, 0) << "the banner never shows\n" << driver.dump();
}

}  // namespace

TEST_F(RaidWarningOnALowMap, ARaidsWarningOverTheBagsCardStandsOffTheWindowsAsTheCitysNews) {
    driver_.tap("mapButton");
    driver_.wait("MapView");
    settle();
    ASSERT_NO_FATAL_FAILURE(openPortalsCard());
    awaitWarning();
    expectNewsOffTheWindows(driver_, kWarning, {"InventoryWindow", "InventoryInfoWindow"},
                            [this](const std::string& name) { shot(name + "_on_the_map"); });
}

namespace {

/// The bag's card on the map of a low phone, drawn as the desktop draws it.
class DrawnRaidWarningOnALowMap : private ScreenOf, public RaidJourney {
protected:
    DrawnRaidWarningOnALowMap() : ScreenOf("1280x600"), RaidJourney(testScreen::Drawing::Always) {}
};

/// The median luminance of what is drawn in `box` of the frame.
double medianLuminance(const engine::Image& frame, double perPoint, const engine::Rect& box) {
    std::vector<double> drawn;
    for (int y = static_cast<int>(box.minY() * perPoint); y < static_cast<int>(box.maxY() * perPoint); ++y) {
        for (int x = static_cast<int>(box.minX() * perPoint); x < static_cast<int>(box.maxX() * perPoint); ++x) {
            if (x >= 0 && y >= 0 && x < frame.width && y < frame.height) {
                drawn.push_back(luminance(frame.at(x, frame.height - 1 - y)));
            }
        }
    }
    if (drawn.empty()) {
        return 0;
    }
    std::ranges::nth_element(drawn, drawn.begin() + static_cast<ptrdiff_t>(drawn.size() / 2));
    return drawn[drawn.size() / 2];
}

}  // namespace

TEST_F(DrawnRaidWarningOnALowMap, TheWarningsBandOverTheDimmedMapStandsOutOfIt) {
    driver_.tap("mapButton");
    driver_.wait("MapView");
    settle();
    ASSERT_NO_FATAL_FAILURE(openPortalsCard());
    awaitWarning();
    driver_.advance(0.5f);
    const engine::Node* panel = driver_.find("PopupMessagePanelView");
    ASSERT_TRUE(panel && driver_.shows(std::string("PopupMessagePanelView/") + kWarning)) << driver_.dump();
    std::vector<const engine::Node*> rows;
    for (const auto& row : panel->children()) {
        rows.push_back(row.get());
    }
    const engine::Rect band = DrawnPixels(rows).box();
    const engine::Rect window = DrawnPixels(*driver_.find("InventoryInfoWindow")).box();
    const engine::Rect common = band.intersection(window);
    ASSERT_FALSE(common.size.width > 1 && common.size.height > 1) << "the warning keeps off the card";
    engine::Director& director = engine::Director::instance();
    director.render();
    const engine::Image frame = engine::Renderer::instance().readPixels(director.frameSize());
    const double perPoint = director.pixelsPerPoint();
    // The band's middle, its letters a few of its pixels, against the dimmed map right above it.
    const double onBand = medianLuminance(frame, perPoint, band);
    const double above = medianLuminance(frame, perPoint, {{band.minX(), band.maxY() + 2}, {band.size.width, 4}});
    EXPECT_GE((std::max(onBand, above) + 0.05) / (std::min(onBand, above) + 0.05), 1.5)
        << "the band at " << band.minX() << "," << band.minY() << " " << band.size.width << "x" << band.size.height
        << " is lost on the dim: " << onBand << " against " << above;
    shot("raid_warning_band_over_the_dim");
}

namespace {

/// A raid met on a small phone, in the city.
class RaidOnASmallPhone : private ScreenOf, public RaidJourney {
protected:
    RaidOnASmallPhone() : ScreenOf("1176x664") {}
};

/// A raid met on a wide phone, on the map.
class RaidOnAWidePhone : private ScreenOf, public RaidJourney {
protected:
    RaidOnAWidePhone() : ScreenOf("1640x720") {}
};

/// A raid met on a tall phone, in the city.
class RaidOnATallPhone : private ScreenOf, public RaidJourney {
protected:
    RaidOnATallPhone() : ScreenOf("2778x1284") {}
};

}  // namespace

TEST_F(RaidOnASmallPhone, ARaidsWarningOverTheBagsCardStandsOffTheWindowsAsTheCitysNews) {
    ASSERT_NO_FATAL_FAILURE(openPortalsCard());
    awaitWarning();
    expectNewsOffTheWindows(driver_, kWarning, {"InventoryWindow", "InventoryInfoWindow"},
                            [this](const std::string& name) { shot(name + "_in_the_city"); });
}

TEST_F(RaidOnASmallPhone, ARaidHeldOffWhileTheGarrisonIsOpenIsToldWhollyOffItOrOnIt) {
    driver_.tap("defenceButton");
    driver_.wait("ArmyDefenceView");
    settle();
    awaitRaid();
    ASSERT_EQ(raidReport()->status(), cm::WINNER);
    expectNewsOffTheWindows(driver_, "Your garrison held off Mirela.", {"ArmyDefenceView"},
                            [this](const std::string& name) { shot(name + "_held_off"); });
}

TEST_F(RaidOnASmallPhone, AGarrisonWindowOpenThroughARaidHeldOffShowsTheTroopsLeftAndExtendsTheOrder) {
    driver_.tap("defenceButton");
    expectTheGarrisonWindowToTakeTheRaidsLosses("garrison_after_raid_in_the_city");
}

// A chosen column's slider would put back the count that the fight cut.
TEST_F(RaidOnASmallPhone, AGarrisonWindowWithAColumnChosenThroughARaidHeldOffShowsTheTroopsLeft) {
    driver_.tap("defenceButton");
    driver_.wait("ArmyDefenceView");
    settle();
    driver_.tap("column21/buttonSelect");
    driver_.advance(0.2f);
    ASSERT_TRUE(driver_.shows("countSlider")) << driver_.dump();
    expectTheGarrisonWindowToTakeTheRaidsLosses("garrison_after_raid_with_a_column_chosen");
}

// On the map the garrison opens from the portal's refusal while the raid comes, as a player meets it there.
TEST_F(RaidOnAWidePhone, AGarrisonWindowOpenOnTheMapThroughARaidHeldOffShowsTheTroopsLeftAndExtendsTheOrder) {
    driver_.tap("mapButton");
    driver_.wait("MapView");
    settle();
    ASSERT_NO_FATAL_FAILURE(openPortalsCard());
    awaitWarning();
    driver_.tap(*driver_.wait("InventoryInfoWindow/buttonLayer").children().at(0));
    driver_.wait("DialogWindow");
    driver_.tap("DialogWindow/buttonLayer/LabelButton");
    settle();
    ASSERT_TRUE(
        driver_.shows("AlertBox/An enemy army is on its way to your city, and the city cannot move before "
                      "the fight. Stay and defend it?"))
        << driver_.dump();
    driver_.tap("AlertBox/Yes");
    settle();
    ASSERT_TRUE(MapView::current());
    expectTheGarrisonWindowToTakeTheRaidsLosses("garrison_after_raid_on_the_map");
}

TEST_F(RaidOnASmallPhone, ARaidThatEmptiesTheGarrisonIsToldAsItLandsAndAsksToManTheWalls) {
    server().with(oneSoldier);
    awaitRaid();
    const proto::FightEnd_ntfc_task report = *raidReport();
    ASSERT_EQ(report.status(), cm::LOOSER);
    // The question stays until it is answered, and tells the raid that it follows: who came, that he won, and what
    // he carried off.
    ASSERT_TRUE(driver_.shows("AlertBox/Man the walls"));
    const std::string words = alertWords(driver_);
    EXPECT_THAT(words, testing::HasSubstr("Mirela raided your city and carried off"));
    EXPECT_THAT(words, testing::HasSubstr("The raid has left your garrison without troops."));
    ASSERT_FALSE(amountsCarriedOff(report).empty()) << "the stores hold something to carry off";
    for (const std::string& amount : amountsCarriedOff(report)) {
        EXPECT_THAT(words, testing::HasSubstr(amount));
    }
    shot("raid_landed_in_the_city");

    driver_.tap("AlertBox/Man the walls");
    settle();
    driver_.advance(0.5f);
    EXPECT_TRUE(CityView::current()->isInState(CityStateId::ArmyDefence));
    EXPECT_TRUE(driver_.shows("ArmyDefenceView"));
}

TEST_F(RaidOnASmallPhone, ARaidOnAGeneralStandingAloneSaysThatTheGarrisonHadNoTroopsToLose) {
    server().with(generalAlone);
    awaitRaid();
    ASSERT_EQ(raidReport()->status(), cm::LOOSER);
    ASSERT_TRUE(driver_.shows("AlertBox/Man the walls"));
    const std::string words = alertWords(driver_);
    EXPECT_THAT(words, testing::HasSubstr("Mirela raided your city and carried off"));
    EXPECT_THAT(words, testing::HasSubstr("Your garrison had no troops to meet the raid."));
    EXPECT_THAT(words, testing::Not(testing::HasSubstr("without troops"))) << "it had none to lose";
    shot("raid_on_a_general_alone");
}

TEST_F(RaidOnASmallPhone, TheRaidersNameOnTheReportOfAHeldOffRaidStandsOutOfItsPlate) {
    awaitRaid();
    ASSERT_EQ(raidReport()->status(), cm::WINNER);
    openNewestReport(game_);
    driver_.advance(1);
    auto& name = driver_.wait<engine::Label>("ArmyResultAnimationView/attackerUserInfo/labelNick");
    EXPECT_EQ(name.text(), "Mirela");
    EXPECT_EQ(name.color(), (engine::Color{255, 0, 0})) << "the other side's colour";
    // The red stands on a dark well, not on the panel's wood, which is nearly as dark as the red.
    const engine::Node* well = driver_.find("ArmyResultAnimationView/attackerUserInfo/nickWell");
    ASSERT_TRUE(well && well->isVisible());
    EXPECT_EQ(lettersOffGround(name, *well), 0);
    const engine::Node* ownWell = driver_.find("ArmyResultAnimationView/defenderUserInfo/nickWell");
    EXPECT_FALSE(ownWell && ownWell->isVisible()) << "the player's own green reads on the wood";
    // As GL draws it, where it draws: pure red stands out of black by 5.25 to 1 at best, and 3 to 1 is what large
    // letters want.
    if (const std::optional<double> contrast = contrastOfRedText(name)) {
        EXPECT_GE(*contrast, 3.0) << "readable on its plate";
    }
    shot("raid_report_raider_plate");
}

TEST_F(RaidOnAWidePhone, ARaidThatEmptiesTheGarrisonOnTheMapTellsWhoCameAndWhatHeCarriedOff) {
    server().with(emptyGarrison);
    driver_.tap("mapButton");
    driver_.wait("MapView");
    settle();
    awaitRaid();
    const proto::FightEnd_ntfc_task report = *raidReport();
    ASSERT_EQ(report.status(), cm::LOOSER);
    ASSERT_TRUE(MapView::current());
    ASSERT_TRUE(driver_.shows("AlertBox/Man the walls"));
    const std::string words = alertWords(driver_);
    EXPECT_THAT(words, testing::HasSubstr("Mirela raided your city and carried off"));
    for (const std::string& amount : amountsCarriedOff(report)) {
        EXPECT_THAT(words, testing::HasSubstr(amount));
    }
    shot("raid_landed_on_the_map");
}

TEST_F(RaidOnAWidePhone, ARaidsWarningMetOnTheMapIsToldInTheCityThatThePlayerComesTo) {
    expectTheWarningOnTheMapToBeToldInTheCity("raid_warning_carried_home_wide");
}

TEST_F(RaidOnASmallPhone, ARaidsWarningMetOnTheMapIsToldInTheCityThatThePlayerComesTo) {
    expectTheWarningOnTheMapToBeToldInTheCity("raid_warning_carried_home_small");
}

TEST_F(RaidOnAWidePhone, TheReplayOfARaidOnAnEmptyGarrisonSaysThatNoBlowWasStruck) {
    server().with(emptyGarrison);
    awaitRaid();
    ASSERT_EQ(raidReport()->status(), cm::LOOSER);
    manTheWallsAndLeave(game_);
    openNewestReport(game_);
    driver_.advance(1);
    driver_.tap("replayButton");
    // The line-up is all that the log holds, and it is played within a second: the press says why no fight plays.
    driver_.advance(0.5f);
    EXPECT_THAT(toasts(driver_), testing::Contains("Nobody stood in defence: the attackers walked in without a blow."));
    shot("raid_on_an_empty_garrison_replay");
}

TEST_F(RaidOnATallPhone, ARaidHeldOffInTheCityIsToldOnScreen) {
    const int64_t valor = Client::sharedInstance()->getUser().strength();
    awaitRaid();
    ASSERT_EQ(raidReport()->status(), cm::WINNER);
    EXPECT_NE(Client::sharedInstance()->getUser().strength(), valor) << "the valor moves";
    EXPECT_THAT(toasts(driver_), testing::Contains("Your garrison held off Mirela."));
    EXPECT_FALSE(driver_.shows("AlertBox")) << "the garrison stands, and the raid was seen as it landed";
    shot("raid_held_off_in_the_city");
}

TEST_F(RaidOnATallPhone, ARaidHeldOffWhileTheArmyCentreIsOpenWaitsForThePlayerAndGoesOnlyAfterHisTouch) {
    driver_.tap("armyButton");
    driver_.wait("ArmyInfoWindow");
    settle();
    awaitRaid();
    ASSERT_EQ(raidReport()->status(), cm::WINNER);
    // The player looked away as it landed: what changed his valor and souls is still said when he looks again.
    driver_.advance(30);
    EXPECT_THAT(toasts(driver_), testing::Contains("Your garrison held off Mirela."));
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow"));
    EXPECT_FALSE(raidTold()) << "not told yet";
    shot("raid_held_off_waits");

    // Once he is at the screen, it has its time and goes.
    driver_.tap("ArmyInfoWindow/closeButton");
    driver_.advance(1);
    EXPECT_THAT(toasts(driver_), testing::Contains("Your garrison held off Mirela."));
    driver_.advance(8);
    EXPECT_THAT(toasts(driver_), testing::Not(testing::Contains("Your garrison held off Mirela.")));
    EXPECT_TRUE(raidTold());
}

// Another player's find, shown as a banner that takes no touch, held the raid's news as an open window would, so that
// it stood unread for as long as the banner did.
TEST_F(RaidOnATallPhone, ARaidHeldOffHasItsTimeAfterTheTouchWhileAnotherPlayersFindIsShown) {
    server().with(raiseHallForEpicFinds);
    reopenAt({2778, 1284});
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    awaitRaid();
    ASSERT_EQ(raidReport()->status(), cm::WINNER);
    ASSERT_THAT(toasts(driver_), testing::Contains("Your garrison held off Mirela."));

    server().with([](sandbox::Realm& realm) { realm.pushUpdate(epicFindOf(101, "Brannoch")); });
    driver_.wait("EpicDropNotificationView");
    ASSERT_FALSE(raidTold());

    // The player pans the city: he is at the screen, and the find over it asks nothing of him.
    const engine::Size screen = engine::Director::instance().visibleSize();
    driver_.drag({screen.width * 0.3f, screen.height * 0.3f}, {screen.width * 0.35f, screen.height * 0.35f});
    driver_.advance(4);
    ASSERT_TRUE(driver_.shows("EpicDropNotificationView")) << "the find still shows";
    EXPECT_TRUE(raidTold()) << "the news had its time";
}

TEST_F(RaidOnASmallPhone, ARaidHeldOffWhoseBannerTheGameClosedOnIsToldAtTheNextStart) {
    awaitRaid();
    ASSERT_EQ(raidReport()->status(), cm::WINNER);
    ASSERT_THAT(toasts(driver_), testing::Contains("Your garrison held off Mirela."));
    // The game goes down before the player has looked.
    reopenAt({1176, 664});
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    driver_.advance(2);
    ASSERT_TRUE(driver_.shows("AlertBox"));
    EXPECT_THAT(alertWords(driver_), testing::HasSubstr("Your garrison held off Mirela."));
    shot("raid_held_off_told_again");
    // Its one line leaves no bare half of the board under it: the OK stands under the words.
    engine::Node& alert = *driver_.find("AlertBox");
    const engine::Rect words = DrawnPixels(*findNamed<engine::Node>(alert, "messageLayerBackground")).box();
    const engine::Rect ok = DrawnPixels(*findNamed<engine::Node>(alert, "buttonNode")).box();
    const engine::Rect board = DrawnPixels(*findNamed<engine::Node>(alert, "frameSprite")).box();
    EXPECT_LT(words.minY() - ok.maxY(), 0.25f * board.size.height)
        << "bare board from " << ok.maxY() << " to " << words.minY() << " on a board " << board.size.height << " high";
    driver_.tap("AlertBox/OK");
    settle();
    EXPECT_FALSE(driver_.shows("AlertBox"));
}

TEST_F(RaidOnASmallPhone, TheTouchThatTakesAHeldOffRaidsBannerAwayOpensNothingUnderIt) {
    awaitRaid();
    ASSERT_EQ(raidReport()->status(), cm::WINNER);
    ASSERT_THAT(toasts(driver_), testing::Contains("Your garrison held off Mirela."));
    std::vector<const engine::Node*> rows;
    for (const auto& row : driver_.wait("PopupMessagePanelView").children()) {
        rows.push_back(row.get());
    }
    const DrawnPixels banner(rows);
    // The clan house's roof brought under the banner, as near its middle as the city's edges let it come.
    const CityBuildingView& house =
        *Client::sharedInstance()->getCurCity()->getBuildingByTypeID(buildingType::kClanHouse)->getBuildingView();
    LayerPanZoom& city = *CityView::current()->getZoomedLayer();
    city.fastLookTo(house.position());
    driver_.advance(0.2f);
    const engine::Point centre = house.parent()->toWorld(house.position());
    city.fastLookTo(house.parent()->toLocal(centre - (banner.box().center() - building_taps::roofOf(house))));
    driver_.advance(0.2f);
    const engine::Point roof = building_taps::roofOf(house);
    ASSERT_TRUE(building_taps::drawn(*house.getAnimationLayer()->getMainImage(), roof));
    ASSERT_TRUE(DrawnPixels(rows).reaches(roof)) << "the banner is not over the house";
    shot("raid_held_off_over_the_clan_house");

    driver_.tap(roof);
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("BuildingContextMenu")) << "the touch that took the banner away opened a menu";
    driver_.advance(4);
    EXPECT_THAT(toasts(driver_), testing::Not(testing::Contains("Your garrison held off Mirela.")));
    EXPECT_TRUE(raidTold());

    driver_.tap(roof);
    driver_.advance(0.5f);
    EXPECT_TRUE(driver_.shows("BuildingContextMenu")) << "a tap on the house with no banner over it opens its menu";
}

TEST_F(RaidOnASmallPhone, ARaidOnItsWayIsToldOnceAgainAfterALostConnectionAndItsUntouchedWarningGoesWhenItLands) {
    awaitWarning();
    // The connection drops while she is on her way, and the game logs in again.
    Router::sharedInstance()->getServerMonitor()->reloginHard(ServerMonitor::FILE_WRITE_FAILED, "");
    driver_.wait("LoadingScene");
    awaitCity();
    settle();
    driver_.advance(0.5f);
    ASSERT_TRUE(notices().exists(NT_UNDER_ATTACK)) << "still on her way";
    EXPECT_THAT(toasts(driver_), testing::Contains(kWarning)) << "told at the login as when she set out";
    EXPECT_EQ(std::ranges::count(toasts(driver_), kWarning), 1);
    shot("raid_warning_after_a_relogin");

    // Nobody touches the screen until she strikes: the warning goes with the march that it told of.
    awaitRaid();
    EXPECT_THAT(toasts(driver_), testing::Not(testing::Contains(kWarning)));
    EXPECT_THAT(toasts(driver_), testing::Contains("Your garrison held off Mirela."));
}

TEST_F(RaidOnASmallPhone, AWarningOfARaidThatLandedWhileTheConnectionWasLostIsNotToldAfterTheLogin) {
    awaitWarning();
    // The game hears nothing more while she marches and strikes, and then logs in again.
    server().hold();
    server().advance(std::chrono::minutes(30));
    server().with([](sandbox::Realm& realm) { ASSERT_FALSE(sandbox::isUnderAttack(realm)); });
    server().drop();
    server().resume();
    dropAndAwaitCity();
    settle();
    driver_.advance(0.5f);
    EXPECT_FALSE(notices().exists(NT_UNDER_ATTACK));
    EXPECT_THAT(toasts(driver_), testing::Not(testing::Contains(kWarning))) << "she has struck already";
    shot("raid_warning_after_a_relogin_past_the_raid");
}

TEST_F(RaidOnASmallPhone, TwoRaidsSeenLandingWhoseLettersComeOutOfTheirOrderAreEachToldOnce) {
    driver_.advance(60);
    // Grimwald landed first, but his letter comes after Mirela's.
    postRaidLetter(kMirela, 5'000, "90011");
    driver_.advance(2);
    settle();
    ASSERT_THAT(toasts(driver_), testing::Contains("Your garrison held off Mirela."));
    postRaidLetter(kGrimwald, 15'000, "90012");
    driver_.advance(2);
    settle();
    const auto grimwaldTold = [&] {
        const std::string words = alertWords(driver_) + testing::PrintToString(toasts(driver_));
        return words.find("held off Grimwald") != std::string::npos ||
               words.find("Grimwald raided your city") != std::string::npos;
    };
    EXPECT_TRUE(grimwaldTold()) << "the raid whose letter came late is told too\n" << driver_.dump();
    shot("raids_told_out_of_order");

    // Once read, neither is told again, in this game or the next.
    if (driver_.shows("AlertBox/OK")) {
        driver_.tap("AlertBox/OK");
    } else if (driver_.shows("AlertBox/Man the walls")) {
        driver_.tap("AlertBox/closeButton");
    }
    driver_.drag({400, 400}, {430, 400});
    driver_.advance(10);
    settle();
    EXPECT_THAT(toasts(driver_), testing::Not(testing::Contains("Your garrison held off Mirela.")));
    EXPECT_FALSE(grimwaldTold());
    reopenAt({1176, 664});
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    driver_.advance(2);
    EXPECT_FALSE(driver_.shows("AlertBox")) << "told once\n" << alertWords(driver_);
    EXPECT_THAT(toasts(driver_), testing::Not(testing::Contains("Your garrison held off Mirela.")));
}

TEST_F(RaidOnASmallPhone, ARaidWhoseBannerHadItsTimeIsNotToldAgainForAnotherWhoseBannerTheGameClosedOn) {
    awaitRaid();
    ASSERT_EQ(raidReport()->status(), cm::WINNER);
    ASSERT_THAT(toasts(driver_), testing::Contains("Your garrison held off Mirela."));
    // The player pans the city, and Mirela's banner has its time; meanwhile Grimwald lands too, and is held off.
    driver_.drag({400, 400}, {430, 400});
    driver_.advance(0.5f);
    server().with(strongGarrison);
    postRaidLetter(kGrimwald, 0, "90051");
    driver_.advance(2);
    settle();
    const auto grimwaldIn = [](const std::string& words) {
        return words.find("held off Grimwald") != std::string::npos ||
               words.find("Grimwald raided your city") != std::string::npos;
    };
    ASSERT_TRUE(grimwaldIn(testing::PrintToString(toasts(driver_)))) << driver_.dump();
    driver_.advance(10);
    ASSERT_THAT(toasts(driver_), testing::Not(testing::Contains("Your garrison held off Mirela.")));
    ASSERT_TRUE(grimwaldIn(testing::PrintToString(toasts(driver_)))) << "his waits for the next touch";
    EXPECT_TRUE(raidTold()) << "Mirela's banner has had its time";

    // The game goes down before the player has touched the screen again: Grimwald is told at the next start, alone.
    reopenAt({1176, 664});
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    driver_.advance(2);
    ASSERT_TRUE(driver_.shows("AlertBox")) << driver_.dump();
    EXPECT_TRUE(grimwaldIn(alertWords(driver_))) << alertWords(driver_);
    EXPECT_THAT(alertWords(driver_), testing::Not(testing::HasSubstr("Mirela"))) << "told twice";
    shot("raid_told_again_alone");
}

TEST_F(RaidJourney, ARaidHeldOffIsToldOnTheMap) {
    driver_.tap("mapButton");
    driver_.wait("MapView");
    settle();
    awaitRaid();
    ASSERT_EQ(raidReport()->status(), cm::WINNER);
    ASSERT_TRUE(MapView::current());
    EXPECT_THAT(toasts(driver_), testing::Contains("Your garrison held off Mirela."));
    EXPECT_FALSE(driver_.shows("AlertBox")) << "the garrison stands";
    shot("raid_held_off_on_the_map");
}

TEST_F(RaidJourney, AWonRaidsReplayFromTheMailPlaysEveryRoundOfItsLogUntilTheRaidersLastColumnFalls) {
    for (int frame = 0; frame < 61; ++frame) {
        step(30);
    }
    settle();
    const std::optional<proto::FightEnd_ntfc_task> report = raidReport();
    ASSERT_TRUE(report) << "the raid's letter";
    const int lastRound = lastRoundOf(*report);

    driver_.tap("postButton");
    driver_.wait("PostView");
    settle();
    // The mail opens on the battles, where the new letter is.
    driver_.tap("openFight");
    settle();
    auto& replay = driver_.wait<ArmyResultAnimationView>("ArmyResultAnimationView");
    driver_.tap("replayButton");
    std::set<int> played;
    // Frame by frame, as the game draws it.
    for (int frame = 0; frame < 3000 && !(played.contains(lastRound) && driver_.shows("ArmyResultAnimationSummary"));
         ++frame) {
        driver_.advance(drive::Driver::kFrameSeconds);
        played.insert(replay.currentRound());
    }
    std::set<int> every;
    for (int round = 0; round <= lastRound; ++round) {
        every.insert(round);
    }
    EXPECT_EQ(played, every) << "every round of the log is played";

    // What the replay leaves of every column on both sides is what the letter says.
    EXPECT_EQ(columnsShown(replay), columnsTold(*report, "DEFENDER_", "ATTACKER_"));
}

TEST_F(RaidJourney, AMarchOnACampPlaysItsRoundsAndEndsWithTheTroopsThatTheLetterCounts) {
    mapWays::openCampAttack(game_);
    ArmyAttackView& window = driver_.wait<ArmyAttackView>("ArmyAttackView");
    for (int column = 1; column <= 3; ++column) {
        mapWays::fillColumn(driver_, window, column, 6);
    }
    // Guards about as strong as the army, so that the fight lasts a few rounds.
    server().with([](sandbox::Realm& realm) {
        for (go::TowerType& camp : *realm.world().data.mutable_towertype()) {
            camp.mutable_mobs()->clear_columns();
            for (const int64_t type : {4993, 5008}) {
                pb::army::Column& column = *camp.mutable_mobs()->add_columns();
                column.set_id(camp.mobs().columns_size() - 1);
                pb::unit::Unit& guard = *column.add_unit();
                guard.set_unittypeid(type);
                guard.set_count(8);
                guard.set_level(1);
                guard.set_columnid(column.id());
            }
        }
    });
    driver_.tap("actionButton");
    settle();
    std::optional<proto::FightEnd_ntfc_task> report;
    driver_.waitUntil([&] {
        driver_.advance(5);
        return (report = ownFightReport()).has_value();
    });
    EXPECT_EQ(report->targettype(), cm::TT_EXT);
    EXPECT_EQ(report->deltaattackerstrength(), 0) << "a camp brings no valor";

    const int lastRound = lastRoundOf(*report);
    EXPECT_GT(lastRound, 2) << "more than one round of blows";
    ArmyResultAnimationView* replay = ArmyResultAnimationView::loadWithUrl(*report);
    ASSERT_NE(replay, nullptr);
    step();
    const std::set<std::string> titles = playThrough(*replay, lastRound, "camp_replay");
    ASSERT_EQ(replay->currentRound(), lastRound) << "played to its end";
    EXPECT_THAT(titles, testing::Contains("Round 1"));

    EXPECT_EQ(columnsShown(*replay), columnsTold(*report, "ATTACKER_", "DEFENDER_"));
    const bool won = report->status() == cm::WINNER || report->status() == cm::WINNER_CAMP_CAPTURED;
    EXPECT_TRUE(driver_.shows(won ? "Victory" : "Defeat"));
    shot("camp_replay_end");
}

namespace {

/// A player whose city was raided while the game was down, who takes up the game on a phone of the size named.
class RaidWhileAwayJourney : private ScreenOf, public JourneyTest {
protected:
    explicit RaidWhileAwayJourney(const char* size = "2220x1080") : ScreenOf(size) {}

    /// The raids that `raider` made, a minute apart from ten minutes before the start, with the garrison as it then
    /// stands; `changed` changes each report before it is posted.
    void raidedBeforeTheStart(const std::function<void(sandbox::Realm&)>& garrison, const std::vector<std::string>& ids,
                              const std::function<void(proto::FightEnd_ntfc_task&)>& changed = {},
                              int64_t raider = kMirela) {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        Settings::sharedInstance()->setRaidsToldUpToMs(kStartTimeMs - 3'600'000);
        server().with([&](sandbox::Realm& realm) {
            sandbox::forgetLetters(realm);
            garrison(realm);
            int64_t ago = 600'000;
            for (const std::string& id : ids) {
                auto report = sandbox::pastRaid(realm, raider, kStartTimeMs - ago, id);
                ASSERT_TRUE(report);
                if (changed) {
                    changed(*report);
                }
                reports_.push_back(*report);
                sandbox::postBattleReport(realm, *report);
                ago -= 60'000;
            }
        });
        enterCity();
        if (driver_.shows("NewsView")) {
            driver_.tap("NewsView/closeButton");
        }
        settle();
        driver_.advance(2);
    }

    std::vector<proto::FightEnd_ntfc_task> reports_;
};

}  // namespace

namespace {

/// A player raided while the game was down, who takes it up on a wide phone.
class RaidWhileAwayOnAWidePhone : public RaidWhileAwayJourney {
protected:
    RaidWhileAwayOnAWidePhone() : RaidWhileAwayJourney("1640x720") {}
};

/// The visible picture of the alert on screen, or null.
const engine::Sprite* alertPicture(const drive::Driver& driver) {
    const engine::Node* pictures = driver.find("AlertBox/picNode");
    if (!pictures) {
        return nullptr;
    }
    for (const auto& child : pictures->children()) {
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(child.get()); sprite && sprite->isVisible()) {
            return sprite;
        }
    }
    return nullptr;
}

/// The address of the avatar that a picture shows, as the avatars' loader marks it, and empty for any other picture.
std::string avatarShown(const engine::Sprite* picture) {
    return picture ? engine::unbox<std::string>(picture->userObject()) : std::string();
}

/// A player past the lessons who plays under `./play` at 1640x720: the game and its sandbox go down together before
/// Mirela's first raid, and start again on the same save an hour later.
class RaidWhileThePlayedGameIsDown : private ScreenOf, public JourneyTest {
protected:
    static std::filesystem::path saveFile() {
        return std::filesystem::temp_directory_path() / ("vorn-raid-save-" + std::to_string(::getpid()));
    }

    RaidWhileThePlayedGameIsDown() : ScreenOf("1640x720"), JourneyTest(saveFile()) {
        server().with(sandbox::passLessons);
    }
    ~RaidWhileThePlayedGameIsDown() override { std::filesystem::remove(saveFile()); }

    void closeTheNews() {
        if (driver_.shows("NewsView")) {
            driver_.tap("NewsView/closeButton");
        }
        settle();
    }

    /// Mirela is held off in the city, and the game goes down before the player has touched her banner; the garrison
    /// is gone while it is down for `away`, and the game starts again.
    void heldOffThenDownFor(std::chrono::seconds away) {
        server().with(strongGarrison);
        enterCity();
        closeTheNews();
        driver_.waitUntil(
            [&] {
                driver_.advance(5);
                return testing::Value(toasts(driver_), testing::Contains("Your garrison held off Mirela."));
            },
            "Mirela held off in the city");
        server().with(emptyGarrison);
        playAgainAfter(away);
        closeTheNews();
        driver_.advance(2);
    }
};

}  // namespace

TEST_F(RaidWhileThePlayedGameIsDown, ARaidDueWhileTheGameWasDownHasLandedAtTheNextStartAndIsToldThere) {
    enterCity();
    closeTheNews();
    driver_.advance(60);
    settle();
    ASSERT_FALSE(server().with([](sandbox::Realm& realm) { return sandbox::isUnderAttack(realm); })) << "not yet";
    const int64_t leftAtMs = ProcessCenter::now();

    // Mirela was due half an hour after the start.
    playAgainAfter(std::chrono::hours(1));
    closeTheNews();
    driver_.advance(2);
    ASSERT_TRUE(driver_.shows("AlertBox")) << "told as a raid that landed while the game was down\n" << driver_.dump();
    const std::string words = alertWords(driver_);
    EXPECT_TRUE(words.find("Your garrison held off Mirela.") != std::string::npos ||
                words.find("Mirela raided your city") != std::string::npos)
        << words;
    EXPECT_THAT(toasts(driver_), testing::Not(testing::Contains(kWarning))) << "she is not on her way any more";
    EXPECT_FALSE(Client::sharedInstance()->getGameNotificationCenter()->exists(NT_UNDER_ATTACK));
    shot("raid_while_the_played_game_was_down");

    // Its report, in the mail, is of the time that she came.
    std::vector<int64_t> landed;
    for (const auto& [id, letter] : Client::sharedInstance()->getPostOffice()->getLetters()) {
        proto::FightEnd_ntfc_task report;
        if (letter->getLetterType() == go::BATTLE && report.ParsePartialFromString(letter->getDATA()) &&
            report.attackerid() == kMirela && report.task().attacktime() > leftAtMs) {
            landed.push_back(report.task().attacktime());
        }
    }
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_LT(landed[0], leftAtMs + 1'800'000);
}

namespace {

/// A player who takes up the game on a wide phone while Mirela is on her way.
class RaidOnItsWayAtTheStart : private ScreenOf, public JourneyTest {
protected:
    RaidOnItsWayAtTheStart() : ScreenOf("1640x720") {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        server().with([](sandbox::Realm& realm) { sandbox::forgetLetters(realm); });
        // The world meets her, and she sets out while the game is down.
        server().advance(std::chrono::seconds(1));
        server().advance(std::chrono::seconds(1690));
        server().with([](sandbox::Realm& realm) { ASSERT_TRUE(sandbox::isUnderAttack(realm)); });
    }
};

}  // namespace

TEST_F(RaidOnItsWayAtTheStart, TheStartTellsWhoIsOnHisWayUntilThePlayerHasLookedAtTheCity) {
    const std::string warning = kWarning;
    enterCity();
    settle();
    ASSERT_TRUE(Client::sharedInstance()->getGameNotificationCenter()->exists(NT_UNDER_ATTACK));
    // However long the city takes to come up after the login, the warning waits for the player.
    driver_.advance(6);
    EXPECT_THAT(toasts(driver_), testing::Contains(warning)) << driver_.dump();
    shot("raid_warning_at_the_start");

    // Once he has touched the screen, it has its time and goes.
    driver_.drag({400, 400}, {430, 400});
    driver_.advance(1);
    EXPECT_THAT(toasts(driver_), testing::Contains(warning));
    driver_.advance(8);
    EXPECT_THAT(toasts(driver_), testing::Not(testing::Contains(warning)));
}

TEST_F(RaidWhileAwayJourney, ARaidThatLandedWhileTheGameWasDownIsToldAtTheStartAndOnlyOnce) {
    // The game, when last played, told the raids up to an hour ago; ten minutes ago Mirela took the city's garrison.
    raidedBeforeTheStart(oneSoldier, {"90001"});
    ASSERT_EQ(reports_.at(0).status(), cm::LOOSER);
    // Told in words that stay until they are read, beside whatever else the start shows.
    ASSERT_TRUE(driver_.shows("AlertBox/Man the walls"));
    const std::string words = alertWords(driver_);
    EXPECT_THAT(words, testing::HasSubstr("Mirela raided your city and carried off"));
    for (const std::string& amount : amountsCarriedOff(reports_.at(0))) {
        EXPECT_THAT(words, testing::HasSubstr(amount));
    }
    EXPECT_THAT(words, testing::HasSubstr("The raid has left your garrison without troops."));
    shot("raid_told_at_the_start");
    driver_.tap("AlertBox/closeButton");
    settle();
    EXPECT_FALSE(driver_.shows("AlertBox"));

    Router::sharedInstance()->getServerMonitor()->reloginHard(ServerMonitor::FILE_WRITE_FAILED, "");
    driver_.wait("LoadingScene");
    awaitCity();
    settle();
    EXPECT_FALSE(driver_.shows("AlertBox/Man the walls")) << "told once";
}

TEST_F(RaidWhileAwayJourney, LootThatTogetherIsMoreThanTheTypeHoldsIsStillTold) {
    // Two raids that each carried off as much ore as the letters can say.
    raidedBeforeTheStart(emptyGarrison, {"90002", "90003"}, [](proto::FightEnd_ntfc_task& report) {
        report.clear_loot();
        cm::RobData& ore = *report.add_loot();
        ore.set_type(cm::OT_RESOURCE);
        ore.set_spec(cm::ORE);
        ore.set_stealvalue(std::numeric_limits<int64_t>::max());
    });
    ASSERT_EQ(reports_.at(0).status(), cm::LOOSER);
    ASSERT_TRUE(driver_.shows("AlertBox"));
    EXPECT_THAT(alertWords(driver_), testing::HasSubstr("Mirela raided your city 2 times and carried off"));
}

TEST_F(RaidWhileAwayJourney, LootPastThirtyTwoBitsIsToldWithItsFigure) {
    constexpr int64_t kThreeBillion = 3'000'000'000;
    raidedBeforeTheStart(emptyGarrison, {"90031"}, [](proto::FightEnd_ntfc_task& report) {
        report.clear_loot();
        cm::RobData& ore = *report.add_loot();
        ore.set_type(cm::OT_RESOURCE);
        ore.set_spec(cm::ORE);
        ore.set_stealvalue(kThreeBillion);
    });
    ASSERT_TRUE(driver_.shows("AlertBox/Man the walls"));
    const std::string words = alertWords(driver_);
    EXPECT_THAT(words, testing::HasSubstr(GraphicUtils::makeMoneyFormatString(kThreeBillion)));
    EXPECT_THAT(words, testing::Not(testing::HasSubstr("-1")));
    shot("raid_huge_loot_told");
}

TEST_F(RaidWhileAwayJourney, ARaidWhoseLetterComesAfterThatOfALaterRaidIsToldInTheSameAlertAndOnlyOnce) {
    // An older game told the raids up to an hour ago by their time alone: what landed before stays old news.
    raidedBeforeTheStart(
        [](sandbox::Realm& realm) {
            const auto report = sandbox::pastRaid(realm, kGrimwald, kStartTimeMs - 7'200'000, "90021");
            ASSERT_TRUE(report);
            sandbox::postBattleReport(realm, *report);
        },
        {"90022"});
    ASSERT_TRUE(driver_.shows("AlertBox"));
    EXPECT_THAT(alertWords(driver_), testing::HasSubstr("Your garrison held off Mirela."));
    EXPECT_THAT(alertWords(driver_), testing::Not(testing::HasSubstr("Grimwald")));

    // Grimwald came before Mirela, while the game was down; his letter comes only now.
    server().with([&](sandbox::Realm& realm) {
        const auto report = sandbox::pastRaid(realm, kGrimwald, kStartTimeMs - 900'000, "90023");
        ASSERT_TRUE(report);
        sandbox::postBattleReport(realm, *report);
    });
    driver_.advance(5);
    settle();
    ASSERT_TRUE(driver_.shows("AlertBox"));
    const std::string words = alertWords(driver_);
    EXPECT_THAT(words, testing::HasSubstr("Mirela"));
    EXPECT_TRUE(words.find("held off Grimwald") != std::string::npos ||
                words.find("Grimwald raided your city") != std::string::npos)
        << words;
    shot("late_letter_joins_the_alert");
    driver_.tap(driver_.shows("AlertBox/OK") ? "AlertBox/OK" : "AlertBox/closeButton");
    settle();

    Router::sharedInstance()->getServerMonitor()->reloginHard(ServerMonitor::FILE_WRITE_FAILED, "");
    driver_.wait("LoadingScene");
    awaitCity();
    settle();
    driver_.advance(2);
    EXPECT_FALSE(driver_.shows("AlertBox")) << "told once\n" << alertWords(driver_);
}

TEST_F(RaidWhileAwayJourney, RaidsHeldOffWhileTheGameWasDownAreToldAtTheStartAndAskNothing) {
    raidedBeforeTheStart([](sandbox::Realm&) {}, {"90004", "90005", "90006", "90007", "90008"});
    ASSERT_EQ(reports_.at(0).status(), cm::WINNER);
    ASSERT_TRUE(driver_.shows("AlertBox"));
    // Told by raider, however many raids there were.
    EXPECT_THAT(alertWords(driver_), testing::HasSubstr("Your garrison held off Mirela 5 times."));
    EXPECT_FALSE(driver_.shows("AlertBox/Man the walls"));
    shot("raids_held_off_told_at_the_start");
    driver_.tap("AlertBox/OK");
    settle();
    EXPECT_FALSE(driver_.shows("AlertBox"));
}

TEST_F(RaidWhileAwayJourney, AGameClosedWhileItAskedToManTheWallsAsksAgainAtTheNextStartUntilAnswered) {
    Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
    Settings::sharedInstance()->setRaidsToldUpToMs(kStartTimeMs - 3'600'000);
    server().with([](sandbox::Realm& realm) {
        sandbox::forgetLetters(realm);
        emptyGarrison(realm);
        const auto report = sandbox::pastRaid(realm, kMirela, kStartTimeMs - 600'000, "90002");
        ASSERT_TRUE(report);
        sandbox::postBattleReport(realm, *report);
    });
    const auto restart = [&] {
        Router::sharedInstance()->getServerMonitor()->reloginHard(ServerMonitor::FILE_WRITE_FAILED, "");
        driver_.wait("LoadingScene");
        awaitCity();
        if (driver_.shows("NewsView")) {
            driver_.tap("NewsView/closeButton");
        }
        settle();
    };
    const auto questionsAsked = [&] {
        const std::string screen = driver_.dump();
        size_t count = 0;
        for (size_t at = screen.find("\"Man the walls\""); at != std::string::npos;
             at = screen.find("\"Man the walls\"", at + 1)) {
            ++count;
        }
        return count;
    };
    enterCity();
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    driver_.advance(2);
    ASSERT_TRUE(driver_.shows("AlertBox/Man the walls"));
    EXPECT_EQ(questionsAsked(), 1u) << "one question, however often the city looks at its letters";
    // A second raid's letter that comes while it asks is told, and asks nothing more.
    server().with([](sandbox::Realm& realm) {
        const auto report = sandbox::pastRaid(realm, kMirela, kStartTimeMs - 300'000, "90003");
        ASSERT_TRUE(report);
        sandbox::postBattleReport(realm, *report);
    });
    driver_.advance(5);
    settle();
    EXPECT_EQ(questionsAsked(), 1u) << "one question for two raids";

    // The game goes down with the question open: the garrison stands empty, and the next start asks again.
    restart();
    driver_.advance(2);
    ASSERT_TRUE(driver_.shows("AlertBox/Man the walls")) << "the question outlives a game closed before its answer";
    EXPECT_EQ(questionsAsked(), 1u);
    EXPECT_THAT(alertWords(driver_), testing::HasSubstr("Your garrison has no troops."));
    driver_.tap("AlertBox/closeButton");
    settle();

    restart();
    EXPECT_FALSE(driver_.shows("AlertBox/Man the walls")) << "an answered question is not asked again";
}

TEST_F(RaidWhileAwayOnAWidePhone, ARaidToldAtTheStartShowsThePortraitOfTheRaiderWhoCame) {
    raidedBeforeTheStart(emptyGarrison, {"90011"}, {}, kGrimwald);
    ASSERT_TRUE(driver_.shows("AlertBox/Man the walls"));
    ASSERT_THAT(alertWords(driver_), testing::HasSubstr("Grimwald raided your city"));
    driver_.waitUntil([&] { return alertPicture(driver_) != nullptr; }, "a picture on the alert");
    shot("raid_of_grimwald_told_at_the_start");
    const std::string told = avatarShown(alertPicture(driver_));
    EXPECT_EQ(told, reports_.at(0).attacker().avatarurl()) << "his own portrait";
    manTheWallsAndLeave(game_);

    // His report shows him as the alert did.
    openNewestReport(game_);
    const engine::Node& plate = driver_.wait("ArmyResultAnimationView/attackerUserInfo/userAvatarLayer");
    driver_.waitUntil([&] { return !plate.children().empty(); }, "the raider's portrait on his report");
    shot("raid_of_grimwald_report");
    EXPECT_EQ(avatarShown(dynamic_cast<const engine::Sprite*>(plate.children().front().get())), told);
}

namespace {

/// Mirela held off once and winning once are told so, each once: in the start's alert, which asks to man the walls,
/// with no banner beside it.
void expectMirelaHeldOffOnceAndWinningOnce(const drive::Driver& driver) {
    ASSERT_TRUE(driver.shows("AlertBox/Man the walls")) << driver.dump();
    const std::string words = alertWords(driver);
    EXPECT_THAT(words, testing::HasSubstr("Your garrison held off Mirela."));
    EXPECT_THAT(words, testing::HasSubstr("Mirela raided your city and carried off"));
    EXPECT_THAT(words, testing::Not(testing::HasSubstr("times")));
    EXPECT_THAT(toasts(driver), testing::Not(testing::Contains("Your garrison held off Mirela.")))
        << "told once, in the alert";
}

}  // namespace

TEST_F(RaidWhileAwayOnAWidePhone, ARaidHeldOffAndOneLostWhileTheGameWasDownAreEachToldAsTheyWentAndOnlyInTheAlert) {
    // Mirela is held off ten minutes before the start, and nine minutes before it finds the garrison empty.
    raidedBeforeTheStart(
        [](sandbox::Realm& realm) {
            const auto heldOff = sandbox::pastRaid(realm, kMirela, kStartTimeMs - 600'000, "90041");
            ASSERT_TRUE(heldOff);
            ASSERT_EQ(heldOff->status(), cm::WINNER);
            sandbox::postBattleReport(realm, *heldOff);
            emptyGarrison(realm);
        },
        {"90042"});
    ASSERT_EQ(reports_.at(0).status(), cm::LOOSER);
    driver_.advance(2);
    expectMirelaHeldOffOnceAndWinningOnce(driver_);
    shot("raid_held_off_and_lost_told_at_the_start");
}

TEST_F(RaidWhileThePlayedGameIsDown, ARaidHeldOffWhoseBannerTheGameClosedOnAndOneLostWhileItWasDownAreEachToldOnce) {
    heldOffThenDownFor(std::chrono::minutes(40));
    expectMirelaHeldOffOnceAndWinningOnce(driver_);
    EXPECT_THAT(alertWords(driver_), testing::HasSubstr("Your garrison had no troops to meet the raid."));
    shot("raid_held_off_and_lost_while_down_told_at_the_start");
}

namespace {

/// The raids of the mailbox that landed after `sinceMs`, in the order that they landed.
std::vector<proto::FightEnd_ntfc_task> raidsSince(int64_t sinceMs) {
    std::vector<proto::FightEnd_ntfc_task> raids;
    for (const auto& [id, letter] : Client::sharedInstance()->getPostOffice()->getLetters()) {
        proto::FightEnd_ntfc_task report;
        if (letter->getLetterType() == go::BATTLE && report.ParsePartialFromString(letter->getDATA()) &&
            report.role() == pb::fight::DEFENDER && report.task().attacktime() > sinceMs) {
            raids.push_back(report);
        }
    }
    std::ranges::sort(raids, {}, [](const auto& raid) { return raid.task().attacktime(); });
    return raids;
}

}  // namespace

TEST_F(RaidWhileThePlayedGameIsDown, AHeldOffBannerTheGameClosedOnAndTwoRaidsLostWhileItWasDownAreToldOnceAsTheyWent) {
    // Down for an hour, in which both raiders find the garrison empty.
    heldOffThenDownFor(std::chrono::minutes(60));
    settle();
    const auto raids = raidsSince(kStartTimeMs);
    ASSERT_EQ(raids.size(), 3u) << "held off, then two raids while the game was down";
    ASSERT_EQ(raids[0].status(), cm::WINNER);
    ASSERT_EQ(raids[1].status(), cm::LOOSER);
    ASSERT_EQ(raids[2].status(), cm::LOOSER);
    ASSERT_TRUE(driver_.shows("AlertBox")) << driver_.dump();
    const std::string words = alertWords(driver_);
    shot("held_off_banner_and_two_raids_lost_while_down");
    const auto once = [&](const std::string& said) {
        const size_t at = words.find(said);
        EXPECT_NE(at, std::string::npos) << said << " in: " << words;
        EXPECT_EQ(words.find(said, at + 1), std::string::npos) << said << " twice in: " << words;
        return at;
    };
    const size_t heldOff = once("Your garrison held off Mirela.");
    const size_t mirelaWon = once(raids[1].attacker().nickname() + " raided your city and carried off");
    once(raids[2].attacker().nickname() + " raided your city and carried off");
    EXPECT_LT(heldOff, mirelaWon) << "told in the order that they came: " << words;
    for (const auto& lost : {raids[1], raids[2]}) {
        for (const std::string& amount : amountsCarriedOff(lost)) {
            EXPECT_THAT(words, testing::HasSubstr(amount)) << "carried off by " << lost.attacker().nickname();
        }
    }
    EXPECT_THAT(words, testing::Not(testing::HasSubstr("times")));
    for (const std::string& toast : toasts(driver_)) {
        EXPECT_THAT(toast, testing::Not(testing::AnyOf(testing::HasSubstr("held off"), testing::HasSubstr("raided"))))
            << "a banner beside the alert";
    }

    // Read, it is not told again, neither at once nor at the next start.
    driver_.tap("AlertBox/closeButton");
    settle();
    driver_.advance(5);
    EXPECT_FALSE(driver_.shows("AlertBox")) << alertWords(driver_);
    playAgainAfter(std::chrono::seconds(30));
    closeTheNews();
    driver_.advance(2);
    EXPECT_FALSE(driver_.shows("AlertBox")) << "told once\n" << alertWords(driver_);
    EXPECT_THAT(toasts(driver_), testing::Not(testing::Contains("Your garrison held off Mirela.")));
}
