#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>
#include <tuple>

#include "engine/control/Button.h"
#include "engine/scene/Director.h"
#include "logic/core/Logger.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "logic/model/map/MapJar.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/ArmyModel.h"
#include "logic/rules/models/InvaderModel.h"
#include "screens/altar/MapStateAltar.h"
#include "screens/army/attack/MapStateArmyAttack.h"
#include "screens/map/MapView.h"
#include "screens/map/invader/InvaderMapView.h"
#include "screens/map/location/MapCampInfo.h"
#include "screens/map/location/MapCampView.h"
#include "screens/map/location/MapCityView.h"
#include "screens/map/location/MapUserInfo.h"
#include "screens/map/teleport/MapTeleportView.h"
#include "ui/widget/LayerPanZoom.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBox.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"
#include "ui/widget/popup/InvaderHealth.h"

namespace {

constexpr int kNoZOrder = 10000;
constexpr int kPopupButton = 6;
constexpr int kGonePhase = InvaderModel::kGonePhase;
constexpr int kCampPhase = 3;
constexpr TextId kAttackText{10632};
constexpr TextId kReviewText{32993};
constexpr char kAttackIcon[] = "icon_context_swords.png";
constexpr char kReviewIcon[] = "icon_context_altar.png";
/// Between the popup and what it belongs to, in the artwork's units.
constexpr float kMenuGap = 6;
/// By phase.
constexpr TextId kPhaseNames[] = {43562941, 43562942, 43562943, 43562943};

InvaderModel& invaderModel() {
    return *Client::sharedInstance()->getModelsFacade()->getInvaderModel();
}

float overlapArea(const engine::Rect& one, const engine::Rect& other) {
    const engine::Rect common = one.intersection(other);
    return common.size.width * common.size.height;
}

const engine::Node* childNamed(const engine::Node& node, std::string_view name) {
    for (const engine::Node* child : node.children()) {
        if (child->name() == name) {
            return child;
        }
    }
    return nullptr;
}

/// What an alert shows over the map: its board with the ribbon, the picture and the close button that stand out of
/// it, but not the shade that dims the whole screen under it.
engine::Rect alertBoard(const AlertBox& alert) {
    engine::Rect board = alert.worldBoundingBox();
    for (const engine::Node* part : alert.children()) {
        if (part->isVisible() && part->name() != "textureWindow") {
            const engine::Rect box = hudClearance::drawnBox(*part);
            board = box.size.width > 0 && box.size.height > 0 ? board.united(box) : board;
        }
    }
    return board;
}

std::string phaseName(int phase) {
    return phase >= 0 && phase < static_cast<int>(std::size(kPhaseNames)) ? locString(kPhaseNames[phase]) : "";
}

/// The label over a camp: its holder, or else its name and level; none for a camp type that the data lacks.
engine::Node* campLabel(const cm::Location& location, const MapCampView& node) {
    const go::TowerType* type = StaticData::find(StaticData::current().getCampTypeMap(), node.getTypeId());
    if (!type) {
        return nullptr;
    }
    if (location.sud_().id() < 1) {
        MapCampInfo* info = MapCampInfo::Load();
        if (info) {
            const std::string name = type->title2id() == 0 ? std::string() : locString(type->title2id());
            info->setDetails(name, type->minelevel(), location.guildid());
        }
        return info;
    }
    MapCampUserInfo* holder = MapCampUserInfo::Load();
    if (holder) {
        holder->setData(location.sud_(), type->title2id(), type->minelevel(), location.vampiresud_());
    }
    return holder;
}

}  // namespace

