#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>
#include <utility>

#include "engine/action/Actions.h"
#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeAs.h"
#include "engine/scene/Tintable.h"
#include "engine/text/Label.h"
#include "engine/text/Text.h"
#include "logic/analytics/UpsightEvent.h"
#include "logic/command/MapCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/model/map/MapJar.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/rules/StaticData.h"
#include "screens/hud/HudButtons.h"
#include "screens/hud/ResourcePanelView.h"
#include "screens/hud/SettingTopPanel.h"
#include "screens/hud/UserPanel.h"
#include "screens/map/MapView.h"
#include "screens/map/invader/InvaderMapView.h"
#include "screens/map/location/MapLocationView.h"
#include "screens/map/teleport/MapTeleportView.h"
#include "screens/notice/NotificationTroll.h"
#include "screens/startup/LoadingView.h"
#include "screens/tutorial/GuideElementsFind.h"

namespace action = engine::action;
using engine::Point;

namespace {

constexpr int kJarSide = mclient::MapJar::kSize;
constexpr int kLastJar = 999;
constexpr float kCompassMoveSeconds = 0.1f;
constexpr char kArrowPicture[] = "strelka_map.png";
constexpr char kLitArrowPicture[] = "strelka_map_green.png";
constexpr char kLitArrowPressedPicture[] = "strelka_map_green_over.png";
/// The share of the window, by an edge, within which a part of the HUD lies along that edge.
constexpr float kEdgeShare = 0.05f;
/// The most of the window, across an edge, that the HUD along it is taken to cover.
constexpr float kMostHudShare = 0.25f;
/// How far to either side of its place in the layout a compass arrow may give way along its edge, by the edge's length.
constexpr float kArrowReachShare = 0.4f;
/// How far, in layer points, a place's picture or label reaches from the place's point.
constexpr float kPlaceReach = 480;

/// What the camera shows, in layer points.
struct View {
    float left;
    float bottom;
    float width;
    float height;
};

View viewOf(const LayerPanZoom& layer) {
    const engine::Size window = engine::Director::instance().windowSize();
    const float k = layer.scale();
    // The camera may show the land beyond a jar's edge, where its position is positive.
    return {-layer.position().x / k, -layer.position().y / k, window.width / k, window.height / k};
}

bool isJarIndex(int index) {
    return index >= 0 && index <= kLastJar;
}

/// The boxes, in the world, of what the node and those under it draw: a picture by the part of it that its atlas keeps,
/// without the clear margin that a place's picture has around it, and nothing that is hidden or faded below half.
void addShownPieces(const engine::Node& node, std::vector<engine::Rect>& pieces) {
    if (!node.isVisible()) {
        return;
    }
    constexpr uint8_t kHalfOpaque = 128;
    const engine::Tintable* tint = node.tintable();
    if (!tint || tint->displayedOpacity() >= kHalfOpaque) {
        if (const auto* sprite = engine::nodeAs<engine::Sprite>(&node); sprite && sprite->frame()) {
            const engine::Rect area = sprite->drawnArea();
            const engine::Point low = node.toWorld(area.origin);
            const engine::Point high = node.toWorld({area.maxX(), area.maxY()});
            pieces.push_back({{std::min(low.x, high.x), std::min(low.y, high.y)},
                              {std::abs(high.x - low.x), std::abs(high.y - low.y)}});
        } else if (engine::nodeAs<engine::NineSlice>(&node) || engine::nodeAs<engine::Text>(&node)) {
            pieces.push_back(node.worldBoundingBox());
        }
    }
    for (const engine::Node* child : node.children()) {
        addShownPieces(*child, pieces);
    }
}

}  // namespace

Point MapView::centreCell() const {
    const View view = viewOf(*panZoomLayer_);
    const mclient::MapJar& jar = *client_->getMapJar();
    const double width = pixelSize_.width;
    const double height = pixelSize_.height;
    // Rows are counted from the top; a point on the line between two cells belongs to the lower one. The middle is
    // taken to a hundredth of a point: a jar centred at a scale such as 0.3, which a float does not hold, put the
    // line through its middle a hair to either side, and named the cell beside the one that the map opened on.
    const auto toHundredths = [](double length) { return std::round(length * 100) / 100; };
    const double middleX = static_cast<int>(toHundredths(static_cast<double>(view.left) + view.width / 2.0));
    const double middleY = toHundredths(static_cast<double>(view.bottom) + view.height / 2.0);
    const int cx = static_cast<int>(middleX * kJarSide / width) + jar.getX() * kJarSide;
    const int cy = static_cast<int>((height - middleY) * kJarSide / height) + jar.getY() * kJarSide;
    return {static_cast<float>(cx), static_cast<float>(cy)};
}

