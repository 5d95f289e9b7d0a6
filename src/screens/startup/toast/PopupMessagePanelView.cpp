#include "screens/startup/toast/PopupMessagePanelView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/control/Button.h"
#include "engine/control/Control.h"
#include "engine/control/Menu.h"
#include "engine/control/ScrollView.h"
#include "engine/control/TableView.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeAs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tintable.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontTable.h"
#include "engine/text/Label.h"
#include "engine/text/Text.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/window/WindowManagerOld.h"
#include "screens/city/HudClearance.h"
#include "screens/hud/ResourcePanelView.h"
#include "screens/map/MapView.h"
#include "screens/tutorial/HintPlacer.h"
#include "screens/tutorial/TutorialView.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/LayerPanZoom.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/window/AdvancedWindow.h"
#include "ui/widget/window/ConfirmationPopup.h"
#include "ui/widget/window/TextureWindow.h"
#include "ui/window/frame/WindowBasisLayer.h"

namespace action = engine::action;

namespace {

// In the artwork's units.
constexpr float kPartGap = 3;
constexpr float kRowIndent = 16;
constexpr float kLeastHeight = 22;
constexpr float kHeadroom = 5;
constexpr float kBackgroundDrop = 2;
constexpr float kResizePerSecond = 50;

constexpr float kBackgroundInset = 18.5f;
constexpr int kRowZOrder = 2;
constexpr float kRowFadeSeconds = 3;
/// Rows that have stood this long when a later press's come have been read, as its answer, and may leave it the room.
constexpr float kReadSeconds = 1;
constexpr float kBackgroundFadeSeconds = 0.5f;
/// Where across its width the band is at least half as dark as in its middle: its ends fade in over the first
/// quarter of the picture and out over its last 35 hundredths.
constexpr float kBandShownFrom = 0.25f * 0.5f / 0.8f;
constexpr float kBandShownTo = 1 - 0.35f * 0.5f / 0.8f;
/// The least brightness of letters that read on the band's dark brown, their dark rim round them.
constexpr float kBandLetters = 0.62f;

/// The band as it stands over the city, and in a lighter brown for a screen that a window darkens.
constexpr const char* kBand = "stretching_bg_long.png";
constexpr const char* kLitBand = "stretching_bg_long_lit.png";
/// A layer as dark as this over the whole screen, as behind a window, is a dim that the band's own brown is lost on.
constexpr float kDimmingShare = 0.4f;

PopupMessageCenter& center() {
    return *Client::sharedInstance()->getPopupMessageCenter();
}

float brightness(engine::Color color) {
    return (0.36f * color.r + 0.53f * color.g + 0.11f * color.b) / 255;
}

/// The colour mixed with white until it reads on the band: the same hue, in a lighter tone.
engine::Color lighterForTheBand(engine::Color color) {
    const float now = brightness(color);
    if (now >= kBandLetters) {
        return color;
    }
    const float share = (kBandLetters - now) / (1 - now);
    const auto lift = [share](uint8_t channel) {
        return static_cast<uint8_t>(std::lround(channel + (255 - channel) * share));
    };
    return {lift(color.r), lift(color.g), lift(color.b)};
}

/// Mends letters too dark to read on the band, as an item's name in its quality's colour: they take a lighter tone.
void lightenDarkLetters(engine::Node& node) {
    if (engine::Tintable* tint = dynamic_cast<engine::Text*>(&node) ? node.tintable() : nullptr) {
        tint->setColor(lighterForTheBand(tint->color()));
    }
    for (const auto& child : node.children()) {
        lightenDarkLetters(*child);
    }
}

}  // namespace

PopupMessageView::PopupMessageView(const PopupMessage& message) {
    setTag(message.id);
    if (!message.picture.empty() && ContentManager::current().spriteFrameInternal(message.picture)) {
        engine::Sprite* picture = ContentManager::current().sprite(message.picture);
        picture->setScale(message.iconScale);
        addChild(picture);
    }
    auto* label = engine::create<engine::Label>(message.text, fonts::kLargeShadow);
    label->setColor(message.color);
    addChild(label);
    if (Node* extra = message.getNode()) {
        // The panel of the scene before may still show it.
        extra->removeFromParent(false);
        addChild(extra);
    }

    // The parts as they are drawn: a picture shown larger or smaller than its own size takes that much room.
    const auto drawn = [&](const Node& part) {
        const bool own = &part == message.getNode();
        return engine::Size{part.contentSize().width * (own ? 1 : part.scaleX()),
                            part.contentSize().height * (own ? 1 : part.scaleY())};
    };
    float height = 0;
    for (const Node* part : children()) {
        height = std::max(height, drawn(*part).height);
    }
    height *= 1.1f;
    float x = scaled(kPartGap);
    for (Node* part : children()) {
        part->setAnchor({0, 0.5f});
        part->setIgnoresAnchor(false);
        part->setPosition({x, height / 1.75f});
        x += drawn(*part).width + scaled(kPartGap);
    }
    setContentSize({x, height});
    lightenDarkLetters(*this);
}

void PopupMessageView::setOpacity(uint8_t opacity) {
    for (const Node* part : children()) {
        if (engine::Tintable* tint = part->tintable()) {
            tint->setOpacity(opacity);
        }
    }
}

PopupMessagePanelView::PopupMessagePanelView()
    : background_(ContentManager::current().scale9Sprite(kBand)), targetHeight_(scaled(kLeastHeight)) {
    background_->setInsets({.top = kBackgroundInset, .bottom = kBackgroundInset});
    background_->setAnchor({0.5f, 0});
    setBackgroundHeight(targetHeight_);
    background_->setPosition({0.1f * background_->contentSize().width, -scaled(kBackgroundDrop)});
    background_->setVisible(false);
    addChild(background_);

    scheduleUpdate();
    // What is open already came before every row that the centre replays.
    noteOpenWindows();
    center().addListener(this);
}

PopupMessagePanelView::~PopupMessagePanelView() {
    center().removeListner(this);
}

void PopupMessagePanelView::onExit() {
    listenForTouches(false);
    Node::onExit();
}

void PopupMessagePanelView::listenForTouches(bool listen) {
    if (std::exchange(listening_, listen) == listen) {
        return;
    }
    if (listen) {
        engine::TouchDispatcher::instance().addTargeted(this, kFirstTouchPriority, true);
    } else {
        engine::TouchDispatcher::instance().remove(this);
    }
}

bool PopupMessagePanelView::touchBegan(engine::Touch& touch) {
    if (!background_->isVisible() || !rowsBox().contains(touch.location())) {
        return false;
    }
    std::vector<int> waiting;
    for (const Node* child : children()) {
        if (child != background_ && center().waitsForATouch(child->tag())) {
            waiting.push_back(child->tag());
        }
    }
    for (const int id : waiting) {
        center().letGo(id);
    }
    // Mends the touch that took a waiting banner away and also opened the building's menu under it.
    return !waiting.empty();
}

void PopupMessagePanelView::onAdd(const PopupMessage& message) {
    // A window that opens in the same frame as the row came with it.
    noteOpenWindows();
    rowArrivals_[message.id] = {.arrival = ++arrivals_, .cameAt = clock_, .news = message.waitsForATouch};
    rowsCame_ = true;
    unseen_ = unseen_ || children().size() <= 1;
    auto* row = engine::create<PopupMessageView>(message);
    const float rowHeight = row->contentSize().height;
    float total = rowHeight;
    for (Node* older : children()) {
        if (older != background_) {
            older->setPositionY(older->position().y + rowHeight);
            total += older->contentSize().height;
        }
    }
    row->setAnchor({0.5f, 0});
    row->setIgnoresAnchor(false);
    row->setPosition({scaled(kRowIndent), 0});
    addChild(row, kRowZOrder);

    background_->setVisible(true);
    background_->setOpacity(255);
    background_->stopAllActions();
    targetHeight_ = std::max(total + scaled(kHeadroom), scaled(kLeastHeight));
    setBackgroundHeight(targetHeight_);
    placeClearOfWindows();
    lightTheBand();
}

void PopupMessagePanelView::onDelete(int id) {
    if (Node* row = childByTag(id)) {
        // Over a window that opened after it, a row that fades may no longer stand where it stands.
        rowArrivals_[id].fading = true;
        placedAgo_ = kReplaceSeconds;
        row->runAction(action::sequence(
            {action::fadeOut(kRowFadeSeconds), action::call(this, &PopupMessagePanelView::removeViewFinished)}));
    }
}

void PopupMessagePanelView::onHeld(int id) {
    if (const auto row = rowArrivals_.find(id); row != rowArrivals_.end() && !row->second.news) {
        row->second.news = true;
        // Placed as the window's answer when it came, it finds its own place before it is drawn there.
        if (shownWindow()) {
            placed_ = {};
            placeClearOfWindows();
        }
    }
}

