/*
 * Builds a window frame around one content node or a set of tabbed views and keeps its parts in
 * place as the size changes. Creation loads the layout and then runs initWindow, which adds the
 * content, sets up the touch blocker and calls updateWindow. That method settles windowSize_, from
 * which placeAlongEdges positions the buttons, the header and the tabs. A press on a tab goes
 * through onTabPressed to setTabWithInvoke, which switches the visible view and then calls the
 * tab's callback. The window is registered with WindowManagerOld from its constructor to its
 * destructor.
 */
#include "ui/widget/window/AdvancedWindow.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/control/Button.h"
#include "engine/input/ColorLayer.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "logic/content/ContentManager.h"
#include "logic/platform/SoundMgr.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/badge/CountIndicator.h"
#include "ui/widget/window/FrameStack.h"
#include "ui/widget/window/ModalView.h"

namespace {

// Views of tabs are added to the same layer with their tab id as tag, so a tab with this id would
// share the content's tag.
constexpr int kContentTag = 101;
constexpr float kLeftColumnWidth = 90;
constexpr float kLeftTabGap = 9;
// Used as it stands, while the two lengths above go through scaled().
constexpr float kHeaderIconGap = 50;

}  // namespace

AdvancedWindow* AdvancedWindow::createWindow(engine::Node* content, int touchPriority, engine::Size requestedSize) {
    auto* window = loadLayout<AdvancedWindow>("AdvancedWindow");
    // Content and requested size must be set before initWindow, which reads both to work out the
    // first size.
    window->content_ = content;
    window->requestedSize_ = requestedSize;
    window->setIgnoresAnchor(false);
    window->setAnchor({0.5f, 0});
    window->initWindow(touchPriority);
    return window;
}

// There is no content to measure here, so a zero on either side of the requested size leaves the
// window without a size of its own.
AdvancedWindow* AdvancedWindow::createWithSize(engine::Size requestedSize, int touchPriority) {
    return createWindow(nullptr, touchPriority, requestedSize);
}

AdvancedWindow::AdvancedWindow() {
    SoundMgr::sharedInstance()->playEffect(Sounds::OpenWindow);
    WindowManagerOld::current().registerWindow(this);
}

AdvancedWindow::~AdvancedWindow() {
    WindowManagerOld::current().unregisterWindow(this);
    SoundMgr::sharedInstance()->playEffect(Sounds::CloseWindow);
    // Null until initWindow has run.
    if (blocker_) {
        blocker_->resume();
    }
    engine::Texture::dropUnused();
}

void AdvancedWindow::onEnter() {
    Layer::onEnter();
    FrameStack::enter(*this, {closeButton_, buttonInfo_, topLayer_, tabButtonLayer_});
}

void AdvancedWindow::onExit() {
    Layer::onExit();
    FrameStack::exit(*this);
}

// Goes through FrameStack, not the layer's own setVisible, because onEnter hands this layer to
// FrameStack as one of the window's parts. The row of tabs and the help button are switched the
// same way.
void AdvancedWindow::setHeaderVisible(bool visible) {
    FrameStack::setVisible(*this, *topLayer_, visible);
}

void AdvancedWindow::showHeader(bool visible) {
    FrameStack::setVisible(*this, *tabButtonLayer_, visible);
}

// The other methods use these members without a null check, so the layout has to supply a node
// under each name.
void AdvancedWindow::bind(engine::Binder& layout) {
    layout.member("windowBorder", windowBorder_);
    layout.member("closeButton", closeButton_);
    layout.member("buttonInfo", buttonInfo_);
    layout.member("tabButtonLayer", tabButtonLayer_);
    layout.member("tabButtonLayerLeft", tabButtonLayerLeft_);
    layout.member("topLayer", topLayer_);
    layout.member("iconNode", iconNode_);
    layout.member("tabLine", tabLine_);
    layout.member("windowLayer", windowLayer_);
    layout.member("touchLayer", touchLayer_);
}

// A new window shows no tabs, header or help button. placeTab, setHeaderIcon and setTab bring them
// out once there is something to show.
void AdvancedWindow::onLayoutLoaded() {
    showHeader(false);
    setHeaderVisible(false);
    closeButton_->setZOrder(kTopZOrder);
    buttonInfo_->setZOrder(kTopZOrder);
    FrameStack::setVisible(*this, *buttonInfo_, false);
}

