#include <algorithm>
#include <cmath>

#include "static.pb.h"

#include "engine/input/ColorLayer.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/map/MapJar.h"
#include "logic/model/stat/Technology.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/army/CampPicture.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/army/attack/ArmyViewColumnCell2.h"
#include "screens/city/building/CityBuildingView.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr TextId kTargetCaption{884227};       // "Target:"
constexpr TextId kCapturedText{40146783};      // "Captured"
constexpr TextId kNotCapturedText{40152636};   // "Free"
constexpr TextId kDepositedText{40146786};     // "Spot taken"
constexpr TextId kNotDepositedText{40152639};  // "Not held"
constexpr int kTowerArmyAccelKey = 138;
constexpr float kCaptionGap = 5;
constexpr float kWallLevelFactor = 1.6f;
constexpr float kWallValue = 290;
/// The share of the target's frame that a picture too large for it takes, so that it does not touch the frame's rim.
constexpr float kFrameFill = 0.92f;
/// A building record for one cannon place of an enemy column.
go::Building cannonRecord(const Building& building) {
    go::Building record;
    record.set_level(building.getLevel());
    record.set_buildingtypeid(building.getTypeID());
    return record;
}

}  // namespace

void ArmyAttackView::showJourneyInfo(bool showPlayerLine, bool keepPositions) {
    pvpLayer_->setVisible(showPlayerLine);
    targetValueLabel_->setVisible(!showPlayerLine);
    targetPvpLabel_->setText(locString(kTargetCaption));
    targetPvpValueLabel_->setText(targetName_);
    targetValueLabel_->setText(targetName_);
    if (!keepPositions && !journeyShifted_) {
        journeyShifted_ = true;
        const float shift = layerCamp_->contentSize().height / 2;
        for (engine::Node* node :
             {static_cast<engine::Node*>(pvpLayer_.get()), static_cast<engine::Node*>(targetValueLabel_.get()),
              static_cast<engine::Node*>(labelProgressCoordinates_.get()),
              static_cast<engine::Node*>(timeValueLabel_.get())}) {
            node->setPosition({node->position().x, node->position().y - shift});
        }
    }
    if (showPlayerLine) {
        const float caption = targetPvpLabel_->contentSize().width;
        pvpLayer_->setContentSize(
            {caption + targetPvpValueLabel_->contentSize().width, pvpLayer_->contentSize().height});
        if (engine::Node* parent = pvpLayer_->parent()) {
            pvpLayer_->setPosition({parent->contentSize().width / 2, pvpLayer_->position().y});
        }
        targetPvpLabel_->setPosition({0, targetPvpLabel_->position().y});
        targetPvpValueLabel_->setPosition({caption + kCaptionGap, targetPvpValueLabel_->position().y});
    }
    updateJourneyTimeLabel();
}

void ArmyAttackView::setInterfaceToPVP() {
    updateLimits();
    showJourneyInfo(true, false);
    layerOpponentArmy_->setPosition(layerPositionEnemyArmyPVP_->position());
    for (auto& column : enemyColumns_) {
        column->setCannonsVisible(true);
    }
}

void ArmyAttackView::showProvisionsLine() {
    limitLabel_->setText(GraphicUtils::makeMoneyFormatString(getCurrentResAmount(), " ", 3));
    limitLabel_->setVisible(true);
    limitCaption_->setVisible(true);
}

void ArmyAttackView::setInterfaceToMorwick() {
    showProvisionsLine();
    showJourneyInfo(false, false);
    setLocationViewBack(layerTargetMorwick_);
}

engine::Sprite* ArmyAttackView::getLocationView() const {
    if (!targetLocation_) {
        return nullptr;
    }
    const auto& locations = Client::sharedInstance()->getMapJar()->getLocations();
    const auto found = locations.find(targetLocation_->id());
    if (found == locations.end()) {
        return nullptr;
    }
    const auto* camp = StaticData::find(StaticData::current().getCampTypeMap(), found->second.citytypeid());
    if (!camp) {
        return nullptr;
    }
    // Mends the frame of a camp that the map draws from its parts, which stayed empty for want of a picture of its own.
    engine::Sprite* picture = campPicture(*camp);
    if (!picture) {
        return nullptr;
    }
    picture->setAnchor({0.5f, 0});
    picture->setIgnoresAnchor(false);
    return picture;
}

