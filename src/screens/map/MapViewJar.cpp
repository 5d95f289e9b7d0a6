/*
 * Replaces the drawn jar of the map. onUpdateJarModel strips the old layers and asks for the new
 * jar's background file; the delivery handlers take only the answer whose name matches
 * lastTmxFileName_, and then drawJar builds everything or failJar goes back to the city. Until
 * drawJar has made objectLayer_ and labelLayer_, changed locations are not drawn. The data counts
 * pixels with y going down while the layer's y goes up, so pixelSize_ has to be set before
 * anything is placed.
 */
#include <algorithm>
#include <bit>
#include <limits>
#include <set>
#include <utility>

#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/scene/Director.h"
#include "logic/content/ByteProtobufParser.h"
#include "logic/content/ContentManager.h"
#include "logic/content/FileDelivery.h"
#include "logic/content/SpriteWithMask.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/map/MapJar.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/rules/StaticData.h"
#include "screens/map/MapView.h"
#include "screens/map/invader/InvaderMapView.h"
#include "screens/map/location/MapLocationView.h"
#include "screens/map/march/MapArmyMarch.h"
#include "screens/map/teleport/MapTeleportView.h"
#include "screens/tutorial/TutorialLayer.h"

namespace {

constexpr int kPixelsPerCell = 400;
constexpr float kMinScale = 0.3f;
constexpr float kMaxScale = 1;

// The name a delivery is stored and recognised by; the name in the URL is spelled differently,
// with a dot after tmx.
std::string backgroundFileName(int64_t id) {
    return "tmx_" + std::to_string(id) + ".bin";
}

std::string backgroundUrl(int64_t id) {
    const go::StartUpInfo& config = Client::sharedInstance()->getConfig();
    const std::string url = config.dlurl() + "/tmx." + std::to_string(id) + ".bin";
    return ApplicationMetrics::addVersionTokenToUrl(url, std::to_string(config.staticversion())) + ".gz";
}

/// The largest power of two that is not above the length, and at least 1.
int powerOfTwoFloor(float length) {
    // The fraction is cut off first: 300.7 becomes 300 and then 256, while 0.5 becomes 0 and is
    // raised to 1. The length must not be negative.
    return static_cast<int>(std::bit_floor(std::max(1u, static_cast<unsigned>(length))));
}

}  // namespace

int64_t MapView::depthKey(int x, int y) {
    // Packs a pixel position into 32 bits, so x 3 and y 2 give 131075. Unsigned arithmetic lets
    // large values wrap without undefined behaviour. Keys are distinct only while both coordinates
    // stay within 0 to 65535: x 65536 with y 0 gives the same key as x 0 with y 1.
    return static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(y) * 65536u);
}

void MapView::onUpdateJarModel() {
    // drawJar sets the delegate again near its end, once the layers exist and the camera is
    // placed.
    panZoomLayer_->setDelegate(nullptr);
    backKeyLocked_ = false;
    panZoomLayer_->removeAllChildren();
    // The layers are gone with the jar: until the next is drawn, changes reach the models only.
    objectLayer_.reset();
    labelLayer_.reset();
    invaderDelegate_->setDrawingLayer(nullptr);
    armyMarch_.reset();
    objectList_.clear();
    labelList_.clear();
    teleportViews_.clear();
    cameraCentred_ = false;

    const int64_t id = client_->getMapJar()->getTMXDataId();
    // Set before the request starts, since the handlers compare each answer with it; an answer for
    // a jar left in the meantime is then ignored.
    lastTmxFileName_ = backgroundFileName(id);
    fileDelivery_->runFileDelivery(lastTmxFileName_, backgroundUrl(id));
}

void MapView::handleDeliveryFail(std::shared_ptr<FileDeliveryData> record) {
    if (record && record->name == lastTmxFileName_) {
        failJar();
    }
}