void AdvancedWindow::initWindow(int touchPriority) {
    if (content_) {
        // With the anchor in the lower left corner, the content's position is its corner, which
        // the centring in updateWindow counts on.
        content_->setAnchor({0, 0});
        windowLayer_->addChild(content_, 0, kContentTag);
    }
    blocker_ = GraphicUtils::ModalView::create(touchLayer_, touchPriority);
    blocker_->setOnOut({this, &AdvancedWindow::onCloseButtonPress, engine::Control::kTouchUpInside});
    // Mends a tap on the chosen tab, which takes no presses, closing the window: the row stands over the top edge.
    blocker_->addInside(tabButtonLayer_);
    // Mends a tap on the header's medallion, which stands over the top edge too, closing the window.
    blocker_->addInside(topLayer_);
    closeButton_->setTouchPriority(touchPriority);
    buttonInfo_->setTouchPriority(touchPriority);
    // A priority of 0 leaves the help button without touches.
    buttonInfo_->setTouchEnabled(touchPriority != 0);
    updateWindow();
}

void AdvancedWindow::darkenBackground() {
    engine::ColorLayer* backdrop = GraphicUtils::createDarkenBackgroundLayer();
    backdrop->setPosition(contentSize().center());
    addChild(backdrop, kBottomZOrder);
    // Kept so that updateWindow can move the dim back to the middle when the frame changes size.
    backdrop_ = backdrop;
}

void AdvancedWindow::coverWindowsUnder() {
    const std::optional<engine::Rect> under = FrameStack::coveredBox(*this);
    const engine::Rect box = worldBoundingBox();
    // With nothing underneath there is nothing to cover, and a side of zero would make the ratios
    // below divide by zero or come out as zero.
    if (!under || windowSize_.width <= 0 || windowSize_.height <= 0 || box.size.width <= 0 || box.size.height <= 0) {
        return;
    }
    // The boxes are in world units but leastSize_ is in the window's own. A window 400 wide that
    // appears 200 wide has the ratio 2, so a box 250 wide underneath asks for 500. Rounding up
    // keeps a fraction of a unit from staying uncovered.
    const float toOwnX = windowSize_.width / box.size.width;
    const float toOwnY = windowSize_.height / box.size.height;
    leastSize_ = {std::ceil(under->size.width * toOwnX), std::ceil(under->size.height * toOwnY)};
    updateWindow();
    // Over the middle of what it covers.
    if (parent()) {
        // Measured after updateWindow, since growing moves the centre of a window anchored at its
        // bottom. Both points are taken into the parent's space, because that is where the
        // position counts.
        const engine::Point centre = toWorld(contentSize().center());
        const engine::Point shift = parent()->toLocal(under->center()) - parent()->toLocal(centre);
        setPosition(position() + shift);
    }
}

void AdvancedWindow::coverWindowsShowingAsRim() {
    const std::optional<engine::Rect> under = FrameStack::coveredBox(*this);
    if (!under) {
        return;
    }
    // Only the part on the screen counts for the test. If it passes, coverWindowsUnder works with
    // the whole box again.
    const engine::Rect covered = under->intersection({{}, engine::Director::instance().visibleSize()});
    if (FrameStack::showsAsRim(covered, worldBoundingBox())) {
        coverWindowsUnder();
    }
}

// The requested size wins if both its sides are set, then the content's size, then zero. Each side
// is then raised to leastSize_ on its own. An own size of 300 by 206 with a least size of 360 by
// 256 gives 360 by 256 and puts the content at 30, 25.
void AdvancedWindow::updateWindow() {
    const bool requested = requestedSize_.width != 0 && requestedSize_.height != 0;
    windowSize_ = requested ? requestedSize_ : content_ ? content_->contentSize() : engine::Size();
    if (requested || content_) {
        windowSize_.height += scaled(6);
    }
    const engine::Size own = windowSize_;
    windowSize_ = {std::max(own.width, leastSize_.width), std::max(own.height, leastSize_.height)};
    // Also where the window comes back to its own size, which leaves its content where a larger one had it; a window
    // that never grew keeps its content where its maker put it.
    const bool grown = windowSize_ != own;
    if (grown || std::exchange(grownBefore_, grown)) {
        if (content_) {
            content_->setPosition({(windowSize_.width - own.width) / 2, (windowSize_.height - own.height) / 2});
        }
        if (backdrop_) {
            backdrop_->setPosition(windowSize_.center());
        }
    }
    // Needed besides the exchange above, which is skipped when grown is already true.
    grownBefore_ = grown;
    for (Node* node : std::initializer_list<Node*>{windowLayer_, this, touchLayer_, windowBorder_}) {
        node->setContentSize(windowSize_);
    }
    placeAlongEdges();
}

