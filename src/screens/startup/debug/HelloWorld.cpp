/*
 * Sets up a test scene with three timed buttons, a menu and a zoomable picture. Each button gets a
 * TimeController, which disables it in onClick(), shows the remaining time on every timer change,
 * and enables it again in onMessageRecived(). The scene owns the controllers and has to switch off
 * their timers when it goes.
 */
#include "screens/startup/debug/HelloWorld.h"

#include "engine/control/Button.h"
#include "engine/control/Menu.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "logic/content/ContentManager.h"
#include "logic/net/Router.h"
#include "ui/widget/LayerPanZoom.h"

using engine::ControlState;
using engine::Director;

namespace {

constexpr float kTitleSize = 30;
constexpr float kCountdownSize = 20;

// The time factor becomes the timer's accelerate factor. It is negative throughout the table, so
// that time runs down towards the zero that onTimeChange() tests for.
struct CoolDown {
    const char* title;
    engine::Point position;
    float seconds;
    float timeFactor;
};

constexpr CoolDown kCoolDowns[] = {
    {"cheap", {180, 180}, 5, -0.5f},
    {"norm", {450, 180}, 20, -1},
    {"rich", {700, 180}, 100, -3},
};

constexpr std::pair<ControlState, const char*> kButtonPictures[] = {
    {ControlState::Normal, "big_amber_up.png"},
    {ControlState::Highlighted, "big_amber_down.png"},
    {ControlState::Disabled, "big_amber_dis.png"},
};

}  // namespace

engine::Ref<TimeController> TimeController::create(engine::Button* button, float delay) {
    auto controller = engine::makeRef<TimeController>();
    // The button and the timer are set together or not at all, so a check of button_ covers timer_
    // too.
    if (button) {
        controller->button_ = button;
        controller->timer_ = engine::makeRef<Timer>();
        // The timer now refers back to the controller that owns it, a cycle that lasts until the
        // timer is switched off.
        controller->timer_->addListener(controller);
        controller->delay_ = delay;
    }
    return controller;
}

void TimeController::onClick() {
    if (button_) {
        button_->setEnabled(false);
        // The full delay is set again on each click, so a cool-down does not continue from where
        // the last one stopped.
        timer_->setTime(delay_);
        timer_->on();
    }
}

void TimeController::onTimeChange(float /*time*/) {
    // Running out stops the timer only. The button stays disabled until onMessageRecived().
    if (timer_->getTime() < 0) {
        timer_->off();
    }
    // Only the disabled title changes, so the normal title is still there when the button is
    // enabled again.
    button_->setTitle(Timer::toString(timer_->getTime()), ControlState::Disabled);
    button_->setTitleFontSize(kCountdownSize, ControlState::Disabled);
}

void TimeController::onMessageRecived() {
    if (button_) {
        timer_->off();
        button_->setEnabled(true);
        button_->setTitleFontSize(kTitleSize);
    }
}

engine::Scene* HelloWorld::scene() {
    auto* scene = engine::create<engine::Scene>();
    // A layer that fails to initialize is left out, and the caller gets an empty scene.
    if (auto* layer = engine::create<HelloWorld>(); layer->init()) {
        scene->addChild(layer);
    }
    return scene;
}

HelloWorld::~HelloWorld() {
    for (const auto& controller : controllers_) {
        // Switching the timer off makes it let go of its controller. Without this, the two would
        // keep each other alive after the scene is gone.
        controller->getTimer()->off();
    }
    engine::Scheduler::instance().unscheduleAll(freeTimer_);
}

bool HelloWorld::init() {
    // Done before the base class is initialized, so the router has its server even if that fails.
    Router::sharedInstance()->setGameServer(GameServer::sharedInstance());
    if (!Layer::init()) {
        return false;
    }
    addMenu();
    addCoolDownButtons();
    freeTimer_ = engine::makeRef<Timer>();
    freeTimer_->setTime(10);
    freeTimer_->on();
    addPanZoomLayer();
    return true;
}

void HelloWorld::addMenu() {
    ContentManager& content = ContentManager::current();
    auto* close =
        engine::create<engine::PictureMenuItem>(content.sprite("CloseNormal.png"), content.sprite("CloseSelected.png"));
    close->setHandler({this, &HelloWorld::menuCloseCallback});
    const engine::Size item = close->contentSize();
    // Puts the item in the bottom right corner: 40 by 40 on a screen 800 wide gives {780, 20}.
    close->setPosition({Director::instance().visibleSize().width - item.width / 2, item.height / 2});

    auto* server = engine::create<engine::TextMenuItem>("Server", engine::EventHandler(), "", 20.f);
    server->setPosition({200, 200});

    auto* menu = engine::create<engine::Menu>(close);
    menu->addChild(server);
    // With the menu at the origin, its items' positions count from the corner of the layer.
    menu->setPosition({});
    addChild(menu, 1);
}

void HelloWorld::addCoolDownButtons() {
    for (const CoolDown& coolDown : kCoolDowns) {
        auto* button = engine::create<engine::Button>(coolDown.title, "", kTitleSize);
        for (const auto& [state, picture] : kButtonPictures) {
            engine::NineSlice* background = ContentManager::current().scale9Sprite(picture);
            // The outer 30 units keep their shape. On a 200 by 80 button, only the middle 140 by
            // 20 stretches both ways.
            background->setInsets({30, 30, 30, 30});
            button->setBackground(background, state);
        }
        button->setTitleColor(engine::kGray, ControlState::Disabled);
        button->setMargins(20, 10);
        button->setPreferredSize({200, 80});
        button->setTitleAnchor({0.5f, 0.4f});
        button->setZoomOnPress(false);
        button->setPosition(coolDown.position);
        // Order 10 draws the buttons above the menu at 1 and the picture layer at 0.
        addChild(button, 10);

        controllers_.push_back(TimeController::create(button, coolDown.seconds));
        controllers_.back()->getTimer()->setAccelerateFactor(coolDown.timeFactor);
    }
}

void HelloWorld::addPanZoomLayer() {
    engine::Sprite* picture = ContentManager::current().sprite("4096.png");
    // Anchored at its lower left corner, so the position below places that corner and not the
    // middle.
    picture->setAnchor({0, 0});
    picture->setPosition({600, 600});

    auto* layer = engine::create<LayerPanZoom>();
    layer->init();
    // Twice the picture's size, which leaves room for its offset from the layer's corner.
    layer->setContentSize(picture->contentSize() * 2);
    layer->setPanBoundsRect({{}, Director::instance().visibleSize()});
    layer->setMinScale(0.05f);
    layer->setPosition({});
    layer->addChild(picture);
    addChild(layer, 0);
}

void HelloWorld::menuCloseCallback() {
    Director::instance().quit();
}