void MapView::handleDeliveryComplete(std::shared_ptr<FileDeliveryData> record) {
    if (!record || record->name != lastTmxFileName_) {
        return;
    }
    const auto background = ByteProtobufParser::parseFromCharBuffer<go::VersionData>(
        record->data.data(), record->data.size(), true, TransferKind::MapBackground);
    const int64_t id = client_->getMapJar()->getTMXDataId();
    // A file that parses but lacks this jar's entry counts as a failure too, because drawJar looks
    // the id up with at() and has no branch for a missing one.
    const bool holdsJar = background && std::any_of(background->tmxdata().begin(), background->tmxdata().end(),
                                                    [id](const go::TmxData& data) { return data.id() == id; });
    if (!holdsJar) {
        // Kept, such a file would spoil this jar for good.
        fileDelivery_->getFileStorage()->removeFile(record->name);
        failJar();
        return;
    }
    drawJar(*background);
}

void MapView::failJar() {
    LOG_ERROR("Could not load map");
    // With the name cleared, a late answer for this jar no longer matches in the handlers.
    lastTmxFileName_.clear();
    returnToCity();
}

void MapView::drawJar(const go::VersionData& background) {
    client_->getStaticData()->add(background, false);
    const mclient::MapJar& jar = *client_->getMapJar();
    const go::TmxData& tmx = staticData_->getTMXTypeMap().at(jar.getTMXDataId());
    const go::ZoneJar zoneJar = jar.getZoneJar();

    // Comes before all placing: pointOfPixel and onChangeLocation both subtract from this height.
    pixelSize_ = {static_cast<float>(tmx.origwidth()) * mapScale_, static_cast<float>(tmx.origheight()) * mapScale_};
    addGround(zoneJar.tileresourcename());
    panZoomLayer_->setContentSize(pixelSize_);
    panZoomLayer_->setMinScale(kMinScale);
    panZoomLayer_->setMaxScale(kMaxScale);
    panZoomLayer_->setPosition({});
    objectLayer_ = engine::makeRef<engine::Node>();
    labelLayer_ = engine::makeRef<engine::Node>();
    // The children stack as ground 0, places 1, marching armies 2 and labels 3, so armies pass
    // over the places but under the labels.
    panZoomLayer_->addChild(objectLayer_, 1);
    panZoomLayer_->addChild(labelLayer_, 3);
    addDecor(tmx);
    invaderDelegate_->setDrawingLayer(labelLayer_);
    invaderDelegate_->setScaleFactor(mapScale_);
    invaderDelegate_->setSizePixelHeight(pixelSize_.height);
    // The jar's reply told the model of its invaders before there was a layer to draw them on.
    invaderDelegate_->updateInvaderViews();

    // Filled before the locations are drawn, because onChangeLocation looks its depth up here by
    // the same pixel key and otherwise falls back to a default order.
    for (const auto* layers : {&tmx.citylayers(), &tmx.towerlayers(), &tmx.questlayers()}) {
        for (const go::Layer& layer : *layers) {
            zOrderByPosition_[depthKey(layer.x(), layer.y())] = layer.z();
        }
    }
    for (const go::Layer& layer : tmx.morwicklayers()) {
        // Where a position already has a depth the larger one stays: 5 present and 3 new leaves 5.
        const auto [entry, added] = zOrderByPosition_.try_emplace(depthKey(layer.x(), layer.y()), layer.z());
        if (!added) {
            entry->second = std::max(entry->second, layer.z());
        }
    }

    for (const auto& [id, location] : jar.getLocations()) {
        // The world cell: zonex 2 and inzonex 3 give 2 * kSize + 3. Whole numbers of this size are
        // exact in a float, so the target can be compared by equality.
        const engine::Point cell{static_cast<float>(location.inzonex() + location.zonex() * mclient::MapJar::kSize),
                                 static_cast<float>(location.inzoney() + location.zoney() * mclient::MapJar::kSize)};
        if (!cameraCentred_ && cell == targetCell_) {
            centreOn(pointOfPixel(location.xpx(), location.ypx()));
            cameraCentred_ = true;
        }
        // Tells onChangeLocation to skip its search for an older node at the same pixel; the lists
        // were emptied with the old jar.
        initialLoad_ = true;
        onChangeLocation(location, cm::ADD);
        initialLoad_ = false;
    }

    // Has to follow the locations, whose entries in objectList_ show which points are taken, and
    // precede the markers, which enter themselves in that same list.
    freeCityPoints_.clear();
    for (const go::CityPoint& point : zoneJar.cities()) {
        if (!objectList_.contains({point.point().x(), point.point().y()})) {
            freeCityPoints_.push_back(point);
        }
    }
    addTeleportMarkers();

    if (!cameraCentred_) {
        // No location stands on the target cell, so its place is reckoned at a tenth of the jar
        // per cell: 3 cells in on a width of 2000 gives x 600. The y is then taken from the top.
        const float fx =
            static_cast<float>(static_cast<int>(targetCell_.x) - jar.getX() * mclient::MapJar::kSize) * 0.1f;
        const float fy =
            static_cast<float>(static_cast<int>(targetCell_.y) - jar.getY() * mclient::MapJar::kSize) * 0.1f;
        centreOn({fx * pixelSize_.width, pixelSize_.height - fy * pixelSize_.height});
    }
    // Overrides either centring above, and is cleared so that it serves one jar only.
    if (!pendingStatement_.empty()) {
        centreOn(objectPositionByStatment(pendingStatement_));
        pendingStatement_.clear();
    }
    // Emptied as it is read, so a walk affects a single drawing.
    if (const std::optional<CompassWalk> walk = std::exchange(walking_, std::nullopt)) {
        showWalkedJar(*walk);
    } else {
        walkedFrom_.reset();
    }

    panZoomLayer_->setDelegate(this);
    compassArrowCorrection();
    TutorialLayer::sharedController()->playTutorial();
    backKeyLocked_ = !showTeleportOnStart_;
    addArmyMarch(tmx);
    if (teleportChoicePending_) {
        askTeleportChoice();
    }
}