float MapView::hudDepthAt(int arrow) const {
    const engine::Size window = engine::Director::instance().windowSize();
    float depth = 0;
    for (const engine::Rect& box : hudBoxes()) {
        if (box.size.width <= 0 || box.size.height <= 0) {
            continue;
        }
        const bool top = box.maxY() >= (1 - kEdgeShare) * window.height;
        const bool bottom = box.minY() <= kEdgeShare * window.height;
        const bool aside = !top && !bottom;
        switch (arrow) {
        case kArrowTop:
            depth = top ? std::max(depth, window.height - box.minY()) : depth;
            break;
        case kArrowBottom:
            depth = bottom ? std::max(depth, box.maxY()) : depth;
            break;
        case kArrowLeft:
            depth = aside && box.minX() <= kEdgeShare * window.width ? std::max(depth, box.maxX()) : depth;
            break;
        case kArrowRight:
            depth = aside && box.maxX() >= (1 - kEdgeShare) * window.width ? std::max(depth, window.width - box.minX())
                                                                           : depth;
            break;
        default:
            break;
        }
    }
    const float side = arrow == kArrowTop || arrow == kArrowBottom ? window.height : window.width;
    return std::min(depth, kMostHudShare * side);
}

Point MapView::positionAtEdge(int arrow, Point position) const {
    const engine::Size window = engine::Director::instance().windowSize();
    const float k = panZoomLayer_->scale();
    const float jarWidth = pixelSize_.width * k;
    const float jarHeight = pixelSize_.height * k;
    // The edge stops where the HUD along it ends, not under it: at the window's edge the places of the edge's row,
    // and their labels, lay under the counters and the player's plate, or under the bar at the foot.
    const float depth = hudDepthAt(arrow);
    Point inset;
    switch (arrow) {
    case kArrowTop:
        position.y = window.height - depth - jarHeight;
        inset.y = -depth;
        break;
    case kArrowBottom:
        position.y = depth;
        inset.y = depth;
        break;
    case kArrowLeft:
        position.x = depth;
        inset.x = depth;
        break;
    case kArrowRight:
        position.x = window.width - depth - jarWidth;
        inset.x = -depth;
        break;
    default:
        break;
    }
    // Beyond the edge shows the land under that HUD and no more.
    const auto cover = [](float at, float length, float room, float inset) {
        return length >= room ? std::clamp(at, room - length + std::min(inset, 0.f), std::max(inset, 0.f))
                              : (room - length) / 2;
    };
    return {cover(position.x, jarWidth, window.width, inset.x), cover(position.y, jarHeight, window.height, inset.y)};
}

void MapView::showWalkedJar(const CompassWalk& walk) {
    const int opposite = walk.arrow == kArrowTop      ? kArrowBottom
                         : walk.arrow == kArrowBottom ? kArrowTop
                         : walk.arrow == kArrowLeft   ? kArrowRight
                                                      : kArrowLeft;
    const mclient::MapJar& jar = *client_->getMapJar();
    const std::optional<CompassWalk> before = std::exchange(walkedFrom_, walk);
    // The arrow back shows the very view that the walk began from: the edge alone put it a cell off where the walk
    // began short of the edge, and the cell's own middle a cell off across the way.
    if (before && before->arrow == opposite && before->jarX == jar.getX() && before->jarY == jar.getY() &&
        before->scale == panZoomLayer_->scale()) {
        const engine::Size window = engine::Director::instance().windowSize();
        const engine::Size jarSize = pixelSize_ * panZoomLayer_->scale();
        Point at = before->position;
        // A jar narrower than the window still stands in its middle on that axis.
        at.x = jarSize.width < window.width ? (window.width - jarSize.width) / 2 : at.x;
        at.y = jarSize.height < window.height ? (window.height - jarSize.height) / 2 : at.y;
        panZoomLayer_->setPosition(at);
        return;
    }
    // Otherwise the edge by which the jar was entered stands at the window's edge, where the last one's edge stood,
    // rather than half a window of land beyond it, and the camera stays where it was across the way.
    // Rows count from the top, and a jar of another height keeps the row there.
    const bool acrossIsY = walk.arrow == kArrowLeft || walk.arrow == kArrowRight;
    const Point centred = panZoomLayer_->position();
    const float rowKept = walk.position.y + (walk.jarHeight - pixelSize_.height) * panZoomLayer_->scale();
    panZoomLayer_->setPosition(
        positionAtEdge(opposite, acrossIsY ? Point{centred.x, rowKept} : Point{walk.position.x, centred.y}));
}