// Moves only what stands along the edges; border and content keep their sizes. The next
// updateWindow works the height out anew and drops this one.
void AdvancedWindow::takeSizeGiven() {
    // Only the height is given: a window with a column of tabs at its side is wider than its frame.
    windowSize_.height = contentSize().height;
    placeAlongEdges();
}

void AdvancedWindow::placeAlongEdges() {
    const auto [width, height] = windowSize_;
    windowBorder_->setPosition({});
    closeButton_->setPosition({width - scaled(19), height - scaled(15)});
    buttonInfo_->setPosition({scaled(19), height - scaled(15)});
    tabButtonLayer_->setPosition({width / 2, height});
    // The header icon makes way for a row of tabs along the top, there as where the tabs were added.
    const float row = tabType_ == advancedWindow::TAB_LEFT || tabs_.empty() ? 0 : tabButtonLayer_->contentSize().width;
    // In a window 600 wide, a row of tabs 400 wide puts the header at (600 - 400) / 2 - 50 = 50;
    // without a row it stands in the middle, at 300.
    topLayer_->setPosition({row > 0 ? (width - row) / 2 - kHeaderIconGap : width / 2, height});
    tabButtonLayerLeft_->setPosition({scaled(10), height - scaled(1) - 35});
}

// A name without a frame changes nothing: the earlier icon stays, and so does the header's
// visibility.
void AdvancedWindow::setHeaderIcon(const std::string& name) {
    if (engine::SpriteFrame* frame = ContentManager::current().spriteFrameInternal(name)) {
        iconNode_->removeAllChildren();
        iconNode_->addChild(engine::create<engine::Sprite>(frame));
        setHeaderVisible(true);
    }
}

void AdvancedWindow::setBackgroundTexture(const std::string& name, TextureFillType fill) {
    if (fill == FILL_NO_BORDER) {
        windowBorder_->setVisible(false);
    } else if (auto* frame = fill == FILL_BORDER ? ContentManager::current().spriteFrameInternal(name) : nullptr) {
        // The size is put back after the change, so the border still fits the window whatever size
        // the new frame brings.
        const engine::Size size = windowBorder_->contentSize();
        windowBorder_->setFrame(frame);
        windowBorder_->setContentSize(size);
    }
}

// The frame moves right to free a column for the tabs. windowSize_ stays that of the frame alone
// while contentSize() takes in the column: 500 and 590 if the scaled column is 90. The touch
// layer, which the blocker was created with, widens as well to take in the tabs.
void AdvancedWindow::setTabType(advancedWindow::TabType type) {
    tabType_ = type;
    if (type == advancedWindow::TAB_LEFT) {
        setContentSize({windowSize_.width + scaled(kLeftColumnWidth), windowSize_.height});
        windowLayer_->setPosition({scaled(kLeftColumnWidth), 0});
        touchLayer_->setContentSize(contentSize());
    }
}

void AdvancedWindow::addTab(engine::Invocation callback, int tabId, const std::string& label,
                            const std::string& iconFile, bool showIndicator, bool showWindowHelp) {
    AdvancedWindowTab* tab = AdvancedWindowTab::Load(tabType_);
    tab->setCallback({this, &AdvancedWindow::onTabPressed, engine::Control::kTouchUpInside});
    tab->setIconFile(iconFile);
    tab->setLabelText(label);
    tab->setTabId(tabId);
    tab->setShowWindowHelp(showWindowHelp);
    tab->getIndicator()->setVisible(showIndicator);
    // Must come before the tab enters tabs_, because placeTab takes the size of that map as the
    // number of tabs already there. The map keeps the first entry for an id, so each tab needs its
    // own.
    placeTab(*tab);
    tabs_.emplace(tabId, Tab{tab, std::move(callback)});
}