void MapView::addGround(const std::string& tileName) {
    const std::string picture = tileName + ".png";
    // Without the picture the jar is still drawn, just with no ground.
    if (!ContentManager::current().spriteFrameInternal(picture)) {
        return;
    }
    engine::Ref<engine::Sprite> tile = ContentManager::current().sprite(picture);
    // Repeating textures traditionally need sides that are powers of two. The tile is not shrunk
    // to fit: from one 300 wide, a texture of 256 is made.
    const int width = powerOfTwoFloor(tile->contentSize().width);
    const int height = powerOfTwoFloor(tile->contentSize().height);
    tile->setPosition({width / 2.f, height / 2.f});
    engine::Ref<engine::Texture> texture = engine::renderToTexture(*tile, width, height, {255, 255, 255, 255});
    texture->setRepeats(true);

    // The camera may show half a window past the jar's edges, even from afar: the ground goes on under it.
    const engine::Size window = engine::Director::instance().visibleSize();
    // Half the longer window side, in layer units at the smallest scale: a window of 1200 by 800
    // gives 600 / 0.3 = 2000.
    const float margin = std::max(window.width, window.height) / 2 / kMinScale;
    auto ground = engine::makeRef<engine::Sprite>(
        texture, engine::Rect({-margin, -margin}, {pixelSize_.width + 2 * margin, pixelSize_.height + 2 * margin}));
    ground->setAnchor({});
    ground->setPosition({-margin, -margin});
    panZoomLayer_->addChild(ground, 0);
}

void MapView::addDecor(const go::TmxData& background) {
    std::vector<engine::Ref<engine::Sprite>> sprites;
    std::set<std::string> lost;
    for (const go::Layer& layer : background.layers()) {
        const std::string picture = layer.name() + ".png";
        if (!ContentManager::current().spriteFrameInternal(picture)) {
            lost.insert(picture);
            continue;
        }
        engine::Ref<engine::Sprite> sprite = ContentManager::current().sprite(picture);
        sprite->setAnchor({0.5f, 0});
        sprite->setPosition(pointOfPixel(layer.x(), layer.y()));
        sprite->setZOrder(layer.z());
        sprites.push_back(sprite);
    }
    for (const std::string& picture : lost) {
        LOG_ERROR("[map] LOST Image - %s", picture.c_str());
    }

    // Stable, so layers of equal z keep their order in the data.
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const auto& a, const auto& b) { return a->zOrder() < b->zOrder(); });
    engine::Ref<engine::SpriteBatch> batch;
    int batches = 0;
    for (const auto& sprite : sprites) {
        // A batch draws from one texture, so each change of texture along the sorted row starts
        // another. Textures A, A, B, A give three batches, ordered 1, 2 and 3; joining the A
        // sprites would break their depth against B.
        if (!batch || batch->texture() != sprite->texture()) {
            if (batch) {
                objectLayer_->addChild(batch, batches);
            }
            ++batches;
            if (auto* masked = dynamic_cast<SpriteWithMask*>(sprite.get())) {
                auto maskedBatch = engine::makeRef<SpriteBatchNodeWithMask>(sprite->texture());
                maskedBatch->setTextureMask(masked->getTextureMask());
                batch = maskedBatch;
            } else {
                batch = engine::makeRef<engine::SpriteBatch>(sprite->texture());
            }
        }
        batch->addChild(sprite, sprite->zOrder());
    }
    // The loop adds a batch only when the next one begins, so the last is still waiting here; with
    // no sprites there is none.
    if (batch) {
        objectLayer_->addChild(batch, batches);
    }
}