void MapView::onCompassPress(engine::Object* sender) {
    const auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || pixelSize_.width <= 0 || pixelSize_.height <= 0) {
        return;
    }
    const engine::Size window = engine::Director::instance().windowSize();
    const View view = viewOf(*panZoomLayer_);
    const float w = pixelSize_.width;
    const float h = pixelSize_.height;
    const float leftFraction = view.left / w;
    const float bottomFraction = view.bottom / h;
    const float rightFraction = (view.left + view.width) / w;
    const float topFraction = (view.bottom + view.height) / h;

    const mclient::MapJar& jar = *client_->getMapJar();
    int jarX = jar.getX();
    int jarY = jar.getY();
    Point cell = centreCell();
    // The layer point that comes to the middle of the window, on the axis of the arrow.
    Point target{view.left + view.width / 2, view.bottom + view.height / 2};
    switch (button->tag()) {
    case kArrowTop:
        if (topFraction > 0.95f) {
            --jarY;
            cell.y = static_cast<float>(jarY * kJarSide + kJarSide - 1);
        }
        target.y = h;
        break;
    case kArrowBottom:
        if (bottomFraction < 0.05f) {
            ++jarY;
            cell.y = static_cast<float>(jarY * kJarSide);
        }
        target.y = h - 0.9f * w * mapScale_;
        break;
    case kArrowLeft:
        if (leftFraction < 0.05f) {
            --jarX;
            cell.x = static_cast<float>(jarX * kJarSide + kJarSide - 1);
        }
        target.x = 0;
        break;
    case kArrowRight:
        if (rightFraction > 0.95f) {
            ++jarX;
            cell.x = static_cast<float>(jarX * kJarSide);
        }
        target.x = 0.9f * h * mapScale_;
        break;
    default:
        return;
    }

    const bool jarChanged = jarX != jar.getX() || jarY != jar.getY();
    if (jarChanged && isJarIndex(jarX) && isJarIndex(jarY)) {
        const engine::Ref<MapView> keep = this;
        goToPosition(cell);
        walking_ =
            CompassWalk{jar.getX(),       jar.getY(), button->tag(), panZoomLayer_->position(), panZoomLayer_->scale(),
                        pixelSize_.height};
        auto* command = gameCommand::GetJarData::create(jarX, jarY, this);
        UpsightEvent::createMilestonesNeighbourSector(true);
        LoadingView::showLoading(loadingScreen::MAP, loadingScreen::LOOK, command, cell);
        removeFromParent(false);
        LoadingView::setNextScene(this);
        return;
    }
    const float k = panZoomLayer_->scale();
    // The jar's edge stops at the window's edge rather than at the target in its middle: half a window of bare land
    // beyond the jar showed nothing, and a zoomed-out map could not be panned back over it.
    const Point position =
        positionAtEdge(button->tag(), {window.width / 2 - target.x * k, window.height / 2 - target.y * k});
    panZoomLayer_->runAction(action::sequence(
        {action::moveTo(kCompassMoveSeconds, position), action::call([this] { compassArrowCorrection(); })}));
}