void MapView::onChangeLocation(const cm::Location& location, cm::ActionType action) {
    // While a jar waits for its background its layers are gone; the jar model keeps the change, and the drawing shows
    // it.
    if (!objectLayer_ || !labelLayer_) {
        return;
    }
    const PixelKey key{location.xpx(), location.ypx()};
    const int cx = location.inzonex() + location.zonex() * mclient::MapJar::kSize;
    const int cy = location.inzoney() + location.zoney() * mclient::MapJar::kSize;
    if (!initialLoad_) {
        if (const auto found = objectList_.find(key); found != objectList_.end()) {
            if (found->second) {
                found->second->removeFromParent();
            }
            objectList_.erase(found);
        }
        if (const auto found = labelList_.find(key); found != labelList_.end()) {
            if (found->second) {
                found->second->removeFromParent();
            }
            labelList_.erase(found);
        }
    }
    if (action == cm::REMOVE) {
        return;
    }

    const auto z = zOrderByPosition_.find(depthKey(location.xpx(), location.ypx()));
    const int zOrder = z == zOrderByPosition_.end() ? kNoZOrder : z->second;
    const engine::Point at{location.xpx() * mapScale_, pixelSize_.height - location.ypx() * mapScale_};

    MapLocationView* node = nullptr;
    engine::Node* label = nullptr;
    if (location.targettype() != cm::TT_CITY) {
        MapCampView* camp = MapCampView::create(location);
        node = camp;
        if (camp) {
            camp->setPosition(at);
            label = campLabel(location, *camp);
        }
    } else {
        node = MapCityView::create(location);
        if (node) {
            node->setPosition(at);
            if (location.has_sud_() && location.sud_().id() >= 1) {
                MapUserInfo* owner = MapUserInfo::Load();
                if (owner) {
                    owner->setUserData(location.sud_());
                }
                label = owner;
            }
            const auto marker = std::find_if(teleportViews_.begin(), teleportViews_.end(), [&](const auto& view) {
                return view && view->getX() == cx && view->getY() == cy;
            });
            if (marker != teleportViews_.end()) {
                (*marker)->removeFromParent();
                teleportViews_.erase(marker);
            }
            const auto point = std::find_if(freeCityPoints_.begin(), freeCityPoints_.end(), [&](const auto& city) {
                return city.point().x() == location.xpx() && city.point().y() == location.ypx();
            });
            if (point != freeCityPoints_.end()) {
                freeCityPoints_.erase(point);
            }
        }
    }
    if (!node) {
        LOG_ERROR("[map] location %lld no image found", static_cast<long long>(location.id()));
        return;
    }
    if (label) {
        label->setPosition(at);
    }

    for (mclient::Army* army : Client::sharedInstance()->getCurCity()->getArmyAttack()) {
        if (army->getTarget().wx == cx && army->getTarget().wy == cy && army->getReturnFtId().empty()) {
            node->showAttackButton(
                true, {this, [this](engine::Object*, int) { onArmyClick(); }, engine::Control::kTouchUpInside});
        }
    }
    node->setX(cx);
    node->setY(cy);
    node->setLocationId(location.id());
    objectList_[key] = node;
    objectLayer_->addChild(node, zOrder);
    if (label) {
        labelList_[key] = label;
        labelLayer_->addChild(label);
    }
}

void MapView::onClicked(LayerPanZoom* layer, engine::Point point, int taps) {
    const engine::Point world = layer->toWorldFromAnchor(point);
    int64_t hitId = 0;
    InvaderMapView* hit = nullptr;
    if (invaderDelegate_) {
        for (const auto& [id, view] : invaderDelegate_->getInvaderMapViews()) {
            if (view && view->isTouchInside(world)) {
                hitId = id;
                hit = view.get();
                break;
            }
        }
    }
    if (!hit) {
        disconnectPopupInvaderSignals();
        currentState_->onClicked(layer, point, taps);
        return;
    }
    if (isInState(MapStateId::ObjectIn)) {
        closePopupInvader();
        return;
    }

    disconnectPopupInvaderSignals();
    hit->playSelectAnimation();
    selectedObjectId_ = hitId;
    BuildingPopupMenuView& popup = *buildingMenu_;
    popup.resetClickHandlers();
    popup.setHeaderLabel(hit->getHeader());
    popup.setLabelInfo(hit->getDescription());

    InvaderModel& model = invaderModel();
    const auto record = model.findJarData(hitId);
    const int phase = model.getInvaderPhase(hitId);
    InvaderHealth& health = *popup.getInvaderHealth();
    if (phase != kGonePhase && record) {
        popup.showInvaderInfo();
        popup.setInvaderRegenerationValue(model.getRegenerationValue(record->type_id(), record->level()));
        health.setFinishTime(record->next_level_timestamp());
        health.start();
        health.finishSignal.connect(this, &MapView::closePopupInvader);
        updateInvaderHealth(hitId);
        model.invaderHealthRegeneratedSignal.connect(this, &MapView::updateInvaderHealth);
    }
    popup.setInvaderPhaseName(phaseName(phase));

    if (phase != kGonePhase) {
        const bool claimed = phase == kCampPhase && record && record->has_camp_owner_();
        if (phase == kCampPhase) {
            health.showLifeTime();
            if (claimed) {
                popup.showInvaderClaimLeftTime(static_cast<int>(std::clamp<int64_t>(
                    saturatedDifference(record->camp_release_timestamp(), ProcessCenter::now()), INT_MIN, INT_MAX)));
            } else {
                popup.hideInvaderClaimLeftTime();
            }
        }
        engine::Button* button = popup.getButtonByIndex(kPopupButton, claimed ? kReviewIcon : kAttackIcon);
        button->setVisible(true);
        button->setTitle(locString(claimed ? kReviewText : kAttackText));
        if (claimed) {
            button->addHandler(this, [this](engine::Object*, int) { onReviewInvaderClick(); });
        } else {
            button->addHandler(this, [this](engine::Object*, int) { onAttackInvaderClick(); });
        }
    }
    popup.updateView(kPopupButton);
    placeMenuBy(*hit);
    setState(getStateObjectIn());
}

