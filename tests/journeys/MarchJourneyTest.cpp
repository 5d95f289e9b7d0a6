#include <algorithm>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/scene/Director.h"
#include "engine/text/Text.h"
#include "journeys/MapWays.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "logic/model/mail/Letter.h"
#include "logic/model/mail/PostOffice.h"
#include "sandbox/Realm.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/army/attack/ArmyViewColumnCell2.h"
#include "screens/map/MapView.h"
#include "screens/map/march/MapArmyMarch.h"
#include "support/JourneyTest.h"
#include "ui/widget/LayerPanZoom.h"

namespace {

/// The camp next to the player's city, ten seconds' march away, and the capturable camp three jars east.
constexpr int kNearCampX = 13;
constexpr int kNearCampY = 16;
constexpr int kFarCampX = 45;
constexpr int kFarCampY = 15;

/// What the march layer of the jar on screen shows.
struct Drawn {
    int greenCircles = 0;
    int redCircles = 0;
    int paths = 0;
    int swords = 0;
};

/// A player who sends an army from the map and follows it there.
class MarchJourney : public JourneyTest {
protected:
    MarchJourney() { enterCity(); }

    static MapArmyMarch& march() { return *MapView::current()->getArmyMarch(); }

    static bool shows(const engine::Sprite& sprite, const std::string& picture) {
        const engine::SpriteFrame* frame = ContentManager::current().spriteFrameInternal(picture);
        return frame && sprite.texture() == frame->texture() && sprite.textureRect() == frame->rect();
    }

    static Drawn drawn() {
        Drawn seen;
        for (const auto& batch : march().getTargetsLayer()->children()) {
            for (const auto& node : batch->children()) {
                const auto* circle = dynamic_cast<const engine::Sprite*>(node.get());
                if (circle && circle->isVisible()) {
                    seen.greenCircles += shows(*circle, "circle_green.png");
                    seen.redCircles += shows(*circle, "circle_red.png");
                }
            }
        }
        seen.paths = static_cast<int>(march().getPathsLayer()->children().size());
        for (const auto& swords : march().getSwordsBatch()->children()) {
            seen.swords += swords->isVisible();
        }
        return seen;
    }

    /// The text of the march's countdown on screen, empty when none shows.
    std::string countdown(const std::string& which) const {
        const engine::Node* label = driver_.find(which + "/labelRemainTime");
        const auto* text = dynamic_cast<const engine::Text*>(label);
        return text ? std::string(text->text()) : std::string();
    }

    /// The world point of the countdown that slides along the line.
    static engine::Point countdownPoint() {
        const auto& nodes = march().getInfoLayer()->children();
        return nodes.empty() ? engine::Point{} : nodes.front()->toWorld({});
    }

    /// Fills the four columns of the open attack window with a unit each, and sends them.
    void sendFourColumns() {
        auto& window = driver_.wait<ArmyAttackView>("ArmyAttackView");
        for (int column = 0; column < 4; ++column) {
            mapWays::fillColumn(driver_, window, column, 1);
        }
        driver_.tap("actionButton");
        settle();
        ASSERT_FALSE(driver_.shows("ArmyAttackView"));
    }

    /// Zooms the map out, as a player spreads two fingers, and looks at the point of the march layer.
    void lookAt(engine::Point point) {
        const engine::Size screen = engine::Director::instance().windowSize();
        driver_.pinch({screen.width / 2, screen.height / 2}, 0.3f);
        driver_.advance(0.5f);
        MapView::current()->getPanZoomLayer()->fastLookTo(point);
        driver_.advance(0.2f);
    }

    /// The player's only march.
    static const mclient::Army& army() { return *Client::sharedInstance()->getCurCity()->getArmyAttack().at(0); }