void MapView::addTeleportMarkers() {
    const mclient::MapJar& jar = *client_->getMapJar();
    // A zone missing from the data leaves price 0 and no level limits.
    int price = 0;
    int levelMin = std::numeric_limits<int>::min();
    int levelMax = std::numeric_limits<int>::max();
    const auto& zones = staticData_->getZoneMap();
    if (const auto zone = zones.find(jar.getZoneJar().zoneid()); zone != zones.end()) {
        price = zone->second.startprice();
        levelMin = zone->second.minlevel();
        levelMax = zone->second.maxlevel();
    }
    for (const go::CityPoint& point : freeCityPoints_) {
        MapTeleportView* marker = MapTeleportView::Load();
        if (!marker) {
            continue;
        }
        const int x = point.point().x();
        const int y = point.point().y();
        marker->setCityPoint(point);
        marker->setPosition(pointOfPixel(x, y) + engine::Point{0, marker->contentSize().height / 2});
        marker->setPrice(price);
        // Whole division finds the cell: pixel 850 lies in cell 2 of the jar. onChangeLocation
        // finds the marker by these world cells when a city takes the point.
        marker->setCoords(x / kPixelsPerCell + jar.getX() * mclient::MapJar::kSize,
                          y / kPixelsPerCell + jar.getY() * mclient::MapJar::kSize);
        teleportViews_.emplace_back(marker);
        labelLayer_->addChild(marker, std::numeric_limits<int>::max());
        marker->setVisible(true);
        // Keyed by pixel like a location, so a later change at this point takes the marker away.
        objectList_[{x, y}] = marker;
        marker->setType(MapLocationView::TELEPORT);
        marker->setLevelMin(levelMin);
        marker->setLevelMax(levelMax);
    }
}

void MapView::addArmyMarch(const go::TmxData& background) {
    armyMarch_ = MapArmyMarch::create();
    armyMarch_->setMapView(this);
    // The unscaled size goes here, while the content size below is the scaled one.
    armyMarch_->setOriginSize(
        {static_cast<float>(background.origwidth()), static_cast<float>(background.origheight())});
    panZoomLayer_->addChild(armyMarch_, 2);
    armyMarch_->setContentSize(panZoomLayer_->contentSize());
    const mclient::MapJar& jar = *client_->getMapJar();
    armyMarch_->setCoordinates(jar.getX() * mclient::MapJar::kSize, jar.getY() * mclient::MapJar::kSize);
}

void MapView::centreOn(engine::Point layerPoint) {
    const engine::Size window = engine::Director::instance().windowSize();
    const float scale = panZoomLayer_->scale();
    // Solves position + point * scale = half the window: for width 1000, point 600 and scale 0.5
    // the position is 200. Nothing here holds the camera within the jar's edges.
    panZoomLayer_->setPosition({window.width / 2 - layerPoint.x * scale, window.height / 2 - layerPoint.y * scale});
}

engine::Point MapView::pointOfPixel(double x, double y) const {
    // With height 1000 and mapScale_ 0.5, a y of 300 in the data becomes 850 on the layer.
    return {static_cast<float>(x * mapScale_), static_cast<float>(pixelSize_.height - y * mapScale_)};
}
