/*
 * Draws a camp from its location record and the static data of its type. The create method runs
 * init, which empties the view, lets build choose between one ready picture and a set of layered
 * parts, and then adds the shield. The back node carries the outcome: when build leaves it null,
 * init hides the view. Each server time event runs init again with the jar's present record, so
 * whatever init or build sets must also be reset there.
 */
#include "screens/map/location/MapCampView.h"

#include <cmath>

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "logic/core/Logger.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/map/MapJar.h"
#include "logic/rules/StaticData.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr float kSide = 100;
constexpr float kDrawScale = 0.25f;
// A part's z is subtracted from this, so a higher z gives a lower child order: z 10 becomes 990
// and z 3 becomes 997.
constexpr int kPartsZ = 1000;
constexpr int kOverCamp = 1000;
constexpr cm::Resource kResourceOfUnknownDrop = cm::WOOD;
constexpr char kShield[] = "ico_defense_shield.png";
constexpr int kLargestPileLevel = 5;

// Indexed by the resource's number and used inside picture names, so the order must not change: 3
// gives "ore". Index 0 is no resource.
const char* const kResourceNames[] = {"", "diamond", "gold", "ore", "wood", "dust", "spirits"};
// Indexed by the race's number, and here 0 is a valid entry, "norace", which a flag can be listed
// under.
const char* const kRaceNames[] = {"norace", "human", "fellids", "zaurian", "gnome", "amazon", "vamps", "boarling"};

float layoutScale() {
    return GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor();
}

}  // namespace

MapCampView* MapCampView::create(const cm::Location& location) {
    auto* view = engine::create<MapCampView>();
    view->init(location);
    view->setType(CAMP);
    return view;
}

std::string MapCampView::resourceName(int resource) {
    return resource >= 1 && resource < static_cast<int>(std::size(kResourceNames)) ? kResourceNames[resource] : "";
}

std::string MapCampView::raceName(int race) {
    return race >= 0 && race < static_cast<int>(std::size(kRaceNames)) ? kRaceNames[race] : "";
}

std::string MapCampView::pileName(const std::string& resource, int mineLevel) {
    // Each level owns a pair of numbers: level 3 gives 5_6. Levels outside the range take the
    // nearest end, so 0 gives 1_2 and 9 gives 9_10.
    const int level = std::clamp(mineLevel, 1, kLargestPileLevel);
    return stringFormat("map_camp_resources2_%s_%d_%d.png", resource.c_str(), 2 * level - 1, 2 * level);
}

bool MapCampView::init(const cm::Location& location) {
    const float side = kSide * layoutScale();
    setContentSize({side, side});
    removeAllChildren();
    setBackNode(nullptr);
    // The old parts have just been removed from the view; these references would otherwise keep
    // them alive and let the getters return parts no longer shown.
    for (auto& flag : flagSprites_) {
        flag = nullptr;
    }
    resourceSprite_ = nullptr;
    resourcePileSprite_ = nullptr;
    foregroundSprite_ = nullptr;
    attackButton_ = nullptr;
    ownPicture_ = false;
    setTypeId(location.citytypeid());
    caveTypeId_ = -1;

    build(location);

    engine::Node* back = getBackNode();
    // Reached with null when the type or its draw data is unknown, or when the back picture is
    // missing.
    if (!back) {
        setVisible(false);
        return true;
    }
    if (location.cooldowntill() > 0) {
        if (engine::Sprite* shield = pictureIfAny(kShield)) {
            const engine::Point at = back->position();
            const engine::Size size = back->contentSize();
            // Aims at the middle of the back picture, which depends on its anchor. A picture of 80
            // by 60 at (10, 40) gets the shield at (10, 70) if it stands on its bottom middle, and
            // at (50, 10) if it hangs by its top left corner.
            shield->setPosition(ownPicture_ ? engine::Point{at.x, at.y + size.height * 0.5f}
                                            : engine::Point{at.x + size.width * 0.5f, at.y - size.height * 0.5f});
            addChild(shield, kOverCamp);
        }
    }
    setVisible(true);
    return true;
}

