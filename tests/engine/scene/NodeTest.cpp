/*
 * Checks how nodes draw, enter, exit, die, place themselves and inherit colour, and how the
 * Director swaps scenes and maps the screen. The lifecycle tests build trees of probes that append
 * to one shared event list, clear it once the setup has been logged, run a frame with step() and
 * compare the whole list in order. The other tests set properties and read the results back
 * directly, without running a frame.
 */
#include <algorithm>
#include <array>
#include <climits>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "engine/input/Layer.h"
#include "engine/scene/Tintable.h"
#include "support/SceneTest.h"

using namespace engine;
using testing::ElementsAre;

namespace {

using Events = std::vector<std::string>;

// Base may be Node or Scene, so the same recorder serves tree tests and scene switches. The enter
// and exit hooks call Base first and log afterwards.
template <class Base = Node>
class Probe : public Base {
public:
    Probe(Events& events, std::string name) : events_(events) { this->setName(std::move(name)); }
    // The name is still readable here, since the Base part is destroyed after this body.
    ~Probe() override { note("dies"); }

    void onEnter() override {
        Base::onEnter();
        note("enters");
    }
    void onExit() override {
        Base::onExit();
        note("exits");
    }
    void draw(Renderer&) override { note("draws"); }
    // Removal runs onExit before it returns, so "exits" is logged ahead of "left". Logging "left"
    // reads the name, so the node has to outlive its own removal.
    void leave(float) {
        this->removeFromParent();
        note("left");
    }

private:
    void note(const char* event) { events_.push_back(this->name() + " " + event); }

    // Not owned: the list has to outlive the probe, whose destructor still writes to it.
    Events& events_;
};

class NodeTest : public SceneTest {
protected:
    // events_ is destroyed before the base fixture's destructor runs, so the probes in the scene
    // and those held by the Director have to die here, while they can still log.
    ~NodeTest() override {
        scene_->removeAllChildren();
        Director::instance().shutDown();
    }

    Events events_;
};

using DirectorTest = NodeTest;

TEST_F(NodeTest, DrawsByZThenArrivalWithNegativeZBehindTheParent) {
    auto* parent = add<Probe<>>(events_, "parent");
    // The first pair fixes the element type for the braces after it. The extreme z values would
    // overflow a comparison done by subtraction.
    for (const auto& [name, z] : {std::pair{"top", INT_MAX}, {"first", 0}, {"bottom", INT_MIN}, {"second", 0}}) {
        parent->addChild(create<Probe<>>(events_, name), z);
    }
    events_.clear();
    step();
    EXPECT_THAT(events_, ElementsAre("bottom draws", "parent draws", "first draws", "second draws", "top draws"));
}

TEST_F(NodeTest, OneThatRemovesItselfInItsTimerDiesWithTheFrame) {
    add<Probe<>>(events_, "node")->schedule(&Probe<>::leave);
    events_.clear();
    step();
    EXPECT_THAT(events_, ElementsAre("node exits", "node left", "node dies"));
}

TEST_F(NodeTest, PlacesByAnchorExceptForLayersAndTurnsClockwise) {
    Node* node = add<Node>();
    Node* layer = add<Layer>();
    for (Node* each : {node, layer}) {
        each->setAnchor({0.5f, 0.5f});
        each->setContentSize({40, 20});
        each->setPosition({100, 100});
    }
    // The anchor moves the node's corner by half its size, 100 - 20 = 80 and 100 - 10 = 90, while
    // the layer's corner stays at its position.
    EXPECT_EQ(node->boundingBox(), (Rect{{80, 90}, {40, 20}}));
    EXPECT_EQ(layer->boundingBox(), (Rect{{100, 100}, {40, 20}}));

    // The origin lies 20 left of the anchor; times -2 that becomes 40 to the right, so x is 140
    // and y stays 90.
    node->setScaleX(-2);
    EXPECT_EQ(node->toWorld({0, 0}), (Point{140, 90}));
    EXPECT_EQ(node->toLocal({140, 90}), (Point{0, 0}));
    node->setScale(1);
    node->setRotation(90);
    // Clockwise, 10 to the right of the anchor turns into 10 below it: 100 - 10 = 90.
    // Counterclockwise would give 110.
    EXPECT_NEAR(node->toWorldFromAnchor({10, 0}).y, 90, 1e-3);
}

TEST_F(NodeTest, OpacityCascadesOnlyWhenSwitchedOn) {
    auto* parent = add<TintedNode>();
    auto* child = create<TintedNode>();
    parent->addChild(child);
    parent->setOpacity(51);
    EXPECT_EQ(child->displayedOpacity(), 255);
    // Switching the cascade on reaches a child that is already attached: 255 * 51 / 255 = 51.
    parent->setCascadesOpacity(true);
    EXPECT_EQ(child->displayedOpacity(), 51);
}

// Vertices take the colour premultiplied by the opacity, each inherited only from a parent that cascades it.
TEST_F(NodeTest, VertexColourTakesWhatTheParentCascades) {
    struct Case {
        const char* name;
        bool cascadesColor;
        bool cascadesOpacity;
        Rgba expected;
    };
    // The child is (200, 100, 50) at 204, the parent (128, 255, 0) at 51.
    const Case cases[] = {
        {"neither", false, false, premultiplied({200, 100, 50, 204})},
        {"colour", true, false, premultiplied({100, 100, 0, 204})},
        {"opacity", false, true, premultiplied({200, 100, 50, 41})},
        {"both", true, true, premultiplied({100, 100, 0, 41})},
    };
    // Cascaded channels multiply and round: red 200 * 128 / 255 = 100.4 gives 100, opacity 204 *
    // 51 / 255 = 40.8 gives 41.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = add<TintedNode>();
        auto* child = create<TintedNode>();
        parent->addChild(child);
        parent->setColor({128, 255, 0});
        parent->setOpacity(51);
        parent->setCascadesColor(c.cascadesColor);
        parent->setCascadesOpacity(c.cascadesOpacity);
        child->setColor({200, 100, 50});
        child->setOpacity(204);
        const Rgba color = child->vertexColor();
        EXPECT_EQ((std::array{color.r, color.g, color.b, color.a}),
                  (std::array{c.expected.r, c.expected.g, c.expected.b, c.expected.a}));
    }
    // A parent without a colour of its own passes nothing on from above it.
    auto* grandparent = add<TintedNode>();
    // Were this zero to pass through the plain node, the child's alpha would be 0 and not 255.
    grandparent->setOpacity(0);
    grandparent->setCascadesOpacity(true);
    auto* plain = create<Node>();
    grandparent->addChild(plain);
    auto* child = create<TintedNode>();
    plain->addChild(child);
    EXPECT_EQ(child->vertexColor().a, 255);
}