void MapView::compassArrowCorrection() {
    if (!buttonTop_ || pixelSize_.width <= 0 || pixelSize_.height <= 0) {
        return;
    }
    const View view = viewOf(*panZoomLayer_);
    const float w = pixelSize_.width;
    const float h = pixelSize_.height;
    setBntEnableAnimation(buttonLeft_, view.left < 0.1f * w, 0);
    setBntEnableAnimation(buttonButtom_, view.bottom < 0.1f * h, 0);
    setBntEnableAnimation(buttonRight_, view.left + view.width > 0.95f * w, 0);
    setBntEnableAnimation(buttonTop_, view.bottom + view.height > 0.95f * h, 0);
    // At the edge of the world an arrow whose next press would walk to no jar goes: lit, it did nothing.
    const mclient::MapJar& jar = *client_->getMapJar();
    const std::tuple<engine::Button*, bool, bool> arrows[] = {
        {buttonLeft_, view.left / w < 0.05f, !isJarIndex(jar.getX() - 1)},
        {buttonButtom_, view.bottom / h < 0.05f, !isJarIndex(jar.getY() + 1)},
        {buttonRight_, (view.left + view.width) / w > 0.95f, !isJarIndex(jar.getX() + 1)},
        {buttonTop_, (view.bottom + view.height) / h > 0.95f, !isJarIndex(jar.getY() - 1)}};
    for (const auto& [arrow, walks, beyondTheWorld] : arrows) {
        arrow->setVisible(!compassCovered_ && !(walks && beyondTheWorld));
    }

    keepEdgeSpotsOffPlaces();

    const Point cell = typedCellAside_ ? typedCellAside_->cell : centreCell();
    labelJarCoordinates_->setText("x: " + std::to_string(static_cast<int>(cell.x)) +
                                  "\ny: " + std::to_string(static_cast<int>(cell.y)));
}

