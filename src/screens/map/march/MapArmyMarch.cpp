/*
 * Draws the player's marches from scratch on each change and leaves the motion in between to
 * actions. updateView rebuilds the layers and hands the armies to showArmy, which picks the phase
 * by server time and decides on circles, line and swords. convertCoordinates turns cells into
 * layer points and cuts lines at the box around the jar. showPath lays the arrows and adds an
 * ArmyMarch, which works out its own place from the same times. The content size and the origin
 * size must be set before setCoordinates, because that call draws at once.
 */
#include "screens/map/march/MapArmyMarch.h"

#include <cmath>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Army.h"
#include "logic/model/army/ArmyCenter.h"
#include "logic/model/city/City.h"
#include "logic/model/map/MapJar.h"
#include "screens/map/MapView.h"
#include "screens/map/location/MapLocationView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/progress/TimeLayer.h"

namespace action = engine::action;
using engine::Point;

namespace {

constexpr int kJarSide = mclient::MapJar::kSize;
/// The box at which a line that leaves the jar is cut lies this many cells beyond the jar.
constexpr int kBoxMargin = 2;
constexpr char kAttackArrow[] = "arrow_path_red.png";
constexpr char kReturnArrow[] = "arrow_path_green.png";
constexpr char kOwnCircle[] = "circle_green.png";
constexpr char kTargetCircle[] = "circle_red.png";
constexpr char kFirstSwords[] = "swords_animation_01.png";
// The pictures run forth and back, 10 steps of 0.1 s, so one round takes 1 s. The doubled 5, and
// the 1 at both ends of the loop, hold the turning points twice as long.
constexpr int kSwordsFrames[] = {1, 2, 3, 4, 5, 5, 4, 3, 2, 1};
constexpr float kSwordsFrameSeconds = 0.1f;
/// Points a second.
constexpr float kArrowSpeed = 10;
/// The arrows leave this many of their widths free at the start of a line, and six at its end.
constexpr int kArrowsSkippedAtStart = 5;
constexpr int kArrowsSkippedAtEnd = 6;
/// The countdown arrives this long before the army does.
constexpr double kEarlySeconds = 2;

/// Seconds from `fromMs` to `toMs`. Server times can lie anywhere, and their plain difference can leave `int64_t`.
double secondsBetween(int64_t fromMs, int64_t toMs) {
    return static_cast<double>(saturatedDifference(toMs, fromMs)) / 1000.0;
}
constexpr char kCountdownFont[] = "Tahoma36Bold.fnt";

// A point within 0.1 of zero on both axes counts as no point: convertCoordinates skips such a
// crossing, and showPath draws nothing for such an end.
bool nearOrigin(Point point) {
    return std::abs(point.x) < 0.1f && std::abs(point.y) < 0.1f;
}

float distance(Point a, Point b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

/// Where the segment from `a` to `b` crosses the one from `c` to `d`, if it does.
std::optional<Point> crossing(Point a, Point b, Point c, Point d) {
    const float rx = b.x - a.x;
    const float ry = b.y - a.y;
    const float sx = d.x - c.x;
    const float sy = d.y - c.y;
    const float denominator = rx * sy - ry * sx;
    // Zero means that the segments are parallel or that one has no length. Leaving here keeps the
    // divisions below from dividing by zero.
    if (denominator == 0) {
        return std::nullopt;
    }
    // `t` is the share of the way from `a` to `b`, `u` the share from `c` to `d`, and both must
    // lie in 0 to 1, ends included. For (0, 5) to (10, 5) against (4, 0) to (4, 10), `t` is 0.4
    // and `u` is 0.5, which gives (4, 5).
    const float t = ((c.x - a.x) * sy - (c.y - a.y) * sx) / denominator;
    const float u = ((c.x - a.x) * ry - (c.y - a.y) * rx) / denominator;
    if (t < 0 || t > 1 || u < 0 || u > 1) {
        return std::nullopt;
    }
    return Point{a.x + t * rx, a.y + t * ry};
}

// With a zero anchor the children's points count from `position`, so a layer placed at zero shares
// its parent's coordinates.
engine::Layer* plainLayer(engine::Node& parent, Point position) {
    auto* layer = engine::create<engine::Layer>();
    layer->setPosition(position);
    layer->setAnchor({});
    layer->setIgnoresAnchor(false);
    parent.addChild(layer);
    return layer;
}

engine::Sprite* spriteIfAny(const std::string& picture) {
    ContentManager& content = ContentManager::current();
    return content.spriteFrameInternal(picture) ? content.sprite(picture) : nullptr;
}

}  // namespace

ArmyMarch* ArmyMarch::load() {
    return loadLayout<ArmyMarch>("ArmyMarch");
}

void ArmyMarch::bind(engine::Binder& layout) {
    layout.member("layerHolder", layerHolder_);
    layout.member("timeLayerAttack", timeLayerAttack_);
    layout.member("layerAttack", layerAttack_);
    layout.member("timeLayerReturn", timeLayerReturn_);
    layout.member("layerReturn", layerReturn_);
}

void ArmyMarch::onLayoutLoaded() {
    for (TimeLayer* countdown : {timeLayerAttack_, timeLayerReturn_}) {
        countdown->setLabel("");
        countdown->setFontColor(engine::kWhite, false);
        countdown->setFntFile(kCountdownFont);
    }
}

void ArmyMarch::setData(bool attack, int64_t startTime, int64_t endTime, Point from, Point to, MarchType kind) {
    layerAttack_->setVisible(attack);
    layerReturn_->setVisible(!attack);
    (attack ? timeLayerAttack_ : timeLayerReturn_)->setTime(endTime, TimeLayer::TimeType::Deadline);

    const int64_t now = ProcessCenter::now();
    const int64_t a = startTime;
    const int64_t b = endTime;
    // Each time is halved before adding, because the sum of two large times can overflow. Two odd
    // times lose a millisecond: 5 and 7 give 5.
    const int64_t middle = a / 2 + b / 2;
    // A march is drawn at the moment it sets out, when the server's time is its start time to the millisecond: that
    // moment is on its way too, or the countdown would stay hidden until the next change of the army.
    switch (kind) {
    case kBoth:
        if (a <= now && now < b) {
            // The test above implies a < b, so the divisor is not zero; the other kinds get the
            // same guarantee from their own tests. A march of 100 s that is 30 s old has 0.7 of
            // its way ahead.
            moveAlong(from, to, secondsBetween(now, b) / secondsBetween(a, b), secondsBetween(now, b));
        } else {
            setVisible(false);
        }
        break;
    case kStartOnly:
        // The cut end is taken as reached at half time, so the first half covers the whole drawn
        // piece. 20 s into a march of 100 s, 30 of 50 s are left, a share of 0.6.
        if (a <= now && now < middle) {
            moveAlong(from, to, secondsBetween(now, middle) / secondsBetween(a, middle), secondsBetween(now, middle));
        } else {
            setVisible(false);
        }
        break;
    case kFinishOnly:
        if (middle <= now && now < b) {
            moveAlong(from, to, secondsBetween(now, b) / secondsBetween(middle, b), secondsBetween(now, b));
        } else if (now < middle && now < b) {
            // The army is still on the half outside the jar. The countdown waits hidden at the cut
            // end and appears at half time.
            setPosition(from);
            setVisible(false);
            // For a march of 100 s drawn 20 s after its start, the node waits 30 s and then slides
            // for 48 s, the second half less the early arrival.
            runAction(
                action::sequence({action::delay(static_cast<float>(secondsBetween(now, middle))), action::show(),
                                  action::moveTo(static_cast<float>(secondsBetween(middle, b) - kEarlySeconds), to),
                                  action::removeSelf()}));
        } else {
            setVisible(false);
        }
        break;
    case kNeither:
        // Neither end is on this jar: the node would have no place but the jar's corner.
        setVisible(false);
        break;
    }
}

void ArmyMarch::moveAlong(Point from, Point to, double ahead, double seconds) {
    const auto share = static_cast<float>(ahead);
    // A share of 1 is `from` and 0 is `to`: between x 0 and x 100, a share of 0.7 starts at x 30.
    // `seconds` is the time until the army itself arrives, and the node removes itself once its
    // slide ends.
    setPosition(to * (1 - share) + from * share);
    runAction(
        action::sequence({action::moveTo(static_cast<float>(seconds - kEarlySeconds), to), action::removeSelf()}));
}

MapArmyMarch* MapArmyMarch::create() {
    auto* layer = engine::create<MapArmyMarch>();
    return layer->init() ? layer : nullptr;
}

MapArmyMarch::MapArmyMarch() = default;

MapArmyMarch::~MapArmyMarch() {
    // Undoes the registration made in init, or the army centre could call a destroyed layer.
    Client::sharedInstance()->getArmyCenter()->removeDelegate(this);
}

bool MapArmyMarch::init() {
    Client::sharedInstance()->getArmyCenter()->addDelegate(this);
    return true;
}

void MapArmyMarch::onArmyUpdate(mclient::Army* /*army*/) {
    updateView();
}

void MapArmyMarch::onArmyAdd(mclient::Army* /*army*/) {
    updateView();
}

void MapArmyMarch::onArmyRemove(mclient::Army* /*army*/) {
    updateView();
}

void MapArmyMarch::setCoordinates(int x, int y) {
    originX_ = x;
    originY_ = y;
    updateView();
}

bool MapArmyMarch::isCurrentArea(int x, int y) const {
    if (originX_ == kNoOrigin || originY_ == kNoOrigin) {
        return false;
    }
    // A negative cell is never inside, whatever the origin. This is what lets (-1, -1) as `toward`
    // switch the cut off in convertCoordinates.
    return x >= 0 && y >= 0 && originX_ <= x && x <= originX_ + kJarSide - 1 && originY_ <= y &&
           y <= originY_ + kJarSide - 1;
}

Point MapArmyMarch::convertCoordinates(int x, int y, int towardX, int towardY) const {
    // Only an outside end whose partner is inside gets cut. With both ends outside, the cell is
    // converted as it is and can land far off the layer.
    if (!isCurrentArea(x, y) && isCurrentArea(towardX, towardY)) {
        const Point from{static_cast<float>(x), static_cast<float>(y)};
        const Point toward{static_cast<float>(towardX), static_cast<float>(towardY)};
        const auto left = static_cast<float>(originX_ - kBoxMargin);
        const auto top = static_cast<float>(originY_ - kBoxMargin);
        const auto right = static_cast<float>(originX_ + kJarSide + kBoxMargin);
        const auto bottom = static_cast<float>(originY_ + kJarSide + kBoxMargin);
        const Point edges[][2] = {{{left, top}, {right, top}},
                                  {{right, top}, {right, bottom}},
                                  {{left, bottom}, {right, bottom}},
                                  {{left, top}, {left, bottom}}};
        std::optional<Point> nearest;
        for (const auto& edge : edges) {
            const auto point = crossing(from, toward, edge[0], edge[1]);
            // The crossing closest to the inner end wins. A line through a corner meets two edges
            // at the same point, and the first one found then stays.
            if (point && !nearOrigin(*point) && (!nearest || distance(*point, toward) < distance(*nearest, toward))) {
                nearest = point;
            }
        }
        // There is no crossing when the cell lies outside the jar but still within the margin; it
        // then keeps its own coordinates.
        if (nearest) {
            // The fraction is dropped, so a cut at 17.8 becomes cell 17 and the drawn end can
            // shift by less than a cell.
            x = static_cast<int>(nearest->x);
            y = static_cast<int>(nearest->y);
        }
    }

    const engine::Size size = contentSize();
    // A cell that holds a known location takes that location's own pixel position instead of the
    // middle of a regular grid cell. Its global cell is the jar's index times the side plus the
    // cell within the jar.
    for (const auto& [id, location] : Client::sharedInstance()->getMapJar()->getLocations()) {
        if (location.zonex() * kJarSide + location.inzonex() != x ||
            location.zoney() * kJarSide + location.inzoney() != y) {
            continue;
        }
        // Background pixels are scaled to the layer, and y is turned over because `ypx` counts
        // from the top. With a background 1000 high and a layer 500 high, a `ypx` of 200 gives y
        // 400.
        Point position{static_cast<float>(location.xpx()) * size.width / originSize_.width,
                       size.height * (1 - static_cast<float>(location.ypx()) / originSize_.height)};
        if (mapView_) {
            // The object list is looked up by the unscaled pixel position. When the place is
            // drawn, the point rises by half the height of its back picture.
            const auto& objects = mapView_->getObjectList();
            if (const auto node = objects.find({location.xpx(), location.ypx()});
                node != objects.end() && node->second) {
                position.y += node->second->getBackSize().height / 2;
            }
        }
        return position;
    }
    // The middle of an ordinary cell, at a tenth of the layer a cell: column 3 lies at 0.35 of the
    // width, and row 3 at 0.65 of the height, since rows count downward.
    return {(static_cast<float>(x - originX_) + 0.5f) * size.width * 0.1f,
            size.height * (1 - (static_cast<float>(y - originY_) + 0.5f) * 0.1f)};
}

void MapArmyMarch::updateView() {
    removeAllChildren();
    // The children these pointers named are gone, so the pointers are cleared with them. The early
    // return below leaves them null, which the drawing methods test for.
    targetsLayer_ = pathsLayer_ = infoLayer_ = nullptr;
    swordsBatch_ = nullptr;
    if (originX_ == kNoOrigin && originY_ == kNoOrigin) {
        return;
    }
    // The layers are added from bottom to top: circles, arrows, swords, countdowns.
    targetsLayer_ = plainLayer(*this, {});
    pathsLayer_ = plainLayer(*this, {});
    engine::Sprite* firstSwords = spriteIfAny(kFirstSwords);
    // The batch takes its texture from the first swords picture. Without that picture the texture
    // is null, but createSwordsAnimation then adds nothing to the batch.
    swordsBatch_ = engine::create<engine::SpriteBatch>(firstSwords ? firstSwords->texture() : nullptr);
    swordsBatch_->setAnchor({});
    addChild(swordsBatch_);
    infoLayer_ = plainLayer(*this, {});

    const City* city = Client::sharedInstance()->getCurCity();
    if (!city) {
        return;
    }
    for (const mclient::Army* army : city->getArmyAttack()) {
        if (!army) {
            break;
        }
        showArmy(*army);
    }
}

void MapArmyMarch::showArmy(const mclient::Army& army) {
    if (army.isAlreadyAtHome()) {
        return;
    }
    // Needs a current city, which updateView has checked before it calls this.
    const City& city = *Client::sharedInstance()->getCurCity();
    const int cityX = city.getX();
    const int cityY = city.getY();
    const int targetX = army.getTarget().wx;
    const int targetY = army.getTarget().wy;
    const bool cityIn = isCurrentArea(cityX, cityY);
    const bool targetIn = isCurrentArea(targetX, targetY);
    // A target with `viathief` set shows less. Its circle and swords need the city in the jar too,
    // and its line is drawn only when the city is inside and the target outside.
    const bool viaThief = army.getTarget().data.viathief();
    const int64_t now = ProcessCenter::now();

    // Each end is given the other as `toward`, so the one outside the jar is cut on the line to
    // the one inside.
    const Point cityPosition = convertCoordinates(cityX, cityY, targetX, targetY);
    const Point targetPosition = convertCoordinates(targetX, targetY, cityX, cityY);
    if (army.isOnTheWayToAttack(now)) {
        if (cityIn) {
            showCircle(kOwnCircle, cityX, cityY);
        }
        if (targetIn && (cityIn || !viaThief)) {
            showCircle(kTargetCircle, targetX, targetY);
        }
        // The outward segment starts at the city, so a jar with only the city in it holds the
        // segment's start.
        ArmyMarch::MarchType kind = ArmyMarch::kNeither;
        if (cityIn) {
            kind = targetIn ? ArmyMarch::kBoth : ArmyMarch::kStartOnly;
        } else if (targetIn) {
            kind = ArmyMarch::kFinishOnly;
        }
        if (!viaThief || (cityIn && !targetIn)) {
            showPath(true, cityPosition, targetPosition, army.getStartTime(), army.getBlockTime(), army.getAttackTime(),
                     kind);
        }
    } else if (army.isOnFightBlock(now)) {
        if (cityIn) {
            showCircle(kOwnCircle, cityX, cityY);
        }
        if (targetIn && (cityIn || !viaThief)) {
            showCircle(kTargetCircle, targetX, targetY);
            // The fight is already on, so these swords show at once; those that showPath creates
            // stay hidden until the block time.
            createSwordsAnimation(convertCoordinates(targetX, targetY, -1, -1));
        }
    } else if (army.isOnTheWayBack(now)) {
        if (cityIn) {
            showCircle(kOwnCircle, cityX, cityY);
        }
        if (targetIn && (cityIn || !viaThief)) {
            showCircle(kOwnCircle, targetX, targetY);
        }
        // The segment now starts at the target, so kStartOnly and kFinishOnly change places
        // compared with the way out.
        ArmyMarch::MarchType kind = ArmyMarch::kNeither;
        if (cityIn) {
            kind = targetIn ? ArmyMarch::kBoth : ArmyMarch::kFinishOnly;
        } else if (targetIn) {
            kind = ArmyMarch::kStartOnly;
        }
        if (!viaThief || (cityIn && !targetIn)) {
            // The way back lasts from the attack time to the return time. The block time is passed
            // along, but showPath uses it only for an attack.
            showPath(false, targetPosition, cityPosition, army.getAttackTime(), army.getBlockTime(),
                     army.getReturnTime(), kind);
        }
    }
}

void MapArmyMarch::showCircle(const char* picture, int x, int y) {
    showTarget(spriteIfAny(picture), convertCoordinates(x, y, -1, -1));
}

void MapArmyMarch::showTarget(engine::Sprite* sprite, Point point) {
    if (!sprite || !targetsLayer_) {
        return;
    }
    // The sprites of a batch share one texture, so a circle joins the batch that has its texture,
    // and a new batch is made only when none matches.
    engine::SpriteBatch* batch = nullptr;
    for (engine::Node* child : targetsLayer_->children()) {
        auto* candidate = dynamic_cast<engine::SpriteBatch*>(child);
        if (candidate && candidate->texture() == sprite->texture()) {
            batch = candidate;
            break;
        }
    }
    if (!batch) {
        batch = engine::create<engine::SpriteBatch>(sprite->texture());
        batch->setAnchor({});
        targetsLayer_->addChild(batch);
    }
    sprite->setAnchor({0.5f, 0.5f});
    sprite->setPosition(point);
    batch->addChild(sprite);
}

void MapArmyMarch::showPath(bool attack, Point from, Point to, int64_t startTime, int64_t blockTime, int64_t endTime,
                            ArmyMarch::MarchType kind) {
    if (nearOrigin(from) || nearOrigin(to) || !pathsLayer_) {
        return;
    }
    engine::Layer* path = plainLayer(*pathsLayer_, from);
    const std::string picture = attack ? kAttackArrow : kReturnArrow;
    if (engine::Sprite* probe = spriteIfAny(picture)) {
        auto* arrows = engine::create<engine::SpriteBatch>(probe->texture());
        arrows->setAnchor({});
        // The arrows are laid along the x axis and the whole batch is turned onto the line. The
        // angle is converted to degrees and negated, because atan2 counts counter-clockwise and
        // the rotation clockwise: a line straight up gives -90.
        arrows->setRotation(-std::atan2(to.y - from.y, to.x - from.x) * 57.29578f);
        path->addChild(arrows);

        const float width = probe->contentSize().width;
        const float lift = 2 * GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor();
        // Counts the whole arrow widths in the line, less those kept free at its end. A line of
        // 400 with arrows 20 wide gives 14, so moving arrows start in slots 5 to 13.
        const int last = static_cast<int>(distance(from, to) / width) - kArrowsSkippedAtEnd;
        const Point start{kArrowsSkippedAtStart * width, lift};
        const Point end{static_cast<float>(last) * width, lift};
        auto addArrow = [&](Point at) {
            engine::Sprite* arrow = ContentManager::current().sprite(picture);
            arrow->setAnchor({});
            arrow->setPosition(at);
            arrows->addChild(arrow);
            return arrow;
        };
        for (int i = kArrowsSkippedAtStart; i < last; ++i) {
            engine::Sprite* arrow = addArrow({static_cast<float>(i) * width, lift});
            // An arrow first runs from its own slot to the end, then jumps to the start in no time
            // and runs the full way. The durations come from the distances, so the speed is the
            // same for all arrows: 90 points take 9 s.
            arrow->runAction(action::repeatForever(action::sequence({
                action::moveTo(distance(arrow->position(), end) / kArrowSpeed, end),
                action::moveTo(0, start),
                action::moveTo(distance(start, end) / kArrowSpeed, end),
            })));
        }
        // These two arrows stand still and mark the ends between which the others move.
        addArrow(start);
        addArrow(end);
    }

    if (ArmyMarch* info = ArmyMarch::load()) {
        info->setData(attack, startTime, endTime, from, to, kind);
        // The countdown goes into the info layer and not under the path, so `from` and `to` stay
        // points of this layer and the text is not turned with the arrows.
        infoLayer_->addChild(info);
    }
    // Swords wait at the target only when that end is in the jar. The delay counts from now, since
    // each redraw builds them anew.
    if (attack && (kind == ArmyMarch::kBoth || kind == ArmyMarch::kFinishOnly)) {
        if (engine::Sprite* swords = createSwordsAnimation(to)) {
            swords->setVisible(false);
            const auto wait = static_cast<float>(secondsBetween(ProcessCenter::now(), blockTime));
            swords->runAction(action::sequence({action::delay(wait), action::show()}));
        }
    }
}

engine::Sprite* MapArmyMarch::createSwordsAnimation(Point point) {
    engine::Sprite* swords = spriteIfAny(kFirstSwords);
    // The first picture is required, as it gives the sprite its look and the batch its texture.
    if (!swords || !swordsBatch_) {
        return nullptr;
    }
    std::vector<engine::Ref<engine::SpriteFrame>> frames;
    for (const int frame : kSwordsFrames) {
        // A missing later picture is left out and shortens the round: without number 3, 8 steps
        // remain and take 0.8 s.
        if (engine::SpriteFrame* picture =
                ContentManager::current().spriteFrameInternal(formatText("swords_animation_%02d.png", frame))) {
            frames.emplace_back(picture);
        }
    }
    swords->runAction(action::repeatForever(action::animate(std::move(frames), kSwordsFrameSeconds)));
    swords->setAnchor({0.5f, 0.5f});
    swords->setPosition(point);
    swordsBatch_->addChild(swords);
    return swords;
}