    /// Runs frames until that many seconds after the march set out; a long wait mostly in frames of a second.
    void until(double seconds) {
        const int64_t at = army().getStartTime() + static_cast<int64_t>(seconds * 1000);
        const float wait = static_cast<float>(at - ProcessCenter::now()) / 1000;
        if (wait > 5) {
            driver_.leap(wait - 2);
        }
        driver_.advance(static_cast<float>(at - ProcessCenter::now()) / 1000);
    }
};

TEST_F(MarchJourney, AWonMarchIsSeenOnTheMapFromTheSendThroughTheFightToTheWayHome) {
    // The camps' guards are a single pikeman, so that the camp falls.
    server().with(mapWays::guardCampsWithOnePikeman);
    mapWays::openMap(game_);
    ASSERT_TRUE(mapWays::tapNodeAt(game_, kNearCampX, kNearCampY));
    driver_.tap("buildingMenu/Capture");
    sendFourColumns();
    const int64_t block = army().getBlockTime() - army().getStartTime();
    const int64_t fight = army().getAttackTime() - army().getStartTime();
    ASSERT_LT(block, fight);
    ASSERT_LE(fight, 20000) << "the near camp is a short march";
    const City& city = *Client::sharedInstance()->getCurCity();
    lookAt((march().convertCoordinates(city.getX(), city.getY(), -1, -1) +
            march().convertCoordinates(kNearCampX, kNearCampY, -1, -1)) *
           0.5f);

    until(1);
    const Drawn setOut = drawn();
    EXPECT_EQ(setOut.greenCircles, 1) << "the city";
    EXPECT_EQ(setOut.redCircles, 1) << "the camp";
    EXPECT_EQ(setOut.paths, 1);
    EXPECT_EQ(setOut.swords, 0);
    const std::string early = countdown("timeLayerAttack");
    EXPECT_FALSE(early.empty()) << "the countdown shows from the moment the army sets out";
    const engine::Point first = countdownPoint();
    shot("march-set-out");

    until(static_cast<double>(block) / 2000);
    EXPECT_NE(countdown("timeLayerAttack"), early);
    EXPECT_NE(countdownPoint(), first) << "the countdown slides along the line";
    EXPECT_EQ(drawn().paths, 1);

    until(static_cast<double>(block) / 1000 + 0.5);
    EXPECT_EQ(drawn().swords, 1) << "the swords flicker at the camp from the time the march can no longer be sped up";
    EXPECT_EQ(drawn().redCircles, 1);
    shot("march-fight");

    until(static_cast<double>(fight) / 1000 + 1);
    settle();
    ASSERT_FALSE(army().getReturnFtId().empty()) << "the camp was taken";
    const Drawn home = drawn();
    EXPECT_EQ(home.greenCircles, 2) << "both ends of the way home";
    EXPECT_EQ(home.redCircles, 0);
    EXPECT_EQ(home.paths, 1);
    EXPECT_EQ(home.swords, 0);
    EXPECT_FALSE(countdown("timeLayerReturn").empty()) << "the way home has its countdown";
    EXPECT_TRUE(countdown("timeLayerAttack").empty());
    shot("march-way-home");

    until(static_cast<double>(fight) / 500 + 1);
    settle();
    ASSERT_TRUE(army().getBack());
    const Drawn back = drawn();
    EXPECT_EQ(back.greenCircles + back.redCircles + back.paths + back.swords, 0) << "an army at home is not drawn";
}

TEST_F(MarchJourney, AMarchToAnotherJarIsCutAtItsBorderOnBothJars) {
    mapWays::openCampAttack(game_);
    sendFourColumns();
    const double seconds = static_cast<double>(army().getAttackTime() - army().getStartTime()) / 1000;

    // The city's jar: the line runs to the border, and its countdown is there for the first half of the march.
    const City& city = *Client::sharedInstance()->getCurCity();
    mapWays::goTo(game_, city.getX(), city.getY());
    lookAt(march().convertCoordinates(city.getX(), city.getY(), -1, -1));
    const Drawn fromCity = drawn();
    EXPECT_EQ(fromCity.greenCircles, 1);
    EXPECT_EQ(fromCity.redCircles, 0);
    EXPECT_EQ(fromCity.paths, 1);
    EXPECT_FALSE(countdown("timeLayerAttack").empty());
    shot("march-leaves-the-jar");

    // The camp's jar: the countdown waits hidden at the border for the army's half-way point, then comes in.
    mapWays::goTo(game_, kFarCampX, kFarCampY);
    lookAt(march().convertCoordinates(kFarCampX, kFarCampY, -1, -1));
    const Drawn atCamp = drawn();
    EXPECT_EQ(atCamp.greenCircles, 0);
    EXPECT_EQ(atCamp.redCircles, 1);
    EXPECT_EQ(atCamp.paths, 1);
    ASSERT_EQ(march().getInfoLayer()->children().size(), 1u);
    EXPECT_FALSE(march().getInfoLayer()->children().front()->isVisible());
    until(seconds * 0.8);
    EXPECT_FALSE(countdown("timeLayerAttack").empty());
    shot("march-enters-the-jar");
}

TEST_F(MarchJourney, AGameStartedAgainOnTheWayFindsTheMarchStillOnItsWay) {
    mapWays::openCampAttack(game_);
    sendFourColumns();
    const int64_t attackTime = army().getAttackTime();
    const auto reports = [] {
        return std::ranges::count_if(Client::sharedInstance()->getPostOffice()->getLetters(),
                                     [](const auto& entry) { return entry.second->getLetterType() == go::BATTLE; });
    };
    const int reportsBefore = reports();
    until(2);

    dropAndAwaitCity();
    ASSERT_EQ(Client::sharedInstance()->getCurCity()->getArmyAttack().size(), 1u) << "the march survives the restart";
    EXPECT_EQ(army().getAttackTime(), attackTime);
    EXPECT_FALSE(army().getBack());
    const City& city = *Client::sharedInstance()->getCurCity();
    mapWays::openMap(game_);
    mapWays::goTo(game_, city.getX(), city.getY());
    lookAt(march().convertCoordinates(city.getX(), city.getY(), -1, -1));
    EXPECT_EQ(drawn().paths, 1);
    EXPECT_FALSE(countdown("timeLayerAttack").empty()) << "its countdown is on the map again";
    shot("march-after-restart");

    until(static_cast<double>(attackTime - army().getStartTime()) / 500 + 1);
    settle();
    const auto& out = Client::sharedInstance()->getCurCity()->getArmyAttack();
    EXPECT_TRUE(out.empty() || out.at(0)->getBack()) << "the army came home";
    EXPECT_EQ(reports(), reportsBefore + 1) << "one fight, fought once";
}

}  // namespace