void ArmyAttackView::setLocationViewBack(engine::Node* layer) {
    engine::Sprite* picture = getLocationView();
    if (!picture || !layer || locationViewShown_) {
        return;
    }
    // Shown once: a rebuilt view keeps the picture and the stencil where they are.
    locationViewShown_ = true;
    // The emblem marks a frame without a picture.
    if (targetEmblem_) {
        targetEmblem_->setVisible(false);
    }
    auto* clipper = engine::create<engine::ClippingNode>(layerTargetClipper_.get());
    layer->addChild(clipper);
    picture->setPosition({layer->contentSize().width / 2, 0});
    clipper->addChild(picture);
    layerTargetClipper_->setPosition(layerTargetClipper_->position() - layer->position());
    fitIntoFrame(*picture, layerTargetClipper_->boundingBox());
}

void ArmyAttackView::fitIntoFrame(engine::Sprite& picture, const engine::Rect& frame) {
    // A picture larger than the frame, as a fortress's, stands in it whole at a smaller size: clipped at its own size,
    // only the foot of the fortress showed, its top cut off under the window's ribbon.
    const engine::Rect drawn = picture.drawnArea();
    if (drawn.size.width <= 0 || drawn.size.height <= 0) {
        return;
    }
    const float scale = std::min({frame.size.width * kFrameFill / drawn.size.width,
                                  frame.size.height * kFrameFill / drawn.size.height, picture.scale()});
    if (scale >= picture.scale()) {
        return;
    }
    picture.setScale(scale);
    // What it draws stands in the middle of the frame.
    const engine::Point anchor{picture.anchor().x * picture.contentSize().width,
                               picture.anchor().y * picture.contentSize().height};
    const engine::Point centre = drawn.center();
    picture.setPosition({frame.midX() - (centre.x - anchor.x) * scale, frame.midY() - (centre.y - anchor.y) * scale});
}

void ArmyAttackView::setCampIcon(engine::Node* layer, const std::string& pictureName) {
    if (!layer) {
        return;
    }
    layer->removeAllChildren();
    if (ContentManager::current().isSpriteExist(pictureName)) {
        engine::Sprite* icon = ContentManager::current().sprite(pictureName);
        icon->setPosition(layer->contentSize().center());
        layer->addChild(icon);
    }
}

