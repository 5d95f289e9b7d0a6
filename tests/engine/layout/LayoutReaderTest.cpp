/*
 * Feeds small markup texts to the layout reader and checks the tree it builds, the members and
 * selectors it binds and the problems it reports. The fixture swaps the registry's source hook, so
 * that a layout name is looked up in the fixture's own map. Panel is both node and layout owner,
 * and notes in a shared list when it has been loaded. The registry is one instance for the
 * process, and the fixture puts back only the source hook.
 */
#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "engine/input/Layer.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutRegistry.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

// Filled in the order in which panels finish loading; the fixture does not clear it between tests.
std::vector<std::string> loaded;

struct Panel : Node, LayoutOwner {
    void bind(Binder& layout) override {
        layout.member("button", button);
        // Leaving inner out is no problem, unlike leaving out button, but an inner of another type
        // is still reported.
        layout.optionalMember("inner", inner);
        layout.selector("onPress", &Panel::onPress);
    }
    // The sign records whether button was already bound when this callback ran.
    void onLayoutLoaded() override { loaded.push_back(name() + (button ? "+" : "-")); }
    void onPress(Button* sender) { pressed = sender; }

    Ref<Button> button;
    Ref<Panel> inner;
    Button* pressed = nullptr;
};

class LayoutReaderTest : public testing::Test {
protected:
    LayoutReaderTest() {
        // The first label of the process reads the table of fonts, which then stays for it: from the game's assets,
        // so that the labels of the screen tests after this one in the same process have their fonts.
        Files::addSearchPath(VORN_ASSETS);
        LayoutRegistry::instance().add<Panel>("Panel");
        LayoutRegistry::instance().hooks().source = [this](const std::string& name) {
            return files.contains(name) ? std::make_shared<const std::string>(files[name]) : nullptr;
        };
    }
    // The source reads this fixture's files, which go with it: a test after it in the same process reads the game's.
    ~LayoutReaderTest() override { LayoutRegistry::instance().hooks().source = gameSource_; }

    // Initialised before the constructor's body runs, so it holds the hook that was there before
    // the fixture's own.
    const decltype(LayoutRegistry::Hooks::source) gameSource_ = LayoutRegistry::instance().hooks().source;

    std::map<std::string, std::string> files{
        {"inner", R"(<Panel name="in" size="10"><Button name="button" at="50%,100%-5" selector="onPress"/></Panel>)"}};
};

TEST_F(LayoutReaderTest, NamesBindToTheRootOfTheirOwnFileAndChildrenAreLoadedFirst) {
    files["outer"] = R"(<Panel name="out" size="400,200">
                          <Layout file="inner" name="inner" size="50%" at="7,8"/>
                          <Button name="button"/>
                        </Panel>)";
    const Panel* outer = LayoutReader::read<Panel>("outer");
    ASSERT_TRUE(outer && outer->inner);
    const Panel& inner = *outer->inner;
    // The size on the Layout tag wins over the root's own 10: half of 400 by 200 is 200 by 100.
    EXPECT_EQ(inner.boundingBox(), Rect(7, 8, 200, 100));
    // Percentages count from that final size: 50% of 200 is 100, and 100% of 100 less 5 is 95.
    EXPECT_EQ(inner.button->position(), (Point{100, 95}));
    inner.button->sendEvents(Control::kTouchUpInside);
    EXPECT_EQ(inner.pressed, inner.button);
    EXPECT_EQ(outer->pressed, nullptr);
    EXPECT_THAT(loaded, ElementsAre("in+", "out+"));
    EXPECT_TRUE(LayoutReader::problems().empty());
}

TEST_F(LayoutReaderTest, OnlyTheEnginesKindsAndTheGamesLayerViewsTakeATouchSwitchFromTheFile) {
    struct Window : Layer {};
    // One class registered in two ways: after add its touches attribute is accepted without
    // effect, after addLayer it takes effect.
    LayoutRegistry::instance().add<Window>("TouchSwitchWindow");
    LayoutRegistry::instance().addLayer<Window>("TouchSwitchScreen");
    files["window"] = R"(<TouchSwitchWindow touches="true"><Layer name="inner" touches="true"/></TouchSwitchWindow>)";
    files["screen"] = R"(<TouchSwitchScreen touches="true"/>)";
    const Layer* window = LayoutReader::read<Layer>("window");
    const Layer* screen = LayoutReader::read<Layer>("screen");
    ASSERT_TRUE(window && screen);
    EXPECT_FALSE(window->isTouchEnabled()) << "a window's touches are its own code's";
    EXPECT_TRUE(dynamic_cast<const Layer*>(window->children().front().get())->isTouchEnabled());
    EXPECT_TRUE(screen->isTouchEnabled());
    EXPECT_TRUE(LayoutReader::problems().empty());
}

TEST_F(LayoutReaderTest, BindingFaultsAreReportedButNotFatal) {
    Panel owner;
    // Three faults at once: no button, an inner that is a plain Node, and a selector that bind
    // does not list. The tree is still returned.
    EXPECT_TRUE(LayoutReader::parse("a", R"(<Node><Node name="inner"/><Button selector="onTypo"/></Node>)", &owner));
    EXPECT_FALSE(owner.inner);
    EXPECT_THAT(LayoutReader::problems(), ElementsAre(HasSubstr("button is missing"), HasSubstr("inner is of another"),
                                                      HasSubstr("onTypo cannot be bound")));
}

TEST_F(LayoutReaderTest, ABrokenFileGivesNullAndNamesItsLine) {
    const std::pair<const char*, const char*> faults[] = {{"<Stranger/>", "unregistered class Stranger"},
                                                          {R"(<Node at="1,x"/>)", "bad value \"1,x\" for at"},
                                                          {R"(<Node wobble="1"/>)", "unknown attribute wobble"},
                                                          {R"(<ColorLayer color="red"/>)", "bad value \"red\""},
                                                          {R"(<Layout file="none"/>)", "no layout \"none\""},
                                                          {R"(<Layout file="bad"/>)", "nested too deeply"},
                                                          {"<Node at=></Node>", "Error parsing"}};
    for (const auto& [element, cause] : faults) {
        files["bad"] = std::string("<Node>\n") + element + "</Node>";
        EXPECT_EQ(LayoutReader::read("bad"), nullptr) << element;
        EXPECT_THAT(LayoutReader::problems(),
                    Contains(AllOf(testing::ContainsRegex("^bad.layout:[12]: "), HasSubstr(cause))));
    }
}

}  // namespace
}  // namespace engine