// However a node's z changes, its siblings stay ordered by z and then by arrival, the node arriving anew with each
// change, among many siblings of the same z and on both sides of the parent's own drawing.
TEST_F(NodeTest, ChildrenStayInOrderAsTheirZChanges) {
    auto* parent = add<Node>();
    std::vector<Node*> nodes;
    std::vector<std::pair<int, int>> model;  // z and arrival, by the node's place in `nodes`
    int arrivals = 0;
    for (int i = 0; i < 40; ++i) {
        const int z = i % 5 - 2;
        nodes.push_back(create<Node>());
        parent->addChild(nodes.back(), z);
        model.emplace_back(z, arrivals++);
    }
    // Pairs compare by z and then by arrival. Arrivals are unique, so there are no ties for the
    // unstable sort to shuffle.
    const auto expectOrder = [&](const std::string& after) {
        std::vector<size_t> places(nodes.size());
        std::iota(places.begin(), places.end(), size_t{0});
        std::sort(places.begin(), places.end(), [&](size_t a, size_t b) { return model[a] < model[b]; });
        std::vector<Node*> expected;
        for (size_t place : places) {
            expected.push_back(nodes[place]);
        }
        std::vector<Node*> children;
        for (const Ref<Node>& child : parent->children()) {
            children.push_back(child.get());
        }
        EXPECT_EQ(children, expected) << after;
    };
    // Each step raises or lowers one node, to a z it has, one of its neighbours has, or one beyond them all.
    const std::pair<size_t, int> steps[] = {{0, -2},  {3, 1},  {3, 1},  {17, 2},  {17, 2}, {5, -1}, {39, 9}, {39, 8},
                                            {12, -9}, {12, 0}, {20, 0}, {21, -1}, {22, 0}, {1, -1}, {1, -1}};
    for (const auto& [index, z] : steps) {
        nodes[index]->setZOrder(z);
        // A new arrival is counted even if z stays the same: node 0 already has z -2, and setting
        // it again moves it behind node 35, the last of that z.
        model[index] = {z, arrivals++};
        expectOrder("node " + std::to_string(index) + " at z " + std::to_string(z));
    }
}

TEST_F(DirectorTest, TheLastSceneAskedForRunsNextFrameAfterTheOldOneHasDied) {
    Director& director = Director::instance();
    director.runScene(create<Probe<Scene>>(events_, "old"));
    step();
    events_.clear();

    director.runScene(create<Probe<Scene>>(events_, "skipped"));
    director.runScene(create<Probe<Scene>>(events_, "new"));
    // runScene only files a request; the switch happens in the next step. The skipped scene is
    // replaced before it ever enters, yet dies only after the old one has exited.
    EXPECT_EQ(director.runningScene()->name(), "old");
    step();
    EXPECT_THAT(events_, ElementsAre("old exits", "skipped dies", "old dies", "new enters", "new draws"));
}

TEST_F(DirectorTest, MapsTheScreenToTheDesignResolution) {
    Director& director = Director::instance();
    director.setFrameSize({2000, 1000});
    // The height rules: 1000 / 500 gives a scale of 2, so the width becomes 2000 / 2 = 1000
    // whatever width was asked for. Screen y runs down and world y up, hence 500 - 100 / 2 = 450.
    director.setDesignResolution({1, 500}, ResolutionPolicy::FixedHeight);
    EXPECT_EQ(director.windowSize(), (Size{1000, 500}));
    EXPECT_EQ(director.screenToWorld({200, 100}), (Point{100, 450}));

    // The smaller of the scales 4 and 2 applies, so the view is 1000 wide and centred, with (2000
    // - 1000) / 2 = 500 left free on either side.
    director.setDesignResolution({500, 500}, ResolutionPolicy::ShowAll);
    EXPECT_EQ(director.viewport(), (Rect{{500, 0}, {1000, 1000}}));
    EXPECT_EQ(director.worldToScreen({0, 0}), (Point{500, 1000}));
}

}  // namespace