// A third tab has two before it. In a row of tabs 100 wide it stands at x 200 and the row becomes
// 300 wide; in a left column with tabs 40 high and a gap of 9 it hangs at y -98.
void AdvancedWindow::placeTab(AdvancedWindowTab& tab) {
    const auto before = static_cast<float>(tabs_.size());
    const engine::Size size = tab.contentSize();
    if (tabType_ == advancedWindow::TAB_LEFT) {
        tab.setIgnoresAnchor(false);
        tab.setAnchor({1, 1});
        tab.setPosition({0, -before * (size.height + scaled(kLeftTabGap))});
        tabButtonLayerLeft_->addChild(&tab);
        tabButtonLayerLeft_->setContentSize({});
        return;
    }
    const float rowWidth = (before + 1) * size.width;
    tab.setPosition({before * size.width, 0});
    tabButtonLayer_->addChild(&tab);
    tabButtonLayer_->setContentSize({rowWidth, tabButtonLayer_->contentSize().height});
    showHeader(true);
    // The header icon makes way for the row.
    topLayer_->setPositionX((windowSize_.width - rowWidth) / 2 - kHeaderIconGap);
    tabLine_->setPositionX(rowWidth / 2);
    tabLine_->setContentSize({0.9f * contentSize().width, tabLine_->contentSize().height});
}

// The view stays hidden until setTab selects its tab. One that already has a parent is left there,
// and for a repeated id the first view is kept.
void AdvancedWindow::addTab(const AdvancedWindowTabDescriptor& descriptor) {
    addTab(descriptor.callback, descriptor.tabId, descriptor.label, descriptor.iconFile);
    Node* view = descriptor.view;
    if (view && views_.emplace(descriptor.tabId, view).second) {
        view->setAnchor({0, 0});
        view->setVisible(false);
        if (!view->parent()) {
            windowLayer_->addChild(view, 0, descriptor.tabId);
        }
    }
}

AdvancedWindowTab* AdvancedWindow::getTabById(int tabId) const {
    return tabs_.contains(tabId) ? tabs_.at(tabId).button.get() : nullptr;
}

engine::Node* AdvancedWindow::getViewById(int tabId) const {
    return views_.contains(tabId) ? views_.at(tabId).get() : nullptr;
}

// Does not run the tab's callback. A tab without a view shows the content, so several tabs can
// share it. An id without a tab unselects every button and leaves the help button as it was.
void AdvancedWindow::setTab(int tabId) {
    selectedTabId_ = tabId;
    for (const auto& [id, tab] : tabs_) {
        tab.button->setSelected(id == tabId);
    }
    if (const AdvancedWindowTab* tab = getTabById(tabId)) {
        FrameStack::setVisible(*this, *buttonInfo_, showButtonInfoForAll_ || tab->getShowWindowHelp());
    }
    Node* shown = views_.contains(tabId) ? getViewById(tabId) : getContent();
    // Compared by node and not by id, so a view that two tabs share is visible for both.
    for (const auto& [id, view] : views_) {
        view->setVisible(view == shown);
    }
    if (content_) {
        content_->setVisible(content_ == shown);
    }
}

// The switch comes first, so the callback already finds the new tab selected and its view visible.
void AdvancedWindow::setTabWithInvoke(int tabId) {
    setTab(tabId);
    if (tabs_.contains(tabId)) {
        tabs_.at(tabId).callback.invoke(engine::box(tabId));
    }
}

void AdvancedWindow::setCountFotTab(int tabId, int count) {
    if (const AdvancedWindowTab* tab = getTabById(tabId)) {
        tab->getIndicator()->setCount(count);
    }
}

void AdvancedWindow::setCountOrangeFotTab(int tabId, int count) {
    if (const AdvancedWindowTab* tab = getTabById(tabId)) {
        tab->getIndicatorOrange()->setCount(count);
    }
}

// An id without a tab counts as 0; the test also keeps the null from getTabById from being used.
int AdvancedWindow::getCountForTab(int tabId) const {
    return tabs_.contains(tabId) ? getTabById(tabId)->getIndicator()->getCount() : 0;
}

int AdvancedWindow::getCountOrangeForTab(int tabId) const {
    return tabs_.contains(tabId) ? getTabById(tabId)->getIndicatorOrange()->getCount() : 0;
}

// The handler on the close button may remove this window, so it is kept alive until the frame ends
// and the call can return into a living object.
void AdvancedWindow::onCloseButtonPress() {
    keepUntilFrameEnd();
    closeButton_->sendEvents(engine::Control::kTouchUpInside);
}