void MapView::keepEdgeSpotsOffPlaces() {
    const engine::Size window = engine::Director::instance().windowSize();
    if (edgeSpots_.empty()) {
        // The owl stands under the counters, and its notices give way downwards only; it goes first, and the arrows
        // at the middles of the edges give way to it and to the places, to either side within two fifths of the edge:
        // within a quarter, a zoomed-out map's places, closer together, left a small phone's arrows no spot beside
        // them.
        if (notificationTroll_) {
            edgeSpots_.push_back(
                {notificationTroll_, notificationTroll_->position(), {0, -1}, window.height * 0.4f, false, {}});
        }
        for (const auto& [button, along, side] : {std::tuple{buttonTop_, Point{1, 0}, window.width},
                                                  {buttonButtom_, Point{1, 0}, window.width},
                                                  {buttonLeft_, Point{0, 1}, window.height},
                                                  {buttonRight_, Point{0, 1}, window.height}}) {
            edgeSpots_.push_back({button, button->position(), along, side * kArrowReachShare, true, {}});
        }
    }

    std::vector<engine::Rect> homes;
    std::vector<engine::Rect> sweeps;
    for (const EdgeSpot& spot : edgeSpots_) {
        spot.node->setPosition(spot.home);
        const engine::Rect home = hudClearance::drawnBox(*spot.node);
        homes.push_back(home);
        const Point reach = spot.along * spot.reach;
        sweeps.push_back(home.united({{home.origin.x + reach.x, home.origin.y + reach.y}, home.size})
                             .united({{home.origin.x - reach.x, home.origin.y - reach.y}, home.size}));
    }

    // Only the places whose point lies near the ways that the spots may go can be in their way: a place's picture
    // and label reach less than this from it.
    const float nearby = kPlaceReach * panZoomLayer_->scale();
    const auto isNearby = [&](const engine::Node& node) {
        const Point at = node.parent()->toWorld(node.position());
        return std::any_of(sweeps.begin(), sweeps.end(), [&](const engine::Rect& sweep) {
            return at.x >= sweep.minX() - nearby && at.x <= sweep.maxX() + nearby && at.y >= sweep.minY() - nearby &&
                   at.y <= sweep.maxY() + nearby;
        });
    };
    std::vector<engine::Rect> places;
    const auto addShown = [&](const engine::Node& node) {
        if (node.isVisible() && isNearby(node)) {
            addShownPieces(node, places);
        }
    };
    if (objectLayer_) {
        for (const engine::Node* child : objectLayer_->children()) {
            if (dynamic_cast<const MapLocationView*>(child)) {
                addShown(*child);
            }
        }
    }
    if (labelLayer_) {
        for (const engine::Node* child : labelLayer_->children()) {
            addShown(*child);
        }
    }
    if (isInState(MapStateId::ObjectIn) && buildingMenu_) {
        places.push_back(menuArea());
    }

    const auto overlap = [](const engine::Rect& one, const engine::Rect& other) {
        const engine::Rect common = one.intersection(other);
        return std::max(0.f, common.size.width) * std::max(0.f, common.size.height);
    };
    const std::vector<engine::Rect> hud = hudBoxes();
    constexpr float kStep = 8;
    for (size_t index = 0; index < edgeSpots_.size(); ++index) {
        EdgeSpot& spot = edgeSpots_[index];
        if (!spot.node->isVisible() || !spot.node->parent()) {
            continue;
        }
        const engine::Rect& home = homes[index];
        // Of the HUD and the spots placed before it, the spot covers no more than the layout lays it over.
        std::vector<std::pair<engine::Rect, float>> kept;
        for (const engine::Rect& box : hud) {
            kept.emplace_back(box, overlap(box, home));
        }
        for (size_t before = 0; before < index; ++before) {
            if (edgeSpots_[before].node->isVisible()) {
                kept.emplace_back(hudClearance::drawnBox(*edgeSpots_[before].node), overlap(homes[before], home));
            }
        }
        const auto fits = [&](const engine::Rect& box) {
            return box.minX() >= 0 && box.minY() >= 0 && box.maxX() <= window.width && box.maxY() <= window.height &&
                   std::none_of(kept.begin(), kept.end(),
                                [&](const auto& part) { return overlap(part.first, box) > part.second + 0.5f; });
        };
        const engine::Node& parent = *spot.node->parent();
        const Point origin = parent.toWorld(spot.home);
        // An arrow takes the nearest spot that hides nothing, along its edge or stepped in from it by up to its own
        // size, and where every one hides something, the one that hides the least: an arrow that stayed at home hid a
        // whole picture or label where a step aside would have left it in sight. Nearest rather than first along the
        // edge, so that on a wide screen a step in keeps an arrow by its edge's middle: one far along it reads as lost.
        if (spot.ways.empty()) {
            // The ways, nearest first, are the spot's own, and are sorted once rather than on every move.
            const Point inward{spot.along.x == 0 ? (home.center().x < window.width / 2 ? 1.f : -1.f) : 0,
                               spot.along.y == 0 ? (home.center().y < window.height / 2 ? 1.f : -1.f) : 0};
            const float deepest = spot.bothWays ? std::max(home.size.width, home.size.height) : 0;
            std::vector<std::pair<float, Point>> ways;
            for (float depth = 0; depth <= deepest; depth += 2 * kStep) {
                for (float distance = 0; distance <= spot.reach; distance += kStep) {
                    for (const float sign : {1.f, -1.f}) {
                        if (sign < 0 && (!spot.bothWays || distance == 0)) {
                            continue;
                        }
                        ways.emplace_back(std::hypot(distance, depth), spot.along * (distance * sign) + inward * depth);
                    }
                }
            }
            std::stable_sort(ways.begin(), ways.end(),
                             [](const auto& one, const auto& other) { return one.first < other.first; });
            for (const auto& [far, way] : ways) {
                spot.ways.push_back(way);
            }
        }
        // A step in the parent's space moves the spot by the same step in the window wherever it starts.
        const Point stepX = parent.toWorld(spot.home + Point{1, 0}) - origin;
        const Point stepY = parent.toWorld(spot.home + Point{0, 1}) - origin;
        const auto boxAt = [&](Point way) {
            const Point shift = stepX * way.x + stepY * way.y;
            return engine::Rect{{home.origin.x + shift.x, home.origin.y + shift.y}, home.size};
        };
        // Only the places within the spot's reach can be hidden by it.
        engine::Rect reach = home;
        for (const Point& way : spot.ways) {
            reach = reach.united(boxAt(way));
        }
        std::vector<engine::Rect> reached;
        std::copy_if(places.begin(), places.end(), std::back_inserter(reached),
                     [&](const engine::Rect& place) { return overlap(place, reach) > 0; });
        std::erase_if(kept, [&](const auto& part) { return overlap(part.first, reach) <= part.second; });
        // Counting stops once the spot hides more than one found before.
        const auto hidden = [&](const engine::Rect& box, float enough) {
            float area = 0;
            for (const engine::Rect& place : reached) {
                area += overlap(place, box);
                if (enough >= 0 && area >= enough) {
                    break;
                }
            }
            return area;
        };
        Point best = spot.home;
        float leastHidden = -1;
        for (const Point& way : spot.ways) {
            const engine::Rect box = boxAt(way);
            if (!fits(box)) {
                continue;
            }
            if (const float area = hidden(box, leastHidden); leastHidden < 0 || area < leastHidden) {
                best = spot.home + way;
                leastHidden = area;
                if (area == 0) {
                    break;
                }
            }
        }
        spot.node->setPosition(best);
        if (spot.node == notificationTroll_) {
            // The owl's notices are read where it stands: the arrows keep off its icons and their ribbons as off a
            // place, or the right arrow stood under "Under attack!".
            addShownPieces(*spot.node, places);
        }
    }
}