engine::Rect MapView::menuArea() const {
    const engine::Rect area = buildingMenu_->area();
    const engine::Node* parent = buildingMenu_->parent();
    if (!parent) {
        return area;
    }
    const engine::Point low = parent->toWorld(area.origin);
    const engine::Point high = parent->toWorld(area.origin + engine::Point{area.size.width, area.size.height});
    return {low, {high.x - low.x, high.y - low.y}};
}

std::optional<MapView::MenuSpot> MapView::menuSpotBy(const engine::Node& place) {
    BuildingPopupMenuView& menu = *buildingMenu_;
    const engine::Node* parent = menu.parent();
    const engine::Point point = place.parent() ? place.parent()->toWorld(place.position()) : place.position();
    // A place's label stands at the place's own point, in the layer above the places; a free point's marker and an
    // invader stand in that layer themselves, and have none.
    const engine::Rect picture = hudClearance::drawnBox(place);
    engine::Rect shown = picture;
    std::vector<engine::Rect> parts{picture};
    std::optional<engine::Rect> labelBox;
    if (labelLayer_ && place.parent() != labelLayer_.get()) {
        for (const engine::Node* label : labelLayer_->children()) {
            const engine::Rect box = label->isVisible() && label->position() == place.position()
                                         ? hudClearance::drawnBox(*label)
                                         : engine::Rect{};
            if (box.size.width > 0 && box.size.height > 0) {
                shown = shown.size.width > 0 && shown.size.height > 0 ? shown.united(box) : box;
                parts.push_back(box);
                labelBox = labelBox ? labelBox->united(box) : box;
            }
        }
    }
    const auto placeAt = [&](engine::Point world) {
        menu.setPosition(parent ? parent->toLocal(world) : world);
        return menuArea();
    };
    if (shown.size.width <= 0 || shown.size.height <= 0) {
        placeAt(point);
        return std::nullopt;
    }

    std::vector<engine::Rect> hud = hudBoxes();
    for (const EdgeSpot& spot : edgeSpots_) {
        if (spot.node->isVisible()) {
            hud.push_back(hudClearance::drawnBox(*spot.node));
        }
    }
    // The other places on the screen, with their labels, which a menu beside its own place may lie on.
    const engine::Rect screen{{}, engine::Director::instance().visibleSize()};
    std::vector<engine::Rect> others;
    const auto addOther = [&](const engine::Node& node) {
        if (&node == &place || !node.isVisible() || node.position() == place.position()) {
            return;
        }
        if (const engine::Rect box = hudClearance::drawnBox(node); overlapArea(box, screen) > 0) {
            others.push_back(box);
        }
    };
    for (const auto& [pixel, node] : objectList_) {
        if (node) {
            addOther(*node);
        }
    }
    for (const auto& [pixel, label] : labelList_) {
        if (label) {
            addOther(*label);
        }
    }

    // Over its place means above it: a menu centred on the place hid the very camp or city that it named. Where the
    // window's band for the menu leaves no room above, it stands beside the place, else under it; each kept clear of
    // the HUD where one can be, and then of the places around, so that it does not hide a neighbour for its own.
    const engine::Size size = placeAt(point).size;
    const float gap = scaled(kMenuGap);
    std::vector<engine::Point> wanted{{shown.midX(), shown.maxY() + gap + size.height / 2},
                                      {shown.maxX() + gap + size.width / 2, shown.midY()},
                                      {shown.minX() - gap - size.width / 2, shown.midY()},
                                      {shown.midX(), shown.minY() - gap - size.height / 2}};
    // A label wider than its picture leaves room beside the picture, over the label, where the sides of both are taken.
    if (labelBox && picture.size.width > 0 && picture.size.height > 0) {
        const float overLabel = labelBox->maxY() + gap + size.height / 2;
        wanted.push_back({picture.maxX() + gap + size.width / 2, overLabel});
        wanted.push_back({picture.minX() - gap - size.width / 2, overLabel});
    }
    const auto coveredBy = [](const engine::Rect& box, const std::vector<engine::Rect>& parts) {
        float covered = 0;
        for (const engine::Rect& part : parts) {
            covered += overlapArea(box, part);
        }
        return covered;
    };
    std::optional<MenuSpot> best;
    for (const engine::Point at : wanted) {
        const engine::Rect box = placeAt(at);
        const MenuSpot spot{at, {coveredBy(box, parts), coveredBy(box, hud), coveredBy(box, others)}, shown};
        if (!best || spot.cost < best->cost) {
            best = spot;
        }
        if (spot.cost == std::tuple{0.f, 0.f, 0.f}) {
            break;
        }
    }
    placeAt(best->at);
    return best;
}

