#include <chrono>

#include <gmock/gmock.h>

#include "game.pb.h"

#include "journeys/LessonJourney.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/stat/Technology.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/TutorialModel.h"
#include "sandbox/features/Lessons.h"
#include "screens/city/CityView.h"

// The speed-up lessons wait for a process to end: whenever it ends, and whichever window is open then, the lesson goes
// on to its way out. The server's message of the end may come before the speed-up window has closed itself.
namespace {

using Name = TutorialGetNodeName;

constexpr int kBarracks = 1;
constexpr int kAcademy = 2;
constexpr int64_t kKnowledge = 202;
constexpr int64_t kUnit = 4993;
constexpr int64_t kResearchSpeedUp = 7;
constexpr int64_t kHire = 8;
constexpr int64_t kHireSpeedUp = 9;

class LessonProcessEndJourney : public LessonJourney {
protected:
    /// Taps what the lesson points at, which must be what `name` names.
    void tapPointed(Name name, int64_t id = 0) {
        engine::Node* node = pointedAt(name, id);
        ASSERT_TRUE(node) << "nothing answers " << static_cast<int>(name) << "\n" << driver_.dump();
        ASSERT_EQ(unlocked(), node) << "the lesson does not point at " << static_cast<int>(name) << "\n"
                                    << driver_.dump();
        driver_.tap(*node);
        settle();
        driver_.advance(0.5f);
    }

    static int64_t finishOf(int building) {
        int64_t finishMs = 0;
        for (const auto& [id, process] :
             Client::sharedInstance()->getCurCity()->getBuildingByID(building)->getProcesses()) {
            finishMs = std::max(finishMs, process.finishtimems());
        }
        return finishMs;
    }

    /// Runs the game until a second before the building's process ends by the game's clock, while the server, whose
    /// clock runs a little ahead as it does over a real network, has ended it already.
    void leapToTheServersEnd(int building) {
        driver_.leap(static_cast<float>(finishOf(building) - ProcessCenter::now()) / 1000 - 1);
        server().advance(std::chrono::seconds(2));
        settle();
    }

    static int knowledgeLevel() {
        const mclient::Technology* technology = Client::sharedInstance()->getCountry()->TechByID(kKnowledge);
        return technology ? technology->getLevel() : 0;
    }

    /// Lessons 6 and 7 up to the speed-up window of the research.
    void openResearchSpeedup() {
        enterAfter(5, 5000);
        tapBuilding(kAcademy);
        driver_.advance(0.5f);
        tapPointed(Name::CONTEXT_MENU_RESEARCH_BUTTON);
        tapPointed(Name::KNOWLEDGE_LEARN_BUTTON, kKnowledge);
        ASSERT_EQ(lessonUnderWay(), kResearchSpeedUp);
        tapPointed(Name::KNOWLEDGE_SPEEDUP_BUTTON, kKnowledge);
        driver_.wait("SpeedupView");
    }

    /// The research is done and the lesson leads out of the academy, to the next lesson.
    void expectResearchLessonLeadsOut() {
        EXPECT_EQ(knowledgeLevel(), 1);
        EXPECT_FALSE(driver_.shows("SpeedupView"));
        ASSERT_EQ(lessonUnderWay(), kResearchSpeedUp);
        tapPointed(Name::KNOWLEDGE_CLOSE_BUTTON);
        EXPECT_TRUE(CityView::current()->isInState(CityStateId::Look));
        EXPECT_EQ(lessonUnderWay(), kHire);
    }

    /// Lessons 8 and 9 up to the speed-up window of the training.
    void openTrainingSpeedup(int64_t gold) {
        enterAfter(7, gold);
        tapBuilding(kBarracks);
        driver_.advance(0.5f);
        tapPointed(Name::CONTEXT_MENU_RECRUIT_BUTTON);
        driver_.wait("BarracksWindow");
        driver_.advance(0.5f);
        tapPointed(Name::BARRACKS_CELL_HIRE_BUTTON, kUnit);
        tapPointed(Name::BARRACKS_CELL_RECRUIT_BUTTON, kUnit);
        ASSERT_EQ(lessonUnderWay(), kHireSpeedUp);
        tapPointed(Name::BARRACKS_CELL_SPEEDUP_BUTTON, kUnit);
        driver_.wait("SpeedupView");
    }
};

TEST_F(LessonProcessEndJourney, AResearchThatEndsByItselfUnderItsSpeedUpWindowLeadsOutOfTheAcademy) {
    openResearchSpeedup();
    leapToTheServersEnd(kAcademy);
    driver_.leap(2);
    expectResearchLessonLeadsOut();
}

TEST_F(LessonProcessEndJourney, ATrainingThatEndsByItselfUnderItsSpeedUpWindowLeadsOutOfTheBarracks) {
    // Gold for a few troops only, which are soon trained.
    openTrainingSpeedup(100);
    leapToTheServersEnd(kBarracks);
    driver_.leap(2);
    EXPECT_FALSE(driver_.shows("SpeedupView"));
    ASSERT_EQ(lessonUnderWay(), kHireSpeedUp);
    tapPointed(Name::BARRACKS_CLOSE_BUTTON);
    EXPECT_FALSE(driver_.shows("BarracksWindow"));
    EXPECT_NE(lessonUnderWay(), kHireSpeedUp);
}

}  // namespace