void PopupMessagePanelView::onWithdraw(int id) {
    if (Node* row = childByTag(id)) {
        // The older rows above it close the gap that it leaves.
        const float y = row->position().y;
        const float height = row->contentSize().height;
        for (Node* older : children()) {
            if (older != background_ && older != row && older->position().y > y) {
                older->setPositionY(older->position().y - height);
            }
        }
        row->stopAllActions();
        removeViewFinished(row);
    }
}

void PopupMessagePanelView::removeViewFinished(Node* row) {
    rowArrivals_.erase(row->tag());
    removeChild(row);
    float top = 0;
    for (const Node* child : children()) {
        if (child != background_) {
            top = std::max(top, child->position().y + child->contentSize().height);
        }
    }
    targetHeight_ = top != 0 ? top + scaled(kHeadroom) : scaled(kLeastHeight);
    if (top == 0) {
        keptScale_.reset();
        madeWay_.reset();
        alone_.reset();
        // Hidden once faded, so that nothing takes it for a banner that still shows.
        background_->runAction(action::sequence({action::fadeOut(kBackgroundFadeSeconds), action::hide()}));
    }
}

void PopupMessagePanelView::setRestPosition(engine::Point position) {
    rest_ = position;
    placeClearOfWindows();
}

void PopupMessagePanelView::update(float seconds) {
    clock_ += seconds;
    const float height = background_->contentSize().height;
    if (height != targetHeight_) {
        const float reach = scaled(kResizePerSecond) * seconds;
        setBackgroundHeight(std::clamp(targetHeight_, height - reach, height + reach));
    }
    placedAgo_ += seconds;
    // Only rows that wait for a touch take one, so that the panel is no control of the screen the rest of the time.
    listenForTouches(isRunning() && std::ranges::any_of(children(), [&](const auto& child) {
                         return child.get() != background_ && center().waitsForATouch(child->tag());
                     }));
    noteOpenWindows();
    keepOverTheWindow();
    // Mends an answer that came with the press that closed its window, as the support's thanks for a message sent,
    // and stood at the size and place it was given beside that window: not drawn there, it is placed without one.
    if (std::exchange(unseen_, false) && placed_.window && !shownWindow()) {
        placed_ = {};
        keptScale_.reset();
        setScale(1);
    }
    if (background_->isVisible() && children().size() > 1) {
        // Mends rows that grew while read when their window's list opened: drawn once, they grow no more.
        keptScale_ = std::min(keptScale_.value_or(scale()), scale());
    }
    if (background_->isVisible()) {
        placeClearOfWindows();
        lightTheBand();
    } else if (placed_.window && !shownWindow()) {
        // No row shows, so where the panel stands shows nothing; the first row to come places it at once.
        placed_ = {};
    }
}

void PopupMessagePanelView::noteOpenWindows() {
    std::erase_if(windowArrivals_, [](const auto& seen) { return !seen.first; });
    const WindowManagerOld& windows = WindowManagerOld::current();
    for (const auto* open : {&windows.openWindows(), &windows.openAlerts()}) {
        for (BackButtonInterface* each : *open) {
            auto* window = dynamic_cast<engine::Node*>(each);
            if (!window ||
                std::ranges::any_of(windowArrivals_, [&](const auto& seen) { return seen.first == window; })) {
                continue;
            }
            // Mends the answer that a window's own list, as the settings' languages, took for news older than it:
            // a part of a window that counts as one while it is open came with that window.
            const auto holder = std::ranges::find_if(
                windowArrivals_, [&](const auto& seen) { return seen.first && holds(*seen.first, *window); });
            windowArrivals_.emplace_back(window, holder != windowArrivals_.end() ? holder->second : ++arrivals_);
        }
    }
}

bool PopupMessagePanelView::answersWindow(const engine::Node& window) const {
    const auto seen = std::ranges::find_if(windowArrivals_, [&](const auto& each) { return each.first == &window; });
    return seen != windowArrivals_.end() && std::ranges::any_of(rowArrivals_, [&](const auto& row) {
               return row.second.arrival > seen->second && !row.second.news;
           });
}

std::vector<engine::Node*> PopupMessagePanelView::fadingBefore(const engine::Node& window) const {
    const auto seen = std::ranges::find_if(windowArrivals_, [&](const auto& each) { return each.first == &window; });
    std::vector<engine::Node*> older;
    if (seen == windowArrivals_.end()) {
        return older;
    }
    for (const auto& child : children()) {
        const auto row = rowArrivals_.find(child->tag());
        if (child != background_ && row != rowArrivals_.end() && row->second.fading &&
            row->second.arrival < seen->second) {
            older.push_back(child.get());
        }
    }
    return older;
}

bool PopupMessagePanelView::holds(const engine::Node& outer, const engine::Node& inner) {
    for (const engine::Node* node = inner.parent(); node; node = node->parent()) {
        if (node == &outer) {
            return true;
        }
    }
    return false;
}

bool PopupMessagePanelView::sameWindow(const engine::Node& window) const {
    if (placed_.window == &window) {
        return true;
    }
    const auto placed =
        std::ranges::find_if(windowArrivals_, [&](const auto& seen) { return seen.first == placed_.window; });
    return placed_.window && placed != windowArrivals_.end() && placed->first &&
           (holds(*placed->first, window) || holds(window, *placed->first));
}

const engine::Node* PopupMessagePanelView::shownWindow() {
    const auto* window = dynamic_cast<const engine::Node*>(WindowManagerOld::current().topWindow());
    return window && window->isRunning() ? window : nullptr;
}