void MapView::placeMenuBy(const engine::Node& place) {
    makeRoomForMenu(place);
    if (!buttonTop_ || !panZoomLayer_) {
        return;
    }
    // The compass's arrows and the owl keep off the open menu as off a place: an arrow cut by the menu's edge looked
    // left behind.
    keepEdgeSpotsOffPlaces();
}

void MapView::makeRoomForMenu(const engine::Node& place) {
    std::optional<MenuSpot> spot = menuSpotBy(place);
    // Mends a place tapped half under the screen's edge, as a cave beside the chat button, that stayed half out of
    // sight while its menu, held within the band, stood far from it: the camera first brings the place whole into view.
    if (spot && bringIntoView(spot->shown)) {
        spot = menuSpotBy(place);
    }
    if (!spot || (std::get<0>(spot->cost) == 0 && std::get<2>(spot->cost) == 0)) {
        return;
    }
    // Where the menu's band leaves no side of the place free, as on a 4:3 screen near in, the menu would lie over the
    // edge of the very camp or city that it names: the camera moves the place as far as it takes for the menu to
    // stand clear at the band's edge on one side, and keeps where it was when no move clears it.
    const bool overItsPlace = std::get<0>(spot->cost) > 0;
    BuildingPopupMenuView& menu = *buildingMenu_;
    const engine::Node* parent = menu.parent();
    const auto bandCorner = [&](float far) {
        menu.setPosition(parent ? parent->toLocal({far, far}) : engine::Point{far, far});
        return menuArea();
    };
    const engine::Rect low = bandCorner(-1e6f);
    const engine::Rect high = bandCorner(1e6f);
    const float gap = scaled(kMenuGap);
    const engine::Rect& shown = spot->shown;
    const engine::Point ways[] = {{std::max(0.f, low.maxX() + gap - shown.minX()), 0},
                                  {std::min(0.f, high.minX() - gap - shown.maxX()), 0},
                                  {0, std::max(0.f, low.maxY() + gap - shown.minY())},
                                  {0, std::min(0.f, high.minY() - gap - shown.maxY())}};
    // Mends a camp's menu that stood over the player's own city a cell away, where the band on a low screen left only
    // that side free: a short move, no longer than the menu, that leaves the place whole on the screen and under no
    // more of the HUD and its menu clear of every place and of no more of the HUD, is taken. A longer one, as among the
    // crowded places of the map zoomed out, would carry the place off under the HUD.
    const engine::Rect screen{{}, engine::Director::instance().visibleSize()};
    const std::vector<engine::Rect> hud = hudBoxes();
    const float reach = std::max(low.size.width, low.size.height);
    const auto underHud = [&](const engine::Rect& box) {
        float covered = 0;
        for (const engine::Rect& part : hud) {
            covered += overlapArea(box, part);
        }
        return covered;
    };
    const float placeUnderHud = underHud(spot->shown);
    const auto clears = [&](engine::Point way, const MenuSpot& moved) {
        return std::get<0>(moved.cost) == 0 && std::get<2>(moved.cost) == 0 &&
               std::get<1>(moved.cost) <= std::get<1>(spot->cost) && way.length() <= reach &&
               overlapArea(moved.shown, screen) >= moved.shown.size.width * moved.shown.size.height &&
               underHud(moved.shown) <= placeUnderHud;
    };
    const engine::Point start = panZoomLayer_->position();
    engine::Point camera = start;
    std::tuple<float, float, float> least = spot->cost;
    for (const engine::Point way : ways) {
        if (way == engine::Point{}) {
            continue;
        }
        panZoomLayer_->setPosition(start + way);
        const std::optional<MenuSpot> moved = menuSpotBy(place);
        const bool shorter = camera == start || way.length() < (camera - start).length();
        if (moved && (overItsPlace ? std::get<0>(moved->cost) < std::get<0>(least) : shorter && clears(way, *moved))) {
            camera = start + way;
            least = moved->cost;
        }
    }
    panZoomLayer_->setPosition(camera);
    menuSpotBy(place);
    if (camera != start) {
        compassArrowCorrection();
    }
}