std::vector<engine::Rect> MapView::hudBoxes() const {
    const std::vector<const engine::Node*> hud{
        resPanel_,    currentUserPanel_, settingTopPanel_, right_,      chatButton_, coordButton_,
        thiefButton_, cityButton_,       inventoryButton_, armyButton_, postButton_, dailyEventButton_};
    std::vector<engine::Rect> boxes;
    for (const engine::Node* part : hud) {
        if (part && part->isVisible()) {
            boxes.push_back(hudClearance::drawnBox(*part));
        }
    }
    return boxes;
}

void MapView::followOwl(float /*seconds*/) {
    // What the owl shows, as it stands to the owl: its notices come and their ribbons fade without a move of it.
    engine::Rect shown;
    if (notificationTroll_ && notificationTroll_->isVisible()) {
        std::vector<engine::Rect> pieces;
        addShownPieces(*notificationTroll_, pieces);
        for (const engine::Rect& piece : pieces) {
            shown = shown.size.width > 0 ? shown.united(piece) : piece;
        }
        const Point at = notificationTroll_->parent()->toWorld(notificationTroll_->position());
        shown.origin = {shown.origin.x - at.x, shown.origin.y - at.y};
    }
    if (shown != owlShown_ && buttonTop_ && pixelSize_.width > 0) {
        owlShown_ = shown;
        keepEdgeSpotsOffPlaces();
    }
}

void MapView::setBntEnableAnimation(engine::Button* button, bool lit, float /*unused*/) {
    ContentManager& content = ContentManager::current();
    engine::SpriteFrame* normal = content.spriteFrameInternal(lit ? kLitArrowPicture : kArrowPicture);
    engine::SpriteFrame* pressed = content.spriteFrameInternal(lit ? kLitArrowPressedPicture : kLitArrowPicture);
    // Without the map's arrows the layout's own pictures stay.
    if (!button || !normal || !pressed) {
        return;
    }
    // An arrow that already shows these keeps its grounds, rather than new ones on every move of a drag.
    const engine::NineSlice* shown = button->background(engine::ControlState::Normal);
    const engine::NineSlice* shownPressed = button->background(engine::ControlState::Highlighted);
    if (shown && shownPressed && shown->frame() == normal && shownPressed->frame() == pressed) {
        return;
    }
    button->setBackgroundFrame(normal, engine::ControlState::Normal);
    button->setBackgroundFrame(pressed, engine::ControlState::Highlighted);
}

void MapView::setBtnEnable(engine::Node* node) {
    if (auto* button = dynamic_cast<engine::Button*>(node)) {
        button->setEnabled(true);
    }
}

void MapView::setBtnDisable(engine::Node* node) {
    if (auto* button = dynamic_cast<engine::Button*>(node)) {
        button->setEnabled(false);
    }
}

void MapView::onMoved(LayerPanZoom* layer, Point point) {
    compassArrowCorrection();
    currentState_->onMoved(layer, point);
}

