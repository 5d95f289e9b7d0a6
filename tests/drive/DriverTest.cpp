#include <sstream>

#include <gmock/gmock.h>

#include "drive/Script.h"
#include "engine/control/Button.h"
#include "engine/layout/LayoutReader.h"
#include "support/JourneyTest.h"
#include "support/OnlineTest.h"
#include "support/ViewTest.h"

namespace {

class DriverTest : public ViewTest {
protected:
    DriverTest() {
        show(engine::LayoutReader::parse("sample", R"(
            <Node name="panel" size="100%">
                <Button name="covered" style="red" at="200,200"/>
                <Button name="open" style="green" at="200,200" title="3/5"/>
                <Button name="hidden" style="blue" at="500,200" visible="false"/>
            </Node>)"));
        driver_.wait<engine::Button>("open").addHandler([this] { ++presses_; });
    }

    /// What the script printed, and why it failed.
    std::string run(const std::string& text) {
        std::istringstream script(text);
        std::ostringstream out;
        try {
            drive::runScript(driver_, script, out);
        } catch (const drive::Failure& failure) {
            out << failure.what();
        }
        return out.str();
    }

    int presses_ = 0;
};

class OnlineDriverTest : public Online<ViewTest> {
protected:
    int64_t serverTimeMs() {
        return server().with([](sandbox::Realm& realm) { return realm.nowMs(); });
    }
};

TEST_F(DriverTest, TapsByNameTextClassAndPlace) {
    EXPECT_THAT(run("tap open\n\n# a comment\ntap panel/3/5\ntap Button\ntap 200 200\ndrag 200 200 600 600\ndump"),
                testing::HasSubstr("Button open (105, 171) 190 x 58"));
    EXPECT_EQ(presses_, 4);
    shot("driver");
}

TEST_F(DriverTest, SaysWhichLineFailedAndWhy) {
    EXPECT_EQ(run("back\ntap covered"), "line 2 (tap covered): a tap does not reach Button covered but Button open");
    EXPECT_EQ(run("wait hidden"), "line 1 (wait hidden): \"hidden\" did not appear in 60 s of the game's time");
    EXPECT_EQ(run("drag 1 2"), "line 1 (drag 1 2): unknown command or wrong arguments");
    EXPECT_EQ(presses_, 0);
}

}  // namespace

TEST_F(OnlineDriverTest, TheDriversFramesSettleTheServerAsTheFixturesDo) {
    logIn();
    const int64_t before = serverTimeMs();
    driver_.advance(10);
    EXPECT_NEAR(static_cast<double>(serverTimeMs() - before), 10'000, 100) << "the server keeps the game's time";
}

/// The whole game, whose server answers late.
class LateServerDriverTest : public JourneyTest {};

TEST_F(LateServerDriverTest, ATapWaitsWhileTheGameWaitsForItsServerAndThenReachesItsButton) {
    enterCity();
    game_.delayReplies(8);
    // The mail asks for the letters, and the game takes no touch until they come.
    driver_.tap("postButton");
    driver_.waitUntil([&] { return driver_.shows("LoadingLayer"); }, "the waiting layer");
    EXPECT_NO_THROW(driver_.tap("AdvancedWindow/Letters"));
    EXPECT_FALSE(driver_.shows("LoadingLayer"));
}