bool MapView::bringIntoView(const engine::Rect& shown) {
    if (!panZoomLayer_ || !hudClearance::bringIntoView(*panZoomLayer_, shown, hudBoxes(), scaled(kMenuGap))) {
        return false;
    }
    compassArrowCorrection();
    return true;
}

void MapView::keepBesideAlert(const engine::Node& place, bool withMenu, const engine::Node* also) {
    const auto& alerts = WindowManagerOld::current().openAlerts();
    const auto* alert = alerts.empty() ? nullptr : dynamic_cast<const AlertBox*>(alerts.back());
    if (!alert) {
        return;
    }
    const engine::Rect board = alertBoard(*alert);
    const engine::Rect screen{{}, engine::Director::instance().visibleSize()};
    const std::vector<engine::Rect> hud = hudBoxes();
    const auto hidden = [&](const engine::Rect& box) {
        float covered = overlapArea(box, board) + box.size.width * box.size.height - overlapArea(box, screen);
        for (const engine::Rect& part : hud) {
            covered += overlapArea(box, part);
        }
        return covered;
    };
    // A place with the label that stands at its point, as the player reads it.
    const auto shownOf = [&](const engine::Node& node) {
        engine::Rect shown = hudClearance::drawnBox(node);
        if (labelLayer_ && node.parent() != labelLayer_.get()) {
            for (const engine::Node* label : labelLayer_->children()) {
                const engine::Rect box = hudClearance::drawnBox(*label);
                if (label->isVisible() && label->position() == node.position() && box.size.width > 0 &&
                    box.size.height > 0) {
                    shown = shown.united(box);
                }
            }
        }
        return shown;
    };
    const auto placed = [&](engine::Point camera) {
        panZoomLayer_->setPosition(camera);
        if (withMenu) {
            menuSpotBy(place);
        }
        return std::tuple{hidden(shownOf(place)), withMenu ? hidden(menuArea()) : 0.f,
                          also ? hidden(shownOf(*also)) : 0.f};
    };

    // Left where it stands, the place and its menu would lie under the board that asks about them: the place goes to
    // whichever side of the board leaves it whole, or else to the side where the least of it is hidden.
    const engine::Point start = panZoomLayer_->position();
    placed(start);
    const engine::Rect picture = shownOf(place);
    const float gap = scaled(kMenuGap);
    // Beside the board with its menu, or with the other place, where the window leaves room for both, or else the
    // place alone.
    std::vector<engine::Rect> sets{picture};
    if (withMenu) {
        sets.insert(sets.begin(), picture.united(menuArea()));
    }
    if (also) {
        sets.insert(sets.begin(), picture.united(shownOf(*also)));
    }
    // Each beside the board as it stands, moved along that side as far as it takes to come wholly on the screen, and
    // moved to the middle of that side: two places a cell apart up and down stood beside the board with one of them off
    // the screen, and a place at the corner of a small screen under the buttons of the HUD.
    const auto onScreen = [&](const engine::Rect& box) {
        const auto fit = [gap](float low, float high, float size) {
            return low < 0       ? std::min(gap - low, size - gap - high)
                   : high > size ? std::max(size - gap - high, gap - low)
                                 : 0.f;
        };
        return engine::Point{fit(box.minX(), box.maxX(), screen.size.width),
                             fit(box.minY(), box.maxY(), screen.size.height)};
    };
    std::vector<engine::Point> ways{{}};
    for (const engine::Rect& shown : sets) {
        for (const engine::Point side :
             {engine::Point{board.minX() - gap - shown.maxX(), 0}, engine::Point{board.maxX() + gap - shown.minX(), 0},
              engine::Point{0, board.minY() - gap - shown.maxY()},
              engine::Point{0, board.maxY() + gap - shown.minY()}}) {
            ways.push_back(side);
            engine::Rect moved = shown;
            moved.origin = moved.origin + side;
            const engine::Point along = onScreen(moved);
            const engine::Point middle{board.midX() - shown.midX(), board.midY() - shown.midY()};
            const bool across = side.x != 0;
            ways.push_back(across ? engine::Point{side.x, along.y} : engine::Point{along.x, side.y});
            ways.push_back(across ? engine::Point{side.x, middle.y} : engine::Point{middle.x, side.y});
        }
    }
    engine::Point best = start;
    std::optional<std::tuple<float, float, float, float>> least;
    for (const engine::Point way : ways) {
        const auto [picture, menu, other] = placed(start + way);
        const std::tuple cost{picture, menu, other, way.length()};
        if (!least || cost < *least) {
            best = start + way;
            least = cost;
        }
    }
    placed(best);
    compassArrowCorrection();
    // A menu that cannot stand clear waits whole behind the board, not with an edge out from under it, and goes back
    // beside its place once the question is answered.
    const engine::Rect menu = hudClearance::drawnBox(*buildingMenu_);
    // Within the wood of the board: the rim of its frame lets through what lies under it.
    const engine::Node* window = childNamed(*alert, "textureWindow");
    const engine::Node* wood = window ? childNamed(*window, "textureSprite") : nullptr;
    const engine::Rect frame = wood ? wood->worldBoundingBox() : alert->worldBoundingBox();
    if (withMenu && overlapArea(menu, board) > 0 && menu.size.width <= frame.size.width &&
        menu.size.height <= frame.size.height) {
        const engine::Point shift{std::clamp(menu.minX(), frame.minX(), frame.maxX() - menu.size.width) - menu.minX(),
                                  std::clamp(menu.minY(), frame.minY(), frame.maxY() - menu.size.height) - menu.minY()};
        BuildingPopupMenuView& popup = *buildingMenu_;
        const engine::Node* parent = popup.parent();
        popup.setPosition(parent ? parent->toLocal(parent->toWorld(popup.position()) + shift)
                                 : popup.position() + shift);
    }
}

