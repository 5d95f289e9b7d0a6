#include "screens/startup/toast/PopupMessagePanelView.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/control/TableView.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/window/WindowManagerOld.h"
#include "screens/hud/Hud.h"
#include "screens/hud/ResourcePanelView.h"
#include "screens/tutorial/TutorialView.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/window/TextureWindow.h"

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
constexpr float kBackgroundFadeSeconds = 0.5f;

PopupMessageCenter& center() {
    return *Client::sharedInstance()->getPopupMessageCenter();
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

    float height = 0;
    for (const Node* part : children()) {
        height = std::max(height, part->contentSize().height * (part == message.getNode() ? 1 : part->scaleY()));
    }
    height *= 1.1f;
    float x = scaled(kPartGap);
    for (Node* part : children()) {
        part->setAnchor({0, 0.5f});
        part->setIgnoresAnchor(false);
        part->setPosition({x, height / 1.75f});
        x += part->contentSize().width + scaled(kPartGap);
    }
    setContentSize({x, height});
}

void PopupMessageView::setOpacity(uint8_t opacity) {
    for (const Node* part : children()) {
        if (engine::Tintable* tint = part->tintable()) {
            tint->setOpacity(opacity);
        }
    }
}

PopupMessagePanelView::PopupMessagePanelView()
    : background_(ContentManager::current().scale9Sprite("stretching_bg_long.png")),
      targetHeight_(scaled(kLeastHeight)) {
    background_->setInsets({.top = kBackgroundInset, .bottom = kBackgroundInset});
    background_->setAnchor({0.5f, 0});
    setBackgroundHeight(targetHeight_);
    background_->setPosition({0.1f * background_->contentSize().width, -scaled(kBackgroundDrop)});
    background_->setVisible(false);
    addChild(background_);

    scheduleUpdate();
    center().addListener(this);
}

PopupMessagePanelView::~PopupMessagePanelView() {
    center().removeListner(this);
}

void PopupMessagePanelView::onAdd(const PopupMessage& message) {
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
}

