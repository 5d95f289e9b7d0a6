/*
 * Shows a help window about battle strength, with its texts filled in from the game's string
 * table. Opening loads the layout as a view, wraps it in a window, adds that window to the running
 * scene and leaves the view a counted reference to it. The window's own close button and the
 * view's exit button share one handler, which takes the window off the scene and drops that
 * reference.
 */
#include "screens/army/help/BattleHelp.h"

#include "engine/control/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "logic/model/window/RootView.h"
#include "logic/rules/LocString.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr TextId kExitText{40175125};
// Share of the holder's width that a legend line may fill before it wraps: a holder 400 wide gives
// lines of 260.
constexpr float kLegendShare = 0.65F;

}  // namespace

BattleHelp* BattleHelp::load() {
    return loadLayout<BattleHelp>("BattleHelp");
}

// Returns null when the layout can't be loaded, so callers have to check the result. Without a
// running scene the window is still made and returned, but it has no parent and the caller has to
// place it.
AdvancedWindow* BattleHelp::openWindow() {
    BattleHelp* view = load();
    if (!view) {
        return nullptr;
    }
    AdvancedWindow* window = AdvancedWindow::createWindow(view, kWindowPriority);
    window->getCloseButton()->addHandler(view, &BattleHelp::onButtonExitPress);
    window->getCloseButton()->setTouchPriority(kButtonPriority);
    // Mends the help that stood undimmed over the army window that opened it, on the HUD and off its edge on a low
    // screen, with that window's top showing above it as if it were its own.
    window->darkenBackground();
    engine::Director& director = engine::Director::instance();
    // Centred across and set at the bottom: a visible width of 960 gives x = 480, y = 0.
    window->setPosition({director.visibleSize().width / 2, 0});
    if (engine::Scene* scene = director.runningScene()) {
        scene->addChild(window);
        if (RootView* root = RootView::current()) {
            root->placeWindow(*window);
        }
        window->coverWindowsShowingAsRim();
    }
    // The exit handler does nothing until this is set, because it closes only through this
    // reference.
    view->window_ = window;
    return window;
}

// The names have to match those in the layout. onLayoutLoaded uses the labels, the holder and the
// button without a null check, so they must be bound before it runs.
void BattleHelp::bind(engine::Binder& layout) {
    layout.member("layerHolder", layerHolder_);
    layout.member("labelHead", labelHead_);
    layout.member("labelFractionHead", labelFractionHead_);
    layout.member("labelFractionTop", labelFractionTop_);
    layout.member("labelFractionLeft", labelFractionLeft_);
    layout.member("labelFractionRight", labelFractionRight_);
    layout.member("labelTypeHead", labelTypeHead_);
    layout.member("labelTypeTop", labelTypeTop_);
    layout.member("labelTypeLeft", labelTypeLeft_);
    layout.member("labelTypeRight", labelTypeRight_);
    layout.member("labelSuperiority", labelSuperiority_);
    layout.member("labelParity", labelParity_);
    layout.member("labelInferiority", labelInferiority_);
    layout.member("labelUnknown", labelUnknown_);
    layout.member("labelWarning", labelWarning_);
    layout.member("buttonExit", buttonExit_);
    layout.selector("onButtonExitPress", &BattleHelp::onButtonExitPress);
}

void BattleHelp::onLayoutLoaded() {
    const std::pair<engine::Label*, TextId> texts[] = {
        {labelHead_, 42050034},        {labelFractionHead_, 42050037}, {labelFractionTop_, 10618},
        {labelFractionLeft_, 10621},   {labelFractionRight_, 10624},   {labelTypeHead_, 42050040},
        {labelTypeTop_, 10638},        {labelTypeLeft_, 10641},        {labelTypeRight_, 10648},
        {labelSuperiority_, 42050022}, {labelParity_, 42050025},       {labelInferiority_, 42050028},
        {labelUnknown_, 42050043},     {labelWarning_, 42050031},
    };
    for (const auto& [label, text] : texts) {
        label->setText(locString(text));
    }
    const float width = layerHolder_->contentSize().width * kLegendShare;
    // Only the legend lines and the warning wrap; the headings and the names around the two
    // diagrams keep their width.
    for (engine::Label* legend : {labelSuperiority_, labelParity_, labelInferiority_, labelUnknown_, labelWarning_}) {
        legend->setWrapWidth(width);
    }
    buttonExit_->setTouchPriority(kButtonPriority);
    buttonExit_->setTitleFont(fonts::kLargeShadow);
    buttonExit_->setTitle(locString(kExitText));
}

void BattleHelp::onButtonExitPress() {
    if (window_) {
        // The press comes from a button inside this window. Removal and the cleared reference
        // could otherwise free the window and this view while the handler is still running. A
        // second press finds no window and does nothing.
        window_->keepUntilFrameEnd();
        window_->removeFromParent();
        window_ = nullptr;
    }
}