void ArmyAttackView::loadOpponentArmy() {
    setCampIcon(priceResource_, isFortress() ? "ico_supply.png" : "ico_army_plus.png");

    const StaticData& data = StaticData::current();
    float spread = 0;
    // A camp's guards grow and shrink by fractions too: ×1.5 and ×0.5 are not ×1.
    double multiplier = 1;
    if (campId_ != kNone && targetLocation_) {
        if (const auto* camp = StaticData::find(data.getCampTypeMap(), targetLocation_->citytypeid())) {
            spread = static_cast<float>(camp->armydelta());
            if (camp->canbecaptured()) {
                const cm::Location& location = *targetLocation_;
                multiplier = (location.vampirearmymx() + location.ownerarmymx()) *
                             (data.getGlobalDoubleByKey(kTowerArmyAccelKey) * location.m() + 1);
                layerCamp_->setVisible(true);
                const bool captured = location.has_sud_() && location.sud_().id() > 0;
                setCampIcon(capturedLayer_, captured ? "camp_captured.png" : "camp_captured_no.png");
                capturedLabel_->setText(locString(captured ? kCapturedText : kNotCapturedText));
                const bool deposited = location.has_vampiresud_() && location.vampiresud_().id() > 0;
                setCampIcon(depositedLayer_, deposited ? "camp_deposited.png" : "camp_deposited_no.png");
                depositedLabel_->setText(locString(deposited ? kDepositedText : kNotDepositedText));
            }
            if (multiplier <= 0) {
                multiplier = 1;
            }
        }
    }

    enemyColumnValues_.fill(0);
    if (opponentArmy_) {
        const Country& country = *Client::sharedInstance()->getCountry();
        const City& city = *Client::sharedInstance()->getCurCity();
        const go::CityType* cityType = StaticData::find(data.getCityTypes(), city.getTypeID());
        for (int index = 0; index < kColumns; ++index) {
            ArmyViewColumnCell2& enemy = *enemyColumns_[static_cast<size_t>(index)];
            enemy.setIsFog(true);
            // A column that the army lacks stays fogged and adds nothing.
            const mclient::Column* column = opponentArmy_->getColumn(index);
            if (!column) {
                continue;
            }
            int64_t value = 0;
            for (StatCompositor* child : column->getChildren()) {
                if (!child) {
                    break;
                }
                if (child->getType() == cm::OT_BUILDING) {
                    const auto* building = static_cast<Building*>(child);
                    const int level = std::max(building->getLevel(), 1);
                    // Bounded: after a unit worth the most, a wall would take the worth past the type's end.
                    value = saturatedSum(
                        value, static_cast<int64_t>((static_cast<float>(level) * kWallLevelFactor + 1) * kWallValue));
                    if (!cityType || building->getLevel() == 0) {
                        continue;
                    }
                    for (const auto& point : cityType->defencepoints()) {
                        // Only the four columns have cannon places.
                        if (point.id() < 0 || point.id() >= kColumns) {
                            continue;
                        }
                        const go::Point* places[] = {&point.p1(), &point.p2(), &point.p3()};
                        for (int place = 0; place < ArmyViewColumnCell2::kCannons; ++place) {
                            if (places[place]->x() == building->getX() && places[place]->y() == building->getY()) {
                                enemyColumns_[static_cast<size_t>(point.id())]->setCannon(
                                    place, cannonRecord(*building), false);
                            }
                        }
                    }
                    continue;
                }
                if (child->getType() != cm::OT_UNIT) {
                    continue;
                }
                auto* unit = static_cast<mclient::Unit*>(child);
                if (unit->getTypeID() < 1) {
                    if (unit->getTypeID() == -1) {
                        enemy.setIsFog(false);
                    }
                    continue;
                }
                enemy.setUnit(unit->getTypeID(), unit->getCount(), -1, false);
                enemy.setLevel(unit->getLevel());
                if (pvpRules_) {
                    enemy.hideUnique();
                }
                enemy.setIsFog(false);
                const auto* type = StaticData::find(data.getUnitTypes(), unit->getTypeID());
                const mclient::Technology* technology = type ? country.TechByID(type->technologyid()) : nullptr;
                if (!technology) {
                    continue;
                }
                int64_t low = unit->getCount();
                int64_t high = unit->getCount();
                int64_t perUnit = 0;
                if (campId_ != kNone || caveLocationId_ != kNone) {
                    float delta = spread;
                    if (campId_ != kNone) {
                        // Bounded: a multiplier from the map outside the count's range would make the count
                        // undefined.
                        unit->setCount(truncatedTo<int>(unit->getCount() * multiplier));
                        perUnit =
                            truncatedTo<int64_t>(technology->getStat(pb::statvalue::PRODUCTIVITY_UNIT_PRICE_GOLD));
                    } else {
                        delta = static_cast<float>(caveRoom_.delta());
                        perUnit = truncatedTo<int64_t>(technology->getStat(pb::statvalue::DEFENCE_PRICE_PER_HOUR_1000));
                    }
                    const int64_t count = unit->getCount();
                    const float shift = count > 0 ? static_cast<float>(count) * delta / 100 : 0;
                    low = std::max<int64_t>(static_cast<int64_t>(static_cast<float>(count) - shift), 1);
                    high = static_cast<int64_t>(static_cast<float>(count) + shift);
                } else {
                    enemy.setLevel(0);
                    high = unit->getColumnid();
                    perUnit = truncatedTo<int64_t>(technology->getStat(pb::statvalue::DEFENCE_PRICE_PER_HOUR_1000));
                }
                // Bounded: a count at the end of `int` and its spread reach past it, and would read as another number.
                enemy.setCount(clampedTo<int>(low), clampedTo<int>(high));
                // Bounded: a price per unit from the static data outside the type's range would make the worth
                // undefined.
                value = saturatedSum(value, saturatedProduct(high, perUnit));
            }
            enemyColumnValues_[static_cast<size_t>(index)] = value;
        }
    }
    if (selectedColumn_) {
        selectColumn(*selectedColumn_);
    }
}

void ArmyAttackView::setWalls(const std::vector<go::Building>& buildings) {
    const auto& types = StaticData::current().getBuildingTypes();
    for (const go::Building& building : buildings) {
        // A wall of a type that the static data lacks has no picture to draw.
        if (!StaticData::find(types, building.buildingtypeid())) {
            continue;
        }
        if (CityBuildingView* view = CityBuildingView::create(building, true)) {
            layerWalls_->addChild(view, view->zOrder(), static_cast<int>(building.id()));
            // The wall is the city's picture in the target's frame.
            if (targetEmblem_) {
                targetEmblem_->setVisible(false);
            }
        }
    }
}
