#include <climits>

#include <gmock/gmock.h>

#include "engine/input/Layer.h"
#include "engine/scene/Tintable.h"
#include "support/SceneTest.h"

using namespace engine;
using testing::ElementsAre;

namespace {

using Events = std::vector<std::string>;

template <class Base = Node>
class Probe : public Base {
public:
    Probe(Events& events, std::string name) : events_(events) { this->setName(std::move(name)); }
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
    void leave(float) {
        this->removeFromParent();
        note("left");
    }

private:
    void note(const char* event) { events_.push_back(this->name() + " " + event); }

    Events& events_;
};

class NodeTest : public SceneTest {
protected:
    ~NodeTest() override {
        scene_->removeAllChildren();
        Director::instance().shutDown();
    }

    Events events_;
};

using DirectorTest = NodeTest;

TEST_F(NodeTest, DrawsByZThenArrivalWithNegativeZBehindTheParent) {
    auto* parent = add<Probe<>>(events_, "parent");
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
    EXPECT_EQ(node->boundingBox(), (Rect{{80, 90}, {40, 20}}));
    EXPECT_EQ(layer->boundingBox(), (Rect{{100, 100}, {40, 20}}));

    node->setScaleX(-2);
    EXPECT_EQ(node->toWorld({0, 0}), (Point{140, 90}));
    EXPECT_EQ(node->toLocal({140, 90}), (Point{0, 0}));
    node->setScale(1);
    node->setRotation(90);
    EXPECT_NEAR(node->toWorldFromAnchor({10, 0}).y, 90, 1e-3);
}

TEST_F(NodeTest, OpacityCascadesOnlyWhenSwitchedOn) {
    auto* parent = add<TintedNode>();
    auto* child = create<TintedNode>();
    parent->addChild(child);
    parent->setOpacity(51);
    EXPECT_EQ(child->displayedOpacity(), 255);
    parent->setCascadesOpacity(true);
    EXPECT_EQ(child->displayedOpacity(), 51);
}

TEST_F(DirectorTest, TheLastSceneAskedForRunsNextFrameAfterTheOldOneHasDied) {
    Director& director = Director::instance();
    director.runScene(create<Probe<Scene>>(events_, "old"));
    step();
    events_.clear();

    director.runScene(create<Probe<Scene>>(events_, "skipped"));
    director.runScene(create<Probe<Scene>>(events_, "new"));
    EXPECT_EQ(director.runningScene()->name(), "old");
    step();
    EXPECT_THAT(events_, ElementsAre("old exits", "skipped dies", "old dies", "new enters", "new draws"));
}

TEST_F(DirectorTest, MapsTheScreenToTheDesignResolution) {
    Director& director = Director::instance();
    director.setFrameSize({2000, 1000});
    director.setDesignResolution({1, 500}, ResolutionPolicy::FixedHeight);
    EXPECT_EQ(director.windowSize(), (Size{1000, 500}));
    EXPECT_EQ(director.screenToWorld({200, 100}), (Point{100, 450}));

    director.setDesignResolution({500, 500}, ResolutionPolicy::ShowAll);
    EXPECT_EQ(director.viewport(), (Rect{{500, 0}, {1000, 1000}}));
    EXPECT_EQ(director.worldToScreen({0, 0}), (Point{500, 1000}));
}

}  // namespace