void MapCampView::build(const cm::Location& location) {
    const StaticData& data = StaticData::current();
    const go::TowerType* type = StaticData::find(data.getCampTypeMap(), getTypeId());
    if (!type) {
        return;
    }
    // Otherwise the -1 from init stays, which isTouchInsideArea reads as no cave.
    if (type->cavetypeid() > 0) {
        caveTypeId_ = type->cavetypeid();
    }

    // A type with a picture of its own is finished here: resources, flags and draw data are not
    // looked at.
    if (!type->baseresourcename().empty()) {
        ownPicture_ = true;
        engine::Sprite* picture = pictureIfAny(type->baseresourcename() + ".png");
        setBackNode(picture);
        if (picture) {
            picture->setAnchor({0.5f, 0});
            picture->setPosition({0, 0});
            picture->setIgnoresAnchor(false);
            addChild(picture);
        }
        return;
    }

    // A held camp shows what its first drop line yields, falling back to one fixed resource if the
    // drop is unknown or has no lines. A free camp shows the product of its active recipe, and
    // without a recipe no resource at all.
    int resource = 0;
    bool showResources = true;
    if (location.has_sud_() && location.sud_().id() >= 1) {
        const go::Drop* drop = StaticData::find(data.getDropMap(), type->dropid());
        if (!drop) {
            LOG_ERROR("[map] No dropId (%lld) for Camp type with id=%lld ", static_cast<long long>(type->dropid()),
                      static_cast<long long>(type->id()));
            resource = kResourceOfUnknownDrop;
        } else {
            resource = drop->lines().empty() ? kResourceOfUnknownDrop : static_cast<int>(drop->lines(0).dropspec());
        }
    } else if (const go::CraftReceipt* recipe =
                   StaticData::find(data.getCraftReceiptMap(), location.activereceitid())) {
        resource = static_cast<int>(recipe->spec());
    } else {
        showResources = false;
    }

    const int level = type->minelevel();
    // Holds the race of the first unit in each column, indexed by the column's id and not by its
    // place in the list. Columns that are empty or whose id is outside 0 to 3 are passed over, and
    // their group keeps race 0.
    std::array<int, kFlagGroups> races{};
    if (type->has_mobs()) {
        for (const auto& column : type->mobs().columns()) {
            if (column.unit_size() == 0 || column.id() < 0 || column.id() >= kFlagGroups) {
                continue;
            }
            if (const auto* unit = StaticData::find(data.getUnitTypes(), column.unit(0).unittypeid())) {
                races.at(column.id()) = unit->unitrace();
            }
        }
    }

    const go::CampDrawData* draw = StaticData::find(data.getCampDrawMap(), type->campdrawdataid());
    if (!draw) {
        LOG_ERROR("[map] No Camp draw data (id - %lld)", static_cast<long long>(type->campdrawdataid()));
        return;
    }
    const go::CampDrawLevel* record = nullptr;
    for (const auto& candidate : draw->levels()) {
        if (candidate.level() == level) {
            record = &candidate;
            break;
        }
    }
    if (!record) {
        // Only a cave may do without a record for its exact level; it borrows the first one
        // listed. Its foreground picture, named without the usual prefix, serves as back node in
        // case the record has no background.
        if (type->cavetypeid() <= 0 || draw->levels().empty()) {
            LOG_ERROR("[map] No camp draw data id=%lld level=%d", static_cast<long long>(location.citytypeid()), level);
            return;
        }
        record = &draw->levels(0);
        setBackNode(addPart(record->foreground().name() + ".png", record->foreground()));
    }
    if (!record->has_background()) {
        LOG_ERROR("[map] No camp draw background (id=%lld level=%d baseresname=%s)",
                  static_cast<long long>(location.citytypeid()), level, type->baseresourcename().c_str());
        return;
    }
    // Replaces a back node set above. If the ground picture is missing this stores null, and init
    // hides the camp even though other parts were added.
    setBackNode(
        addPart(stringFormat("map_camp_background_%s.png", record->background().name().c_str()), record->background()));
    foregroundSprite_ =
        addPart(stringFormat("map_camp_background_%s.png", record->foreground().name().c_str()), record->foreground());

    const std::string resourceText = resourceName(resource);
    if (showResources) {
        for (const auto& entry : record->resources()) {
            if (entry.resource() == resource) {
                resourceSprite_ = addPart(
                    stringFormat("map_camp_resources_%s_%s.png", resourceText.c_str(), entry.layer().name().c_str()),
                    entry.layer());
                break;
            }
        }
        for (const auto& entry : record->resources2()) {
            if (entry.resource() == resource) {
                // The pile is named by the type's own mine level, even when a cave has borrowed
                // another level's record.
                resourcePileSprite_ = addPart(pileName(resourceText, level), entry.layer());
                break;
            }
        }
    }

    // Group and column id share one index. Race 4 in group 0 gives map_camp_flag_gnome_big.png;
    // the other groups use the small picture. A group that lists no flag for its race stays
    // without one.
    for (int group = 0; group < std::min(record->flags_size(), kFlagGroups); ++group) {
        for (const auto& flag : record->flags(group).flag()) {
            if (flag.race() == races.at(group)) {
                flagSprites_.at(group) = addPart(stringFormat("map_camp_flag_%s_%s.png", raceName(flag.race()).c_str(),
                                                              group == 0 ? "big" : "small"),
                                                 flag.layer());
                break;
            }
        }
    }
}

engine::Sprite* MapCampView::addPart(const std::string& name, const go::Layer& layer) {
    engine::Sprite* part = pictureIfAny(name);
    if (!part) {
        return nullptr;
    }
    // Layer coordinates are scaled down to a quarter, then by the layout: x1 of 400 at a layout
    // scale of 2 lands at 200.
    const float scale = layoutScale() * kDrawScale;
    part->setAnchor({0, 1});
    part->setPosition({layer.x1() * scale, layer.y1() * scale});
    part->setIgnoresAnchor(false);
    addChild(part, kPartsZ - layer.z());
    return part;
}

void MapCampView::showAttackButton(bool show, const engine::Invocation& callback) {
    toggleAttackButton(show, callback, 0, kOverCamp);
}

void MapCampView::onServerTime(int64_t) {
    const auto& locations = Client::sharedInstance()->getMapJar()->getLocations();
    // A location that has left the jar keeps its last drawing.
    if (const auto found = locations.find(getLocationId()); found != locations.end()) {
        init(found->second);
    }
}

bool MapCampView::isTouchInsideArea(engine::Point world) {
    const engine::Point local = toLocal(world);
    // The area is centred on the view's x and rises from its y. At a layout scale of 1 a camp
    // covers x -50 to 50 and y 0 to 100, a cave x -100 to 100 and y 0 to 200.
    const float k = caveTypeId_ > 0 ? 2 : 1;
    const engine::Size size = contentSize();
    return local.y >= 0 && local.y <= k * size.height && std::fabs(local.x) <= k * size.width / 2;
}