namespace {

/// What a window shows: its own box, or for a layer that spans the screen (a fan of cards over a darkened city), the
/// boxes of the parts on it that do not.
engine::Rect occupiedBox(const engine::Node& window, engine::Size screen) {
    const engine::Rect box = window.worldBoundingBox();
    const auto spansScreen = [&](const engine::Rect& rect) {
        return rect.size.width >= screen.width - 1 && rect.size.height >= screen.height - 1;
    };
    if (!spansScreen(box)) {
        return box;
    }
    std::optional<engine::Rect> parts;
    for (const auto& child : window.children()) {
        const engine::Rect part = child->worldBoundingBox();
        if (child->isVisible() && !spansScreen(part) && part.size.width > 0 && part.size.height > 0) {
            parts = parts ? parts->united(part) : part;
        }
    }
    return parts.value_or(box);
}

template <class Kind>
const engine::Node* findFirst(const engine::Node& node) {
    if (dynamic_cast<const Kind*>(&node)) {
        return &node;
    }
    for (const auto& child : node.children()) {
        if (const engine::Node* found = findFirst<Kind>(*child)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

float PopupMessagePanelView::countersFoot() {
    const float screenHeight = engine::Director::instance().windowSize().height;
    if (!counters_ && parent()) {
        counters_ = const_cast<engine::Node*>(findFirst<ResourcePanelView>(*parent()));
    }
    const engine::Node* counters = counters_.get();
    return counters && counters->isVisible() ? std::min(counters->worldBoundingBox().minY(), screenHeight)
                                             : screenHeight;
}

namespace {

float coverOf(const engine::Rect& place, const std::vector<engine::Rect>& areas) {
    float covered = 0;
    for (const engine::Rect& area : areas) {
        const engine::Rect common = place.intersection(area);
        covered += common.size.width * common.size.height;
    }
    return covered;
}

/// What a running lesson points at, on the screen: its hint, which stands where it would without the banners, its
/// target, the arrow over its whole sway, and the row of the list that holds the target.
std::vector<engine::Rect> pointedAt(const engine::Rect& screen) {
    std::vector<engine::Rect> boxes;
    const TutorialView& lesson = *TutorialView::sharedInstance();
    const TutorialPaperLayer* hint = lesson.getHintTextLayer();
    if (hint && hint->isRunning() && hint->isVisible() && hint->getTextBox()) {
        boxes.push_back(hint->getTextBox()->worldBoundingBox().intersection(screen));
    }
    const engine::Node* target = lesson.getTarget();
    if (!target || !target->parent() || !target->isRunning()) {
        return boxes;
    }
    for (const engine::Node* node = target; node; node = node->parent()) {
        // The hint's own button lies within the hint.
        if (!node->isVisible() || node == hint) {
            return boxes;
        }
    }
    boxes.push_back(lesson.getRectFromTouchRect().intersection(screen));
    if (const engine::Rect arrow = lesson.arrowArea().intersection(screen); arrow.size.width > 0) {
        boxes.push_back(arrow);
    }
    const engine::TableCell* row = nullptr;
    for (const engine::Node* node = target; node; node = node->parent()) {
        if (const auto* table = dynamic_cast<const engine::TableView*>(node); table && row) {
            if (table->dataSource() && row->index() != engine::TableCell::kNoIndex) {
                auto* source = table->dataSource();
                const engine::Size size =
                    source->tableCellSizeForIndex(const_cast<engine::TableView*>(table), row->index());
                const engine::Point low = table->container()->toWorld(row->position());
                const engine::Point high =
                    table->container()->toWorld(row->position() + engine::Point{size.width, size.height});
                const engine::Rect shown = engine::Rect{low, {high.x - low.x, high.y - low.y}}.intersection(
                    table->worldBoundingBox().intersection(screen));
                boxes.push_back(shown);
            }
            break;
        }
        row = row ? row : dynamic_cast<const engine::TableCell*>(node);
    }
    return boxes;
}

/// What a place of the rows would hide, from the worst to the least: what a running lesson points at, the controls
/// and counters around the window, the window's headers, its other texts and buttons, its pictures, the edges of its
/// grounds (its rows' cards and wells), and the rest of it; and last the air about the controls and counters, so that
/// the rows stand off them where there is room, not flush. Mends the many rows of a bundle that found no room and lay
/// over the offer's price rather than its pictures: a picture says less than words and buttons.
enum Cover {
    kLessonCover,
    kHudCover,
    kHeaderCover,
    kContentCover,
    kPictureCover,
    kEdgeCover,
    kWindowCover,
    kAirCover,
    kCovers
};

/// How far from the middle of a window's column, as a share of its width, an answer's words still stand under it.
constexpr float kCentredShare = 0.1f;
/// How much more a step aside from the middle of a window's column weighs than a step away from the rows' rest.
constexpr float kFarFromMiddle = 1000;

/// The air that the rows keep about the controls and counters around the window where they can, in the art's units.
constexpr float kHudAir = 4;

using Covered = std::array<std::vector<engine::Rect>, kCovers>;

bool hasArea(const engine::Rect& box) {
    return box.size.width > 0 && box.size.height > 0;
}

/// A stretched panel of a window as large as this share of it is its frame or ground, which says nothing; so is a
/// picture of that size on which another part of the window lies, as a backdrop. One that nothing lies on is shown to
/// be looked at, as the welcome's picture of the town.
constexpr float kGroundShare = 0.1f;

/// A part of the window that it draws, as it stands on the screen, for telling its grounds from its pictures.
struct DrawnPart {
    const engine::Node* node = nullptr;
    engine::Rect box;
    /// A picture as large as a ground, which counts only if nothing lies on it.
    bool large = false;
    /// A stretched panel as large as a ground: the window's own, a well or a row's card.
    bool ground = false;
    /// Of a window under the top one, which counts only for its grounds' edges.
    bool under = false;
};

float areaOf(const engine::Rect& box) {
    return box.size.width * box.size.height;
}

/// Whether another part of the window, smaller than the picture and not one that holds it, has half of itself on it.
bool liesOn(const DrawnPart& picture, const std::vector<DrawnPart>& parts) {
    return std::ranges::any_of(parts, [&](const DrawnPart& part) {
        if (part.under || part.node == picture.node || areaOf(part.box) >= areaOf(picture.box)) {
            return false;
        }
        for (const engine::Node* holder = picture.node->parent(); holder; holder = holder->parent()) {
            if (holder == part.node) {
                return false;
            }
        }
        return 2 * areaOf(part.box.intersection(picture.box)) >= areaOf(part.box);
    });
}

/// What the player takes for the window on top: the frame, or the window that carries it in its layout with the texts,
/// pictures and buttons that it lays over the frame, as the lessons' window does its prizes and the bag its items.
const engine::Node& windowWithContent(const engine::Node& window) {
    // A framework window's frame is the first part of its view's layout, as large as the view; so is the frame of
    // an older window that no owner holds and that lays its parts over it in its own layout, as the support's.
    // Mends the support's answer that lay across the edge of its text's panel, which counted as no part of it.
    const auto* older = dynamic_cast<const TextureWindow*>(&window);
    if (const engine::Node* view = dynamic_cast<const WindowBasisLayer*>(&window) || (older && !older->getOwner())
                                       ? window.parent()
                                       : nullptr) {
        const engine::Rect frame = window.worldBoundingBox();
        const engine::Rect box = view->worldBoundingBox();
        if (hasArea(box) && box.size.width <= frame.size.width + 1 && box.size.height <= frame.size.height + 1) {
            return *view;
        }
    }
    // A congratulation's frame is only its background: its picture, rays and prizes are the popup's.
    for (const engine::Node* node = window.parent(); node; node = node->parent()) {
        if (const auto* popup = dynamic_cast<const ConfirmationPopup*>(node);
            popup && static_cast<const engine::Node*>(popup->getWindow()) == &window) {
            return *popup;
        }
    }
    const auto* owner = older ? dynamic_cast<const engine::Node*>(older->getOwner()) : nullptr;
    for (const engine::Node* node = window.parent(); owner && node; node = node->parent()) {
        if (node == owner) {
            return *owner;
        }
    }
    return window;
}

/// The edges of a ground of the window, a pixel within it, so that rows flush with it lie on neither side.
std::array<engine::Rect, 4> groundEdges(const engine::Rect& box) {
    constexpr float kInside = 1;
    constexpr float kThick = 1;
    if (box.size.width <= 2 * (kInside + kThick) || box.size.height <= 2 * (kInside + kThick)) {
        return {};
    }
    const float left = box.minX() + kInside;
    const float bottom = box.minY() + kInside;
    const float width = box.size.width - 2 * kInside;
    const float height = box.size.height - 2 * kInside;
    return {engine::Rect{{left, bottom}, {width, kThick}},
            engine::Rect{{left, box.maxY() - kInside - kThick}, {width, kThick}},
            engine::Rect{{left, bottom}, {kThick, height}},
            engine::Rect{{box.maxX() - kInside - kThick, bottom}, {kThick, height}}};
}

/// The windows that a place of the rows is sought about: the one on top, and those that stay open under it.
struct WindowsShown {
    const engine::Node* top = nullptr;
    std::vector<const engine::Node*> under;
};

/// Where a text's letters show on the screen: its box, with the dark rim and the drop shadow that its font draws round
/// the letters past it.
engine::Rect inkBox(const engine::Node& node) {
    const auto* text = engine::nodeAs<engine::Text>(&node);
    const engine::TextLayout* layout = text ? &text->layout() : nullptr;
    if (!layout || !layout->font || layout->font->size <= 0) {
        return node.worldBoundingBox();
    }
    const float enlargement = layout->fontSize / layout->font->size;
    const float rim = layout->font->outline * enlargement;
    const float drop = layout->font->shadow * enlargement;
    const engine::Size size = node.contentSize();
    return node.worldTransform().apply(
        engine::Rect{{-rim, -rim - drop}, {size.width + 2 * rim, size.height + 2 * rim + drop}});
}

/// The texts, buttons and headers under `node`, and the window's pictures, of a list only what its view lets through.
/// Outside the windows the texts and buttons count as the HUD's, and the city under it is no part of them; within a
/// window under the top one, as that window's words. `whole` is what the window covers on the screen; `parts` gathers
/// what the window draws.
void collectCovered(const engine::Node& node, const WindowsShown& windows, const engine::Rect& whole, bool inWindow,
                    bool inUnder, engine::Rect clip, Covered& covered, std::vector<DrawnPart>& parts) {
    if (!node.isVisible() || engine::nodeAs<PopupMessagePanelView>(&node) || engine::nodeAs<LayerPanZoom>(&node)) {
        return;
    }
    inWindow = inWindow || &node == windows.top;
    inUnder = inUnder || std::ranges::find(windows.under, &node) != windows.under.end();
    const auto add = [&](Cover cover, const engine::Rect& box) {
        if (const engine::Rect shown = box.intersection(clip); hasArea(shown)) {
            covered[cover].push_back(shown);
        }
    };
    const Cover own = inWindow || inUnder ? kContentCover : kHudCover;
    const bool text = engine::nodeAs<engine::Text>(&node) || engine::nodeAs<engine::Control>(&node) ||
                      engine::nodeAs<engine::MenuItem>(&node);
    const bool panel = engine::nodeAs<engine::NineSlice>(&node);
    const bool picture = engine::nodeAs<engine::Sprite>(&node);
    if (text) {
        // Mends an answer flush on a card's line of words, which counted its box alone and lay on the shadow of its
        // letters, as over the army centre's Effectiveness after a Release.
        add(own, inkBox(node));
    } else if (!inWindow && engine::nodeAs<ResourcePanelView>(&node)) {
        add(kHudCover, node.worldBoundingBox());
    }
    if (inUnder && !inWindow && panel) {
        if (const engine::Rect box = node.worldBoundingBox().intersection(clip);
            hasArea(box) && areaOf(node.worldBoundingBox()) >= kGroundShare * areaOf(whole)) {
            parts.push_back({.node = &node, .box = box, .ground = true, .under = true});
        }
    }
    if (inWindow && (text || panel || picture)) {
        const bool large = areaOf(node.worldBoundingBox()) >= kGroundShare * areaOf(whole);
        if (const engine::Rect box = node.worldBoundingBox().intersection(clip); hasArea(box)) {
            parts.push_back({.node = &node, .box = box, .large = large && picture, .ground = large && panel});
        }
        if (!text && !large) {
            add(kPictureCover, node.worldBoundingBox());
        }
    }
    if (const auto* frame = engine::nodeAs<TextureWindow>(&node); frame && (inWindow || inUnder)) {
        if (const engine::Sprite* header = frame->getHeaderSprite(); header && header->isVisible()) {
            add(kHeaderCover, header->worldBoundingBox());
        }
    }
    if (const auto* list = engine::nodeAs<engine::ScrollView>(&node); list && list->clips()) {
        clip = clip.intersection(list->worldBoundingBox());
    }
    for (const auto& child : node.children()) {
        collectCovered(*child, windows, whole, inWindow, inUnder, clip, covered, parts);
    }
}

/// The map's compass arrows under `node`, which stand on the screen's edges as the HUD's buttons do.
void collectCompass(const engine::Node& node, std::vector<engine::Rect>& out) {
    for (const auto& child : node.children()) {
        if (!child->isVisible()) {
            continue;
        }
        const int tag = child->tag();
        if (engine::nodeAs<engine::Button>(child.get()) &&
            (tag == MapView::kArrowTop || tag == MapView::kArrowBottom || tag == MapView::kArrowLeft ||
             tag == MapView::kArrowRight)) {
            out.push_back(hudClearance::drawnBox(*child));
            continue;
        }
        collectCompass(*child, out);
    }
}

/// What of the scene's own controls the rows leave in sight as they do the HUD: its plates and bar, and on the map
/// the compass.
std::vector<engine::Rect> hudInSight(const engine::Scene& scene) {
    std::vector<engine::Rect> plates = HintPlacer::hudPlates(scene, TutorialView::sharedInstance());
    if (const MapView* map = MapView::current(); map && map->isRunning()) {
        collectCompass(*map, plates);
    }
    return plates;
}

/// The windows that stay open under `top`, as the mail under a promo code's window.
std::vector<const engine::Node*> openUnder(const engine::Node& top) {
    std::vector<const engine::Node*> under;
    const WindowManagerOld& windows = WindowManagerOld::current();
    for (const auto* list : {&windows.openWindows(), &windows.openAlerts()}) {
        for (BackButtonInterface* each : *list) {
            const auto* window = dynamic_cast<const engine::Node*>(each);
            if (window && window != &top && window->isRunning() && window->isVisible()) {
                under.push_back(window);
            }
        }
    }
    return under;
}

/// What the windows that stay open under `top` show.
std::vector<engine::Rect> windowsUnder(const engine::Node& top, engine::Size screen) {
    std::vector<engine::Rect> boxes;
    for (const engine::Node* window : openUnder(top)) {
        boxes.push_back(occupiedBox(*window, screen));
    }
    return boxes;
}

/// The largest stretched panel under `node` that is shown.
void largestPanel(const engine::Node& node, const engine::NineSlice*& largest) {
    if (!node.isVisible()) {
        return;
    }
    if (const auto* panel = engine::nodeAs<engine::NineSlice>(&node);
        panel && (!largest || areaOf(panel->worldBoundingBox()) > areaOf(largest->worldBoundingBox()))) {
        largest = panel;
    }
    for (const auto& child : node.children()) {
        largestPanel(*child, largest);
    }
}

/// The border of the window's frame as it is drawn: the strips of its stretched panel that keep their size, where
/// the window's words never stand. Nothing for a window that no such panel frames.
std::vector<engine::Rect> frameBorder(const engine::Node& window) {
    constexpr float kFraming = 0.9f;
    const engine::NineSlice* frame = nullptr;
    largestPanel(window, frame);
    if (!frame || areaOf(frame->worldBoundingBox()) < kFraming * areaOf(window.worldBoundingBox()) ||
        frame->contentSize().width <= 0 || frame->contentSize().height <= 0) {
        return {};
    }
    const engine::Rect box = frame->worldBoundingBox();
    const engine::Size third{frame->originalSize().width / 3, frame->originalSize().height / 3};
    const engine::NineSlice::Insets insets =
        frame->insets() == engine::NineSlice::Insets{}
            ? engine::NineSlice::Insets{third.width, third.height, third.width, third.height}
            : frame->insets();
    const float across = box.size.width / frame->contentSize().width;
    const float up = box.size.height / frame->contentSize().height;
    const float left = std::min(insets.left * across, box.size.width / 2);
    const float right = std::min(insets.right * across, box.size.width / 2);
    const float bottom = std::min(insets.bottom * up, box.size.height / 2);
    const float top = std::min(insets.top * up, box.size.height / 2);
    return {{box.origin, {box.size.width, bottom}},
            {{box.minX(), box.maxY() - top}, {box.size.width, top}},
            {box.origin, {left, box.size.height}},
            {{box.maxX() - right, box.minY()}, {right, box.size.height}}};
}

/// Whether what `node` draws comes after the rows standing in `root` at `rowsZ`, and so over them.
bool drawnOverRows(const engine::Node& node, const engine::Node& root, int rowsZ) {
    const engine::Node* top = &node;
    while (top->parent() && top->parent() != &root) {
        top = top->parent();
    }
    return top->parent() == &root && top->zOrder() > rowsZ;
}

/// All that rows shown with `window` on top may hide, by kind, of what stands under `root`, the rows standing there
/// at `rowsZ`.
Covered coveredAround(const engine::Node* root, const engine::Node& window, engine::Size screen, int rowsZ) {
    Covered covered;
    covered[kLessonCover] = pointedAt({{}, screen});
    if (root) {
        const engine::Node& shown = windowWithContent(window);
        engine::Rect whole = window.worldBoundingBox();
        if (const engine::Rect box = shown.worldBoundingBox(); hasArea(box)) {
            whole = whole.united(box);
        }
        std::vector<DrawnPart> parts;
        WindowsShown windows{.top = &shown};
        for (const engine::Node* under : openUnder(window)) {
            windows.under.push_back(&windowWithContent(*under));
        }
        collectCovered(*root, windows, whole, false, false, {{}, screen}, covered, parts);
        // Mends rows put under a window drawn over them, as under a new rank's rays and picture, where they could not
        // be read: none of what it draws is ground for them.
        const bool over = drawnOverRows(shown, *root, rowsZ);
        for (const DrawnPart& part : parts) {
            const bool backdrop = part.large && liesOn(part, parts);
            if ((part.large && !backdrop) || (over && !part.under && (part.large || part.ground))) {
                covered[kPictureCover].push_back(part.box);
            }
            // Mends rows that stood on a window across the edges of its rows' cards, as over the army centre's
            // Effectiveness and Resources: on a window they stand on one ground, within it or clear of it.
            if (part.ground || backdrop) {
                std::ranges::copy(groundEdges(part.box), std::back_inserter(covered[kEdgeCover]));
            }
        }
        // Mends an answer that lay across the settings' foot, half on the parchment and half on the wooden frame:
        // the border of a window's frame, or of one open under it, is no ground for rows either.
        std::ranges::copy(frameBorder(window), std::back_inserter(covered[kEdgeCover]));
        for (const engine::Node* under : openUnder(window)) {
            std::ranges::copy(frameBorder(*under), std::back_inserter(covered[kEdgeCover]));
        }
    }
    // The plates and the bar as they are drawn, with the badges that stand out of their buttons, as they count once
    // the window has gone; a layer over the whole screen, as a fan of cards, hides only what its parts stand over.
    if (const engine::Scene* scene = engine::Director::instance().runningScene()) {
        const engine::Rect shown = occupiedBox(window, screen);
        for (const engine::Rect& plate : hudInSight(*scene)) {
            if (shown.intersection(plate) != plate) {
                covered[kHudCover].push_back(plate.intersection({{}, screen}));
            }
        }
    }
    return covered;
}

}  // namespace

namespace {

/// The sizes that the rows take, from their own down, where no place beside a window leaves it and its words in sight.
constexpr std::array<float, 4> kNarrowerScales{1.0f, 0.85f, 0.72f, 0.6f};
/// The least height of the rows' capitals on the screen, in pixels: those of the chat's box on a phone's small screen.
constexpr float kReadableCapitals = 10.5f;
/// Where the game's news looks for room while a window is open: off it, and then on its ground within its frame.
constexpr std::array<bool, 2> kNewsPasses{false, true};

/// The height on the screen of a capital of the message's own words in each row under `panel`, the least of them;
/// none without a row. The figures of an extra node, as a price, keep their own smaller letters.
std::optional<float> leastCapitals(const engine::Node& panel) {
    std::optional<float> least;
    for (const auto& row : panel.children()) {
        for (const auto& part : row->children()) {
            const auto* label = dynamic_cast<const engine::Label*>(part.get());
            if (!label || label->text().empty() || label->contentSize().height <= 0) {
                continue;
            }
            const engine::TextLayout& layout = label->layout();
            if (layout.font && layout.font->face) {
                // Mends capitals held to a least height in points, which a short screen draws below it: it is pixels.
                const float onScreen = label->worldBoundingBox().size.height / label->contentSize().height *
                                       engine::Director::instance().pixelsPerPoint();
                const float own =
                    static_cast<float>(layout.font->face->rasterize(U'H', layout.fontSize, 0, 0).height) * onScreen;
                least = least ? std::min(*least, own) : own;
            }
        }
    }
    return least;
}

}  // namespace

std::vector<float> PopupMessagePanelView::sizes() const {
    // Mends rows shrunk past reading, with capitals of eight pixels on a small screen: no size takes them below the
    // chat's letters.
    float least = 0;
    if (const std::optional<float> capitals = leastCapitals(*this); capitals && *capitals > 0 && scale() > 0) {
        least = std::min(kReadableCapitals * scale() / *capitals, 1.0f);
    }
    // Drawn once, they grow no more: they keep their size, or take a smaller one only where they must make way.
    const float largest = keptScale_.value_or(kNarrowerScales.front());
    std::vector<float> scales{std::max(largest, least)};
    for (const float each : kNarrowerScales) {
        if (const float size = std::max(each, least); size < scales.back()) {
            scales.push_back(size);
        }
    }
    return scales;
}

namespace {

/// Whether a place hides nothing of the first `kinds` kinds of what it may hide.
bool clearUpTo(std::span<const float> score, int kinds) {
    return std::all_of(score.begin(), score.begin() + kinds, [](float s) { return s == 0; });
}

}  // namespace

engine::Point PopupMessagePanelView::placeBeside(const engine::Node& window, float ceiling, bool offWindow,
                                                 bool answers, bool news, bool& clear) {
    static_assert(kCovers == kCoverKinds);
    // The rows take the largest size at which some place hides nothing of the window, its frame included, nor of what
    // is around it. Rows about the window may else lie on the part of it that says nothing, at the largest size at
    // which some place hides nothing that is read; failing both, they take the size whose best place hides least.
    const int counted = offWindow ? kAirCover : kWindowCover;
    struct Candidate {
        engine::Point place;
        PlaceScore score{};
        float scale = 0;
    };
    // Rows that answer a press in the window stand with it, in its column or at its side: where such a place at some
    // size hides nothing, else where one hides nothing that is read, on the window's free space; failing both, they
    // stand wherever the rows of any other kind would. News that finds no room off the window nor on its ground
    // within its frame stands so too, wholly on the window rather than across its edge.
    std::optional<Candidate> onWindow;
    const std::vector<float> scales = sizes();
    // Mends a raid's warning that stood on the window's foot as if it answered a press there: news keeps off it.
    const float screenTop = engine::Director::instance().windowSize().height;
    for (const bool onGround : news ? std::span<const bool>(kNewsPasses) : std::span<const bool>()) {
        for (const float scale : scales) {
            setScale(scale);
            PlaceScore score{};
            const engine::Point place =
                placeBesideAtScale(window, onGround ? ceiling : screenTop, false, onGround, score);
            if (clearUpTo(score, onGround ? kWindowCover : kAirCover)) {
                clear = true;
                return place;
            }
        }
    }
    // Mends an answer that stood at the window's lower left, off its middle, where the bar's buttons stood under the
    // window and the place nearest the panel's rest came first: the player looks for it under or over the window's
    // middle, so a place there at any size that reads comes before one aside.
    if (answers && !news) {
        if (const std::optional<engine::Point> place = placeCentred(window, ceiling, scales)) {
            clear = true;
            return *place;
        }
    }
    for (const float scale : answers || news ? std::span<const float>(scales) : std::span<const float>()) {
        setScale(scale);
        Candidate candidate{.scale = scale};
        candidate.place = placeBesideAtScale(window, ceiling, true, false, candidate.score);
        if (clearUpTo(candidate.score, kAirCover)) {
            clear = true;
            return candidate.place;
        }
        if (!onWindow && clearUpTo(candidate.score, news ? kWindowCover : counted)) {
            onWindow = candidate;
        }
    }
    // Where the rows stand at `place`, what shows of their band keeps to the column of the window and those under it.
    const auto inColumnAt = [&](engine::Point place) {
        const engine::Size screen = engine::Director::instance().windowSize();
        engine::Rect stack = occupiedBox(window, screen);
        for (const engine::Rect& box : windowsUnder(window, screen)) {
            stack = stack.united(box);
        }
        const engine::Rect band = rowsBoxAt(place, false);
        constexpr float kSlack = 1;
        return band.minX() >= stack.minX() - kSlack && band.maxX() <= stack.maxX() + kSlack;
    };
    // Mends an answer that found no room beside its window with its band's faded ends and lay across the edge of its
    // words' panel: in the window's column only what shows of the band needs room, as off a window.
    for (const float scale : answers ? std::span<const float>(scales) : std::span<const float>()) {
        setScale(scale);
        PlaceScore score{};
        bandOnly_ = true;
        const engine::Point place = placeBesideAtScale(window, ceiling, true, false, score);
        bandOnly_ = false;
        if (clearUpTo(score, kAirCover) && inColumnAt(place)) {
            clear = true;
            return place;
        }
    }
    // Mends an answer with no room beside the window that lay across the edge of the garrison's reserve and its frame:
    // on the window's ground its band's faded ends may lie on the edges, as the news' do, so that one ground holds it.
    for (const float scale : answers && !onWindow ? std::span<const float>(scales) : std::span<const float>()) {
        setScale(scale);
        Candidate candidate{.scale = scale};
        candidate.place = placeBesideAtScale(window, ceiling, true, true, candidate.score);
        // Its faded ends too lie on the window, over nothing beside it, as a lesson's hint.
        const engine::Rect band = rowsBoxAt(candidate.place, true);
        const engine::Rect shown = occupiedBox(window, engine::Director::instance().windowSize());
        constexpr float kSlack = 1;
        const bool onIt = band.minX() >= shown.minX() - kSlack && band.maxX() <= shown.maxX() + kSlack &&
                          band.minY() >= shown.minY() - kSlack && band.maxY() <= shown.maxY() + kSlack;
        if (onIt && clearUpTo(candidate.score, kWindowCover)) {
            onWindow = candidate;
            break;
        }
    }
    if (onWindow) {
        clear = true;
        setScale(onWindow->scale);
        return onWindow->place;
    }
    // Mends two rows of an answer that lay across the army centre's cards after a Release, where no ground of the
    // window held them: they stand off it, where what shows of the band hides nothing, its faded ends aside.
    for (const float scale : answers ? std::span<const float>(scales) : std::span<const float>()) {
        setScale(scale);
        PlaceScore score{};
        bandOnly_ = true;
        const engine::Point place = placeBesideAtScale(window, ceiling, true, false, score, false);
        bandOnly_ = false;
        if (clearUpTo(score, kAirCover)) {
            clear = true;
            return place;
        }
    }
    std::vector<Candidate> candidates;
    for (const float scale : scales) {
        setScale(scale);
        // Mends an answer with no room in the window's column that stood across the window's edge: it stands wholly
        // on the window or wholly off it, unless that hides more of what is read.
        Candidate whole{.scale = scale};
        whole.place = placeBesideAtScale(window, ceiling, answers || news, false, whole.score, false);
        Candidate candidate{.scale = scale};
        candidate.place = placeBesideAtScale(window, ceiling, false, false, candidate.score);
        const bool hidesNoMore =
            !std::lexicographical_compare(candidate.score.begin(), candidate.score.begin() + kEdgeCover,
                                          whole.score.begin(), whole.score.begin() + kEdgeCover);
        candidates.push_back(hidesNoMore ? whole : candidate);
        if (clearUpTo(candidates.back().score, kAirCover)) {
            break;
        }
    }
    const auto firstClear = [&](int kinds) {
        return std::ranges::find_if(candidates, [&](const Candidate& each) { return clearUpTo(each.score, kinds); });
    };
    auto chosen = firstClear(kAirCover);
    if (chosen == candidates.end()) {
        chosen = firstClear(counted);
    }
    clear = chosen != candidates.end();
    if (!clear) {
        chosen = std::ranges::min_element(candidates, [&](const Candidate& one, const Candidate& other) {
            return std::lexicographical_compare(one.score.begin(), one.score.begin() + counted, other.score.begin(),
                                                other.score.begin() + counted);
        });
    }
    setScale(chosen->scale);
    return chosen->place;
}

std::optional<engine::Point> PopupMessagePanelView::placeCentred(const engine::Node& window, float ceiling,
                                                                 std::span<const float> scales) {
    const engine::Size screen = engine::Director::instance().windowSize();
    engine::Rect stack = occupiedBox(window, screen);
    for (const engine::Rect& box : windowsUnder(window, screen)) {
        stack = stack.united(box);
    }
    constexpr float kSlack = 1;
    // Besides the sizes that the rows take elsewhere, those that just fill the room under and over the windows, as a
    // tall screen leaves between a grown window and its edges.
    std::vector<float> sizes(scales.begin(), scales.end());
    if (const float height = std::max(background_->contentSize().height, targetHeight_); height > 0 && !sizes.empty()) {
        for (const float room : {stack.minY(), screen.height - stack.maxY()}) {
            if (const float fits = std::floor(room / height * 100) / 100; fits < sizes.front() && fits > sizes.back()) {
                sizes.push_back(fits);
            }
        }
        std::ranges::sort(sizes, std::greater<>());
        sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    }
    // Off the window, whole, then with only what shows of the band clear (its faded ends may reach over the HUD, but
    // for the counters, which it speaks of), what shows of it within the column; only then on the window.
    for (const float scale : sizes) {
        setScale(scale);
        for (const bool bandOnly : {false, true}) {
            PlaceScore score{};
            bandOnly_ = bandOnly;
            const engine::Point place = placeBesideAtScale(window, screen.height, true, false, score, true, true);
            bandOnly_ = false;
            const engine::Rect band = rowsBoxAt(place, false);
            if (clearUpTo(score, kAirCover) && band.minX() >= stack.minX() - kSlack &&
                band.maxX() <= stack.maxX() + kSlack) {
                return place;
            }
        }
    }
    // On one ground of the window that says nothing, as its foot or a well, the whole band on it: its faded ends too
    // would darken the window's words.
    const engine::Rect shown = occupiedBox(window, screen);
    for (const float scale : sizes) {
        setScale(scale);
        PlaceScore score{};
        const engine::Point place = placeBesideAtScale(window, ceiling, true, false, score, true, true);
        const engine::Rect band = rowsBoxAt(place, true);
        if (clearUpTo(score, kWindowCover) && band.minX() >= shown.minX() - kSlack &&
            band.maxX() <= shown.maxX() + kSlack && band.minY() >= shown.minY() - kSlack &&
            band.maxY() <= shown.maxY() + kSlack) {
            return place;
        }
    }
    return std::nullopt;
}

engine::Point PopupMessagePanelView::placeBesideAtScale(const engine::Node& window, float ceiling, bool answers,
                                                        bool withinFrame, PlaceScore& bestScore, bool inColumn,
                                                        bool centred) {
    const engine::Size screen = engine::Director::instance().windowSize();
    Covered covered = coveredAround(parent(), window, screen, rowsZ());
    // Where the rows and their background stand, against the panel's origin.
    // On a window's ground the band's faded ends, less than half as dark as its middle, lie on the ground's edges
    // as little as its shadow does: only what shows of it has to find room there.
    const engine::Rect across = rowsBox(!withinFrame && !bandOnly_);
    const float width = across.size.width;
    // Mends a lesson's hint that lay under the faded end of an answer's band: it stays clear of the whole band.
    const engine::Rect whole = rowsBox();
    const float wingLeft = across.minX() - whole.minX();
    const float wholeWidth = whole.size.width;
    const auto withWings = [&](const engine::Rect& place) {
        return engine::Rect{{place.minX() - wingLeft, place.minY()}, {wholeWidth, place.size.height}};
    };
    const float height = std::max(background_->contentSize().height, targetHeight_) * scale();
    const float drop = scaled(kBackgroundDrop) * scale();
    const float left = across.minX() - position().x;
    const float highest = std::max(ceiling - height, 0.0f);
    const float rightmost = std::max(screen.width - width, 0.0f);

    // Up beside the counters, the rows keep them clear of their whole band, faded ends too: they speak of them.
    if (centred && counters_ && counters_->isVisible()) {
        covered[kLessonCover].push_back(counters_->worldBoundingBox());
    }
    // Right beside each thing to keep clear of, on the screen and under the counters, and where it rests.
    const engine::Rect frame = occupiedBox(window, screen);
    covered[kWindowCover].push_back(frame);
    const std::vector<engine::Rect> border = withinFrame ? frameBorder(window) : std::vector<engine::Rect>();
    std::ranges::copy(border, std::back_inserter(covered[kContentCover]));
    // Mends rows kept clear of the window on top alone, which lay inside the mail that a promo code's window stood on.
    const std::vector<engine::Rect> under = windowsUnder(window, screen);
    std::ranges::copy(under, std::back_inserter(covered[kWindowCover]));
    // What was done in the window is answered with the windows that it stands in, as a chooser in the garrison.
    engine::Rect stack = frame;
    for (const engine::Rect& box : under) {
        stack = stack.united(box);
    }
    const float air = scaled(kHudAir);
    for (const engine::Rect& box : covered[kHudCover]) {
        covered[kAirCover].push_back(
            {{box.minX() - air, box.minY() - air}, {box.size.width + 2 * air, box.size.height + 2 * air}});
    }
    // The places flush with the windows are rounded away from them, so as not to lie a fraction of a pixel on them.
    const engine::Point from = standing_.value_or(rest_);
    std::vector<float> xs = {from.x + left,
                             frame.minX() - width,
                             frame.maxX(),
                             std::ceil(stack.minX()),
                             std::floor(stack.maxX() - width),
                             std::floor(stack.minX() - width),
                             std::ceil(stack.maxX()),
                             stack.midX() - width / 2};
    float wordsMid = width / 2;
    if (centred) {
        // The words stand a little left of the band's own middle: either may stand under the column's middle.
        const engine::Rect shown = rowsBox(false);
        xs = {stack.midX() - width / 2, stack.midX() - (shown.midX() - across.minX())};
        std::optional<engine::Rect> words;
        for (const Node* child : children()) {
            if (child != background_) {
                words = words ? words->united(child->worldBoundingBox()) : child->worldBoundingBox();
            }
        }
        if (words) {
            wordsMid = words->midX() - across.minX();
            xs.push_back(stack.midX() - wordsMid);
        }
    }
    std::vector<float> ys = {
        from.y - drop,          0, highest, frame.minY() - height, frame.maxY(), std::floor(stack.minY() - height),
        std::ceil(stack.maxY())};
    for (const auto& boxes : covered) {
        for (const engine::Rect& box : boxes) {
            ys.push_back(box.minY() - height);
            ys.push_back(box.maxY());
            if (&boxes == &covered[kHudCover] || &boxes == &covered[kLessonCover] || &boxes == &covered[kAirCover] ||
                &boxes == &covered[kWindowCover]) {
                xs.push_back(box.minX() - width);
                xs.push_back(box.maxX());
            }
            if (&boxes == &covered[kLessonCover] && wholeWidth > width) {
                xs.push_back(box.minX() - wholeWidth + wingLeft);
                xs.push_back(box.maxX() + wingLeft);
            }
        }
    }
    // Mends news that stood across the edge of the garrison's reserve for want of a place flush within it: on the
    // window's ground, the rows are also sought places flush inside its grounds' edges and its frame's border.
    if (withinFrame && !centred) {
        for (const std::vector<engine::Rect>* boxes : {&std::as_const(covered[kEdgeCover]), &border}) {
            for (const engine::Rect& box : *boxes) {
                xs.push_back(std::floor(box.minX() - width));
                xs.push_back(std::ceil(box.maxX()));
            }
        }
    }
    const auto settle = [](std::vector<float>& values, float highestValue) {
        for (float& value : values) {
            value = std::round(std::clamp(value, 0.0f, highestValue));
        }
        std::ranges::sort(values);
        values.erase(std::unique(values.begin(), values.end()), values.end());
    };
    settle(xs, rightmost);
    if (centred) {
        // Flush beside what the HUD holds near the middle, as the counters over a window's top, the words still read
        // as standing under the middle of the column.
        std::erase_if(
            xs, [&](float x) { return std::abs(x + wordsMid - stack.midX()) > kCentredShare * stack.size.width; });
    }
    settle(ys, highest);

    // An area that reaches into no part of a column of places adds exactly nothing to any place in it, so each
    // column sums only the others, in the same order.
    std::vector<Covered> columns(xs.size());
    for (size_t column = 0; column < xs.size(); ++column) {
        const engine::Rect span{{xs[column], 0}, {width, 0}};
        for (int cover = 0; cover < kCovers; ++cover) {
            const engine::Rect reach = cover == kLessonCover ? withWings(span) : span;
            std::ranges::copy_if(covered[cover], std::back_inserter(columns[column][cover]),
                                 [&](const engine::Rect& area) { return reach.intersection(area).size.width > 0; });
        }
    }

    // Mends answers that stood wherever the screen had room, as beside the chat button far from the settings: rows
    // that answer a press in the window stand in its column, on it, above or below it, or right at its side; and
    // wholly on the window or wholly off it, never across its edge.
    const auto near = [&](const engine::Rect& place) {
        constexpr float kSlack = 0.5f;
        const engine::Rect common = place.intersection(stack);
        if (areaOf(common) > kSlack * place.size.width && areaOf(place) - areaOf(common) > kSlack * place.size.width) {
            return false;
        }
        if (!inColumn || centred) {
            return true;
        }
        // Mends a banner whose band, wider than the window, spanned it off centre, so that its words stood out past
        // the window's edge: a band that cannot stand within the column stands over its middle, its words with it.
        const bool column = width <= stack.size.width
                                ? place.minX() >= stack.minX() - kSlack && place.maxX() <= stack.maxX() + kSlack
                                : place.minX() <= stack.minX() + kSlack && place.maxX() >= stack.maxX() - kSlack &&
                                      std::abs(place.midX() - stack.midX()) <= 2 * kSlack;
        const bool atSide =
            (std::abs(place.maxX() - stack.minX()) <= kSlack || std::abs(place.minX() - stack.maxX()) <= kSlack) &&
            place.minY() >= stack.minY() - kSlack && place.maxY() <= stack.maxY() + kSlack;
        return column || atSide;
    };
    const bool keepNear = answers && std::ranges::any_of(ys, [&](float y) {
                              return std::ranges::any_of(xs, [&](float x) { return near({{x, y}, {width, height}}); });
                          });
    // Mends an answer whose band, too wide for the window's column and unable to stand over its middle at this size,
    // took the first clear place anywhere at once: the smaller sizes are tried with the window first.
    if (answers && inColumn && !keepNear && width > stack.size.width) {
        bestScore.fill(std::numeric_limits<float>::infinity());
        return rest_;
    }

    // The place that hides the least of each kind in turn, then the nearest to where the rows rest, or to where they
    // stand while their place is sought again for the window that they were placed by.
    const engine::Point home{from.x + left, from.y - drop};
    engine::Point best = home;
    bool found = false;
    for (float y : ys) {
        for (size_t column = 0; column < xs.size(); ++column) {
            const float x = xs[column];
            const Covered& covers = columns[column];
            const engine::Rect place{{x, y}, {width, height}};
            if (keepNear && !near(place)) {
                continue;
            }
            std::array<float, kCovers + 1> score{};
            bool worse = false;
            const auto coverAt = [&](int cover) {
                return std::round(coverOf(cover == kLessonCover ? withWings(place) : place, covers[cover]));
            };
            for (int cover = 0; cover < kCovers && !worse; ++cover) {
                score[cover] = coverAt(cover);
                if (found && score[cover] != bestScore[cover]) {
                    worse = score[cover] > bestScore[cover];
                    if (!worse) {
                        break;
                    }
                }
            }
            if (worse) {
                continue;
            }
            for (int cover = 0; cover < kCovers; ++cover) {
                score[cover] = coverAt(cover);
            }
            // Kept to the middle, the rows take the place whose words stand nearest it, then the nearest their rest.
            score[kCovers] = std::hypot(x - home.x, y - home.y) +
                             (centred ? kFarFromMiddle * std::abs(x + wordsMid - stack.midX()) : 0);
            if (!found || score < bestScore) {
                found = true;
                bestScore = score;
                best = {x, y};
            }
        }
    }
    return {best.x - left, best.y + drop};
}

// Mends banners fixed at their rest over a window's rows, a lesson's hint or the HUD: they go where they hide least.
void PopupMessagePanelView::placeClearOfWindows() {
    const float ceiling = countersFoot();
    const engine::Node* window = shownWindow();
    if (!window) {
        // Mends a sign-in's word that made way for the settings opened over it and stood on, small and aside, once
        // they had gone, with the next word beside it, and the stack of them that each opening moved or shrank: rows
        // that answered nothing there stand again where and as large as they stood before it came.
        if (madeWay_ && !madeWay_->answered) {
            placed_ = madeWay_->placed;
            keptScale_ = madeWay_->scale;
            setScale(madeWay_->scale);
            setPosition(madeWay_->position);
        }
        madeWay_.reset();
        // Rows shown beside a window that has gone stay where they are read until they are gone, rather than jump to
        // where the panel rests.
        const bool stays = placed_.window && background_->isVisible();
        if (!stays) {
            placed_ = {};
            placedOffColumn_ = false;
        }
        const engine::Point from = stays ? position() : rest_;
        if (!stays) {
            setScale(keptScale_.value_or(1));
        }
        std::vector<engine::Rect> headers;
        setPosition({from.x, clearOfLesson(from.y, headers, ceiling)});
        if (background_->isVisible() && children().size() > 1) {
            alone_ = MadeWay{.scale = scale(), .position = position(), .placed = placed_};
        }
        return;
    }
    // The place is sought again once the rows, the window or what the lesson points at change (a step's hint that
    // takes its place in the frames after the window under it has come), now and then while a window settles or
    // scrolls, and at once when the rows come to hide more than they did where they were placed (a row of the window's
    // list that turns from its training back to its price shows its words under them), but never while no row shows.
    const engine::Rect frame = window->worldBoundingBox();
    const Placement key{window, frame, targetHeight_, rest_,
                        pointedAt({{}, engine::Director::instance().windowSize()})};
    // The background alone fades where its last row left it.
    if (!background_->isVisible() || children().size() <= 1) {
        return;
    }
    // Mends the academy's "Cancelled", which took the place that the cancel's question had pushed its "Research
    // started" to, at the window's lower left: a row that comes is placed anew, with those that stand.
    const bool came = std::exchange(rowsCame_, false);
    if (alone_ && !madeWay_) {
        madeWay_ = alone_;
    }
    alone_.reset();
    if (madeWay_ && answersWindow(*window)) {
        madeWay_->answered = true;
    }
    if (!came && key == placed_ && placedAgo_ < kReplaceSeconds && wordsCovered(*window) <= placedWordsCover_) {
        return;
    }
    // Mends a banner that jumped while read when a lesson's next hint came beside it: one placed by the same window
    // stays where it stands, at its size, unless it comes to hide more there than it would elsewhere.
    const bool standing =
        placed_.window == window && placed_.frame == frame && placed_.height == targetHeight_ && placed_.rest == rest_;
    placed_ = key;
    placedAgo_ = 0;
    const std::vector<Node*> older = fadingBefore(*window);
    const bool news = std::ranges::any_of(rowArrivals_, [](const auto& row) { return row.second.news; });
    // Mends an answer that jumped while read from the window's foot to its list's top when the window changed its
    // page: rows drawn with the window, or as its answer, keep their place while it hides nothing there and keeps
    // with the window, as when a speed-up over it closes.
    // Mends the answer of a Release, read under the army centre's foot beside its column, that went into the bare well
    // of the page that the player turned to at once: placed off the column where that held it nowhere, it keeps its
    // place as long as it hides nothing there.
    if (!came && keptScale_ && (sameWindow(*window) || answersWindow(*window)) && older.empty() && !news &&
        standsClear(*window, ceiling, !placedOffColumn_)) {
        placed_ = key;
        placedAgo_ = 0;
        placedWordsCover_ = 0;
        return;
    }
    bool clear = false;
    standing_ = standing ? std::optional(position()) : std::nullopt;
    const engine::Point place =
        placeBeside(*window, ceiling, !older.empty() || news, answersWindow(*window), news, clear);
    standing_.reset();
    if (!older.empty() && !clear) {
        // Nothing beside the window is left for what was said before it opened and is done: that goes, and the
        // rest is placed again.
        for (Node* row : older) {
            onWithdraw(row->tag());
        }
        placed_ = {};
        if (children().size() > 1) {
            rowsCame_ = came;
            placeClearOfWindows();
        } else {
            background_->stopAllActions();
            background_->setVisible(false);
            keptScale_.reset();
        }
        return;
    }
    if (answersWindow(*window) && !news && !clearInColumnAt(*window, place, ceiling)) {
        // Mends the newest answer pushed off its window by those of an earlier press: read by now, they leave it room.
        const std::vector<Node*> answered = answeredBefore(*window);
        if (!answered.empty()) {
            for (Node* row : answered) {
                onWithdraw(row->tag());
            }
            // They go at once, and so does the band that held them, which would else keep the room they took.
            setBackgroundHeight(targetHeight_);
            placed_ = {};
            rowsCame_ = came;
            placeClearOfWindows();
            return;
        }
    }
    if (!standing || std::hypot(place.x - position().x, place.y - position().y) >= kStill) {
        setPosition(place);
    }
    placedWordsCover_ = wordsCovered(*window);
    placedOffColumn_ = answersWindow(*window) && !standsClear(*window, ceiling) && standsClear(*window, ceiling, false);
}

bool PopupMessagePanelView::clearInColumnAt(const engine::Node& window, engine::Point place, float ceiling) {
    const engine::Point standing = position();
    setPosition(place);
    const bool clear = standsClear(window, ceiling);
    setPosition(standing);
    return clear;
}

std::vector<engine::Node*> PopupMessagePanelView::answeredBefore(const engine::Node& window) const {
    const auto seen = std::ranges::find_if(windowArrivals_, [&](const auto& each) { return each.first == &window; });
    std::vector<engine::Node*> older;
    if (seen == windowArrivals_.end()) {
        return older;
    }
    float newest = 0;
    for (const auto& [id, row] : rowArrivals_) {
        newest = std::max(newest, row.cameAt);
    }
    for (const auto& child : children()) {
        const auto row = rowArrivals_.find(child->tag());
        if (child != background_ && row != rowArrivals_.end() && !row->second.news &&
            row->second.arrival > seen->second && row->second.cameAt + kReadSeconds <= newest) {
            older.push_back(child.get());
        }
    }
    return older;
}

bool PopupMessagePanelView::standsClear(const engine::Node& window, float ceiling, bool column) const {
    const engine::Size screen = engine::Director::instance().windowSize();
    // Off the column, only what shows of the band needs room, as where such an answer is placed.
    const engine::Rect rows = rowsBox(column);
    engine::Rect stack = occupiedBox(window, screen);
    for (const engine::Rect& box : windowsUnder(window, screen)) {
        stack = stack.united(box);
    }
    constexpr float kSlack = 1;
    // An answer above its window may stand up beside the counters, as it is placed there under the window's middle.
    const bool answers = answersWindow(window);
    const float top = answers && rows.minY() >= stack.maxY() - kSlack ? screen.height : ceiling;
    if (rows.minX() < 0 || rows.minY() < 0 || rows.maxX() > screen.width || rows.maxY() > std::max(top, 0.0f) ||
        std::round(wordsCovered(window, column)) > 0) {
        return false;
    }
    if (!answers) {
        return true;
    }
    // An answer keeps to the windows' column, wholly on them or wholly off them.
    const float common = areaOf(rows.intersection(stack));
    const bool whole = common <= kSlack * rows.size.width || areaOf(rows) - common <= kSlack * rows.size.width;
    const bool inColumn = rows.size.width <= stack.size.width
                              ? rows.minX() >= stack.minX() - kSlack && rows.maxX() <= stack.maxX() + kSlack
                              : rows.minX() <= stack.minX() + kSlack && rows.maxX() >= stack.maxX() - kSlack;
    return whole && (inColumn || !column);
}

float PopupMessagePanelView::wordsCovered(const engine::Node& window, bool wings) const {
    const Covered covered = coveredAround(parent(), window, engine::Director::instance().windowSize(), rowsZ());
    const engine::Rect rows = rowsBox(wings);
    float hidden = 0;
    for (int cover = 0; cover < kWindowCover; ++cover) {
        hidden += coverOf(rows, covered[cover]);
    }
    return hidden;
}

engine::Rect PopupMessagePanelView::rowsBoxAt(engine::Point place, bool wings) {
    const engine::Point standing = position();
    setPosition(place);
    const engine::Rect box = rowsBox(wings);
    setPosition(standing);
    return box;
}

engine::Rect PopupMessagePanelView::rowsBox(bool wings) const {
    engine::Rect across = background_->worldBoundingBox();
    if (!wings) {
        across.origin.x += kBandShownFrom * across.size.width;
        across.size.width *= kBandShownTo - kBandShownFrom;
    }
    for (const Node* child : children()) {
        if (child != background_) {
            across = across.united(child->worldBoundingBox());
        }
    }
    return across;
}

float PopupMessagePanelView::clearOfLesson(float y, const std::vector<engine::Rect>& headers, float ceiling) {
    const engine::Size screen = engine::Director::instance().windowSize();
    const std::vector<engine::Rect> pointed = pointedAt({{}, screen});
    const engine::Scene* scene = engine::Director::instance().runningScene();
    const std::vector<engine::Rect> hud = scene ? hudInSight(*scene) : std::vector<engine::Rect>();
    const engine::Rect across = rowsBox();
    // While it shrinks the background is still taller than its rows will leave it.
    const float height = std::max(background_->contentSize().height, targetHeight_);
    const auto band = [&](float at) { return engine::Rect{{across.minX(), at}, {across.size.width, height}}; };
    const float drop = scaled(kBackgroundDrop);
    const float foot = y - drop;
    if (coverOf(band(foot), pointed) <= 0 && coverOf(band(foot), hud) <= 0) {
        return y;
    }
    // Right above or below each thing to keep clear of, on the screen and under the counters; the place that hides
    // the least of what the lesson points at, then of the HUD's plates and bar, then of the headers, then the nearest.
    std::vector<float> feet = {foot, 0, ceiling - height};
    for (const auto* areas : {&pointed, &hud, &headers}) {
        for (const engine::Rect& area : *areas) {
            feet.push_back(area.minY() - height);
            feet.push_back(area.maxY());
        }
    }
    const float highest = std::max(ceiling - height, 0.0f);
    float best = foot;
    std::optional<std::tuple<float, float, float, float>> bestScore;
    for (float at : feet) {
        at = std::clamp(at, 0.0f, highest);
        const std::tuple score{coverOf(band(at), pointed), coverOf(band(at), hud), coverOf(band(at), headers),
                               std::abs(at - foot)};
        if (!bestScore || score < *bestScore) {
            bestScore = score;
            best = at;
        }
    }
    return best + drop;
}

namespace {

/// Whether a layer under `node` darkens the whole screen, as the half-black behind a window.
bool dimsTheScreen(const engine::Node& node, engine::Size screen) {
    if (!node.isVisible() || engine::nodeAs<PopupMessagePanelView>(&node)) {
        return false;
    }
    if (const auto* layer = dynamic_cast<const engine::ColorLayer*>(&node)) {
        const engine::Rect box = layer->worldBoundingBox();
        const float darkness = layer->displayedOpacity() / 255.0f * (1 - brightness(layer->displayedColor()));
        if (box.minX() <= 0 && box.minY() <= 0 && box.maxX() >= screen.width && box.maxY() >= screen.height &&
            darkness >= kDimmingShare) {
            return true;
        }
    }
    return std::ranges::any_of(node.children(), [&](const auto& child) { return dimsTheScreen(*child, screen); });
}

}  // namespace

// Mends the words of a raid's warning that floated with no band over the map that a window darkened: the band's dark
// brown is lost on the dim, so off the windows over a dim it takes a lighter one.
void PopupMessagePanelView::lightTheBand() {
    const engine::Size screen = engine::Director::instance().windowSize();
    const engine::Node* window = shownWindow();
    bool lit = window && parent() && dimsTheScreen(*parent(), screen);
    if (lit) {
        const engine::Rect band = rowsBox(false);
        std::vector<engine::Rect> windows = windowsUnder(*window, screen);
        windows.push_back(occupiedBox(*window, screen));
        lit = std::ranges::none_of(windows, [&](const engine::Rect& box) { return hasArea(band.intersection(box)); });
    }
    if (std::exchange(bandLit_, lit) == lit) {
        return;
    }
    const engine::Size size = background_->contentSize();
    const engine::NineSlice::Insets insets = background_->insets();
    background_->setFrame(ContentManager::current().spriteFrame(lit ? kLitBand : kBand));
    background_->setInsets(insets);
    background_->setPreferredSize(size);
}

// Mends rows drawn under the dim of a window at the top of the scene, as a new rank's lost gold: they go over it.
void PopupMessagePanelView::keepOverTheWindow() {
    const engine::Node* window = shownWindow();
    const bool under =
        window && parent() && background_->isVisible() && drawnOverRows(windowWithContent(*window), *parent(), rowsZ());
    if (under && raisedOver_.get() != window) {
        restingZ_ = rowsZ();
        // A node that takes its z anew comes after those of the same z.
        setZOrder(kTopZOrder);
        raisedOver_ = const_cast<engine::Node*>(window);
    } else if (!under && restingZ_) {
        setZOrder(*std::exchange(restingZ_, std::nullopt));
        raisedOver_ = nullptr;
    }
}

void PopupMessagePanelView::setBackgroundHeight(float height) {
    background_->setPreferredSize({background_->contentSize().width, height});
}