void PopupMessagePanelView::onDelete(int id) {
    if (Node* row = childByTag(id)) {
        row->runAction(action::sequence(
            {action::fadeOut(kRowFadeSeconds), action::call(this, &PopupMessagePanelView::removeViewFinished)}));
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
    removeChild(row);
    float top = 0;
    for (const Node* child : children()) {
        if (child != background_) {
            top = std::max(top, child->position().y + child->contentSize().height);
        }
    }
    targetHeight_ = top != 0 ? top + scaled(kHeadroom) : scaled(kLeastHeight);
    if (top == 0) {
        // Hidden once faded, so that nothing takes it for a banner that still shows.
        background_->runAction(action::sequence({action::fadeOut(kBackgroundFadeSeconds), action::hide()}));
    }
}

void PopupMessagePanelView::setRestPosition(engine::Point position) {
    rest_ = position;
    placeClearOfWindows();
}

void PopupMessagePanelView::update(float seconds) {
    const float height = background_->contentSize().height;
    if (height != targetHeight_) {
        const float reach = scaled(kResizePerSecond) * seconds;
        setBackgroundHeight(std::clamp(targetHeight_, height - reach, height + reach));
    }
    // Without rows nothing of the panel shows, and the first row that comes places it.
    if (background_->isVisible()) {
        placeClearOfWindows();
    }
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

/// The boxes of the headers that the window's frames show, its own and those of the cards it holds.
void collectHeaders(const engine::Node& node, std::vector<engine::Rect>& headers) {
    if (!node.isVisible()) {
        return;
    }
    if (const auto* frame = dynamic_cast<const TextureWindow*>(&node)) {
        const engine::Sprite* header = frame->getHeaderSprite();
        if (header && header->isVisible()) {
            headers.push_back(header->worldBoundingBox());
        }
    }
    for (const auto& child : node.children()) {
        collectHeaders(*child, headers);
    }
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

float PopupMessagePanelView::barTop() {
    if (!bar_ && parent()) {
        bar_ = const_cast<engine::Node*>(findFirst<Hud>(*parent()));
    }
    const engine::Node* bar = bar_.get();
    if (!bar || !bar->isVisible()) {
        return 0;
    }
    const engine::Rect box = bar->worldBoundingBox();
    const engine::Rect rows = background_->worldBoundingBox();
    return box.maxX() > rows.minX() && box.minX() < rows.maxX() ? std::max(box.maxY(), 0.0f) : 0;
}

void PopupMessagePanelView::placeClearOfWindows() {
    // The background holds the rows and stands a little below the panel's origin.
    const float drop = scaled(kBackgroundDrop);
    const float ceiling = countersFoot();
    float y = rest_.y;
    std::vector<engine::Rect> headers;
    const auto* window = dynamic_cast<const engine::Node*>(WindowManagerOld::current().topWindow());
    if (window && window->isRunning()) {
        const engine::Rect frame = occupiedBox(*window, engine::Director::instance().windowSize());
        collectHeaders(*window, headers);
        // The band below the window ends at the bottom bar, whose buttons it names.
        if (const float floor = barTop(); targetHeight_ <= frame.minY() - floor) {
            y = floor + drop;
        } else if (frame.maxY() + targetHeight_ <= ceiling) {
            y = ceiling - targetHeight_ + drop;
        } else {
            // No room beside the window: the rows stand over its top, but under the headers that name what is below.
            std::ranges::sort(headers,
                              [](const engine::Rect& a, const engine::Rect& b) { return a.maxY() > b.maxY(); });
            const engine::Rect rows = background_->worldBoundingBox();
            float top = std::min(frame.maxY(), ceiling);
            for (const engine::Rect& header : headers) {
                const bool across = header.maxX() > rows.minX() && header.minX() < rows.maxX();
                if (across && header.minY() < top && header.maxY() > top - targetHeight_ &&
                    header.minY() - targetHeight_ >= frame.minY()) {
                    top = header.minY();
                }
            }
            y = top - targetHeight_ + drop;
        }
    }
    setPosition({rest_.x, clearOfLesson(y, headers, ceiling)});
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

/// What a running lesson points at, on the screen: its target, and the row of the list that holds it.
std::vector<engine::Rect> pointedAt(const engine::Rect& screen) {
    std::vector<engine::Rect> boxes;
    const TutorialView& lesson = *TutorialView::sharedInstance();
    const engine::Node* target = lesson.getTarget();
    if (!target || !target->parent() || !target->isRunning()) {
        return boxes;
    }
    for (const engine::Node* node = target; node; node = node->parent()) {
        // The hint's own button: the hint keeps clear of the banners itself.
        if (!node->isVisible() || node == lesson.getHintTextLayer()) {
            return boxes;
        }
    }
    boxes.push_back(lesson.getRectFromTouchRect().intersection(screen));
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

}  // namespace

float PopupMessagePanelView::clearOfLesson(float y, const std::vector<engine::Rect>& headers, float ceiling) {
    const engine::Size screen = engine::Director::instance().windowSize();
    const std::vector<engine::Rect> pointed = pointedAt({{}, screen});
    engine::Rect across = background_->worldBoundingBox();
    for (const Node* child : children()) {
        if (child != background_) {
            across = across.united(child->worldBoundingBox());
        }
    }
    // While it shrinks the background is still taller than its rows will leave it.
    const float height = std::max(background_->contentSize().height, targetHeight_);
    const auto band = [&](float at) { return engine::Rect{{across.minX(), at}, {across.size.width, height}}; };
    const float drop = scaled(kBackgroundDrop);
    const float foot = y - drop;
    if (pointed.empty() || coverOf(band(foot), pointed) <= 0) {
        return y;
    }
    // Right above or below each thing to keep clear of, on the screen and under the counters; the place that hides
    // the least of what the lesson points at, then of the headers, then the nearest.
    std::vector<float> feet = {foot, 0, ceiling - height};
    for (const auto* areas : {&pointed, &headers}) {
        for (const engine::Rect& area : *areas) {
            feet.push_back(area.minY() - height);
            feet.push_back(area.maxY());
        }
    }
    const float highest = std::max(ceiling - height, 0.0f);
    float best = foot;
    std::optional<std::tuple<float, float, float>> bestScore;
    for (float at : feet) {
        at = std::clamp(at, 0.0f, highest);
        const std::tuple score{coverOf(band(at), pointed), coverOf(band(at), headers), std::abs(at - foot)};
        if (!bestScore || score < *bestScore) {
            bestScore = score;
            best = at;
        }
    }
    return best + drop;
}

void PopupMessagePanelView::setBackgroundHeight(float height) {
    background_->setPreferredSize({background_->contentSize().width, height});
}