void MapView::updateInvaderHealth(int64_t invaderId) {
    InvaderModel& model = invaderModel();
    if (const auto record = model.findJarData(invaderId)) {
        buildingMenu_->getInvaderHealth()->setHealth(record->hitpoints(),
                                                     model.getMaxHealthInvader(record->type_id(), record->level()));
    }
}

void MapView::onAttackInvaderClick() {
    if (auto army = Client::sharedInstance()->getModelsFacade()->getArmyModel()->getArmyForInvader(selectedObjectId_)) {
        showAttackWindowInvaderArmy(selectedObjectId_, std::move(army));
    } else if (invaderDelegate_) {
        invaderDelegate_->executeGetInvaderArmyCommand(selectedObjectId_);
    }
}

void MapView::showAttackWindowInvaderArmy(int64_t invaderId, std::shared_ptr<pb::army::Army> army) {
    if (auto* attack = getState<MapStateArmyAttack>(MapStateId::ArmyAttack); attack && army) {
        attack->initInvader(mclient::Army::create(*army), invaderId);
    }
    setState(getStateArmyAttack());
}

void MapView::onReviewInvaderClick() {
    Building* altar = nullptr;
    if (const auto record = invaderModel().findJarData(selectedObjectId_)) {
        City* city = Client::sharedInstance()->getCurCity();
        const auto& camps = city->getCampList();
        if (const auto camp = camps.find(record->id()); camp != camps.end()) {
            altar = city->getBuildingByID(static_cast<int>(camp->second.altar().id()));
        }
    }
    if (!altar) {
        setState(getStateLook());
        return;
    }
    if (auto* state = getState<MapStateAltar>(MapStateId::Altar)) {
        state->init(altar, selectedObjectId_);
    }
    setState(getStateAltar());
}

void MapView::closePopupInvader() {
    disconnectPopupInvaderSignals();
    setState(getStateLook());
}

void MapView::disconnectPopupInvaderSignals() {
    if (buildingMenu_) {
        buildingMenu_->getInvaderHealth()->finishSignal.disconnect(this, &MapView::closePopupInvader);
    }
    invaderModel().invaderHealthRegeneratedSignal.disconnect(this, &MapView::updateInvaderHealth);
}