void MapView::onScaleChange(LayerPanZoom* layer, float scale) {
    compassArrowCorrection();
    // A pinch or the wheel moves the camera only after telling the scale: read then, the coordinates named the cell
    // beside the one under the middle.
    scheduleOnce(&MapView::afterZoom);
    for (const auto& marker : teleportViews_) {
        marker->setScaleMenu(1 / scale);
    }
    currentState_->onScaleChange(layer, scale);
}

void MapView::afterZoom(float /*seconds*/) {
    compassArrowCorrection();
}

void MapView::coverCompass(float /*seconds*/) {
    // A window or alert takes the taps of the whole screen: left bright beside a report, the arrows looked live, and
    // the upper one stood on the report's emblem. A place's menu, which the map's own state keeps open for the back
    // key, is no window, and leaves them.
    const WindowManagerOld& windows = WindowManagerOld::current();
    const bool covered =
        windows.hasOpenAlert() ||
        std::any_of(windows.openWindows().begin(), windows.openWindows().end(),
                    [](const BackButtonInterface* window) { return !dynamic_cast<const MapState*>(window); });
    if (covered != std::exchange(compassCovered_, covered)) {
        if (!covered && typedCellAside_) {
            panZoomLayer_->setPosition(std::exchange(typedCellAside_, std::nullopt)->camera);
        }
        compassArrowCorrection();
    }
}

void MapView::keepTypedCellNamed(Point cameraBefore, Point cell) {
    // Mends coordinates that named the cell beside the typed one: the refusal had moved the typed cell out from under
    // its board, and the middle of the screen, which the coordinates name, onto its neighbour.
    if (panZoomLayer_->position() != cameraBefore) {
        typedCellAside_ = TypedCellAside{cameraBefore, cell};
        compassCovered_ = true;
        compassArrowCorrection();
    }
}

void MapView::onTouchBegan(LayerPanZoom* layer, Point point) {
    currentState_->onTouchBegan(layer, point);
}

void MapView::onMoveEnd(LayerPanZoom* layer, Point point) {
    currentState_->onMoveEnd(layer, point);
}

Point MapView::objectPositionByStatment(const std::string& statement) {
    const int64_t playerId = client_->getUser().id();
    const auto& campTypes = staticData_->getCampTypeMap();
    for (const auto& [id, location] : client_->getMapJar()->getLocations()) {
        bool wanted = false;
        if (statement == "cave") {
            const auto type = campTypes.find(location.citytypeid());
            wanted = type != campTypes.end() && type->second.cavetypeid() > 0;
        } else if (statement == "home") {
            wanted = location.targettype() == cm::TT_CITY && location.userid() == playerId;
        }
        if (!wanted) {
            continue;
        }
        if (const MapLocationView* view = GuideElementsFind::findMapObject(location)) {
            return view->position() + Point{0, view->contentSize().height / 2};
        }
    }
    return {};
}

bool MapView::isMyMap() const {
    const City* city = client_->getCurCity();
    const mclient::MapJar& jar = *client_->getMapJar();
    const int x = city->getX();
    const int y = city->getY();
    return jar.getX() * kJarSide <= x && x < jar.getX() * kJarSide + kJarSide && jar.getY() * kJarSide <= y &&
           y < jar.getY() * kJarSide + kJarSide;
}

void MapView::onCaveButtonPress(engine::Object* sender) {
    setState(getStateLook());
    if (isMyMap()) {
        const Point cave = objectPositionByStatment("cave");
        if (sender) {
            panZoomLayer_->correctLookTo(cave);
        } else {
            panZoomLayer_->fastLookTo(cave);
        }
        return;
    }
    const City* city = client_->getCurCity();
    LoadingView::showLoading(
        loadingScreen::MAP, loadingScreen::CAVE,
        gameCommand::GetJarData::create(city->getX() / kJarSide, city->getY() / kJarSide, nullptr));
}

void MapView::lookToInvader() {
    setState(getStateLook());
    const auto& views = invaderDelegate_->getInvaderMapViews();
    if (!views.empty()) {
        panZoomLayer_->fastLookTo(views.begin()->second->position());
    }
}

void MapView::returnToCity() {
    LOG_INFO("Return to the City");
    LoadingView::showLoading(loadingScreen::CITY);
}
