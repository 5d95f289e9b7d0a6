/*
 * Runs the map while one node's context menu is open: it fills the popup for that node, shows it
 * and puts everything back on leaving. setObject looks up the node's record in the map jar, works
 * out the two relations and gets an ObjectInMenu from them, which showMenu copies onto the popup
 * and wires to handlers. onIn and onLeave frame the visible period, registering the window and
 * hiding or restoring the place's own label. A tap or the back key ends in offInfo(), and so does
 * a pan or zoom while the popup shows.
 */
#include "screens/map/objectin/MapStateObjectIn.h"

#include "engine/control/Button.h"
#include "logic/analytics/UpsightEvent.h"
#include "logic/model/Client.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/model/map/MapJar.h"
#include "logic/platform/SoundMgr.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/map/MapView.h"
#include "screens/map/location/MapLocationView.h"
#include "screens/map/teleport/MapTeleportView.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"

namespace {

using Handler = void (MapStateObjectIn::*)();

// ReturnToCity has no row because showMenu sends it to the map view. Any other action a menu may
// offer needs a row here, since showMenu looks it up with at(), which throws on a missing key.
const std::map<ObjectInAction, Handler> kHandlers{
    {ObjectInAction::Teleport, &MapStateObjectIn::onTeleportClick},
    {ObjectInAction::Look, &MapStateObjectIn::onLookClick},
    {ObjectInAction::Message, &MapStateObjectIn::onMessageClick},
    {ObjectInAction::Save, &MapStateObjectIn::onSaveClick},
    {ObjectInAction::Ignore, &MapStateObjectIn::onIgnoreClick},
    {ObjectInAction::Cave, &MapStateObjectIn::onCaveClick},
    {ObjectInAction::Fortress, &MapStateObjectIn::onMorwickClick},
    {ObjectInAction::Expedition, &MapStateObjectIn::onExpeditionClick},
    {ObjectInAction::CampEnter, &MapStateObjectIn::onCampEnterClick},
    {ObjectInAction::Attack, &MapStateObjectIn::onAttackClick},
};

// A clan id of 0 stands for a player without a guild; relationOf tests for it so that two
// guildless players do not count as clan mates.
MapViewer viewer() {
    Client& client = *Client::sharedInstance();
    const MyGuild& clan = *client.getMyGuild();
    return {client.getUser().id(), clan.HasGuild() ? clan.getGuild().guild().id() : 0};
}

}  // namespace

// Covers a state destroyed while still entered; after a normal leave it repeats the call in
// onLeave.
MapStateObjectIn::~MapStateObjectIn() {
    WindowManagerOld::current().unregisterWindow(this);
}

BuildingPopupMenuView& MapStateObjectIn::popup() const {
    return *mapView->getBuildingMenu();
}

// The result points into the jar's container, so use it at once rather than keep it. A non-null
// result also proves that selectedView_ is set, which the click handlers rely on.
const cm::Location* MapStateObjectIn::location() const {
    if (!selectedView_) {
        return nullptr;
    }
    const auto& locations = Client::sharedInstance()->getMapJar()->getLocations();
    const auto found = locations.find(selectedView_->getLocationId());
    return found == locations.end() ? nullptr : &found->second;
}

// Null both when nothing is selected and when the selected node is some other kind of location.
MapTeleportView* MapStateObjectIn::marker() const {
    return dynamic_cast<MapTeleportView*>(selectedView_.get());
}

// The relations are written only when the node has a record, so after null or a teleport marker
// they still hold the values of an earlier node.
void MapStateObjectIn::setObject(MapLocationView* node) {
    if (!node) {
        selectedView_ = nullptr;
        popup().resetClickHandlers();
        return;
    }
    // Choosing the same node again keeps the menu as it is; to have it refilled, pass null first.
    if (node == selectedView_) {
        return;
    }
    popup().resetClickHandlers();
    selectedView_ = node;

    // location() reads selectedView_, so the assignment above has to come before it.
    const cm::Location* found = location();
    if (!found) {
        // Among nodes without a record only a teleport marker gets a menu. Any other stays
        // selected with nothing filled in.
        if (MapTeleportView* teleport = marker()) {
            teleport->configureMenu(popup());
            showMenu(ObjectInMenu::forTeleportMarker());
            popup().updateView(BuildingPopupMenuView::kUsualGap);
            mapView->placeMenuBy(*teleport);
        }
        return;
    }
    const MapViewer player = viewer();
    // An unset message would read as a default user with id 0, so null is passed instead and
    // relationOf answers None without comparing ids.
    ownerRelation_ = relationOf(found->has_sud_() ? &found->sud_() : nullptr, player);
    vampireRelation_ = relationOf(found->has_vampiresud_() ? &found->vampiresud_() : nullptr, player);

    if (node->getType() == MapLocationView::CITY) {
        SoundMgr::sharedInstance()->playEffect(Sounds::CampClick);
        const bool ignored = Client::sharedInstance()->getPostOffice()->isIgnoreMailFrom(found->sud_().id());
        showMenu(ObjectInMenu::forCity(*found, ownerRelation_, ignored));
        // Reported only for another player's city and only until the first PvP is done;
        // onLookClick reports the second step under the same flag.
        if ((ownerRelation_ == MapRelation::Clan || ownerRelation_ == MapRelation::Other) &&
            Client::sharedInstance()->getClientData().performedfirstpvp() == 0) {
            UpsightEvent::createMilestonesPvp("1_town_menu", true);
        }
    } else if (node->getType() == MapLocationView::CAMP) {
        if (const go::TowerType* type = StaticData::find(StaticData::current().getCampTypeMap(), found->citytypeid())) {
            SoundMgr::sharedInstance()->campEffect(found->citytypeid());
            showMenu(ObjectInMenu::forCamp(*type, *found, ownerRelation_, vampireRelation_));
        }
    }
    // Laid out first: where the menu stands depends on its size.
    popup().updateView(BuildingPopupMenuView::kUsualGap);
    mapView->placeMenuBy(*selectedView_);
}

// A field left unset in the menu leaves that part of the popup as it was, which is how the
// marker's own configureMenu survives this call.
void MapStateObjectIn::showMenu(const ObjectInMenu& menu) {
    BuildingPopupMenuView& view = popup();
    if (menu.header) {
        view.setHeaderLabel(*menu.header);
    }
    if (menu.level) {
        view.setLevel(*menu.level);
    }
    if (menu.info) {
        // Id 0 means "no text" and blanks the label, unlike an unset info, which does not touch
        // it.
        view.setLabelInfo(menu.info->value != 0 ? locString(*menu.info) : "");
    }
    if (menu.hideInfoNode) {
        view.showInfoNode(false);
    }
    for (const ObjectInMenu::Button& each : menu.buttons) {
        engine::Button* button = each.index == ObjectInMenu::Button::kUpgradeSlot
                                     ? view.getUpgareButton(each.icon)
                                     : view.getButtonByIndex(each.index, each.icon, each.color);
        button->setVisible(true);
        button->setTitle(locString(each.title));
        if (each.action == ObjectInAction::ReturnToCity) {
            button->addHandler(mapView, &MapView::onCityClick);
        } else {
            button->addHandler(this, kHandlers.at(each.action));
        }
    }
}

// Restores the earlier label before anything else, so at most one label is hidden at a time and
// repeated calls are harmless to the count.
void MapStateObjectIn::coverLabel(bool covered) {
    if (coveredLabel_) {
        coveredLabel_->setVisible(true);
        coveredLabel_ = nullptr;
    }
    engine::Node* labels = mapView->getLabelLayer();
    if (!covered || !selectedView_ || !labels) {
        return;
    }
    // A place's label stands at the place's own point. The menu keeps off it where the window leaves room, and
    // elsewhere names the place instead of the label that it would cut.
    const engine::Rect menu = mapView->menuArea();
    for (const auto& label : labels->children()) {
        const engine::Rect common = menu.intersection(hudClearance::drawnBox(*label));
        // The label is matched by exactly equal position, and the overlap needs both width and
        // height: boxes that only share an edge leave the label visible.
        if (label->isVisible() && label->position() == selectedView_->position() && common.size.width > 0 &&
            common.size.height > 0) {
            coveredLabel_ = label;
            label->setVisible(false);
            return;
        }
    }
}

void MapStateObjectIn::onIn() {
    WindowManagerOld::current().registerWindow(this);
    popup().setVisible(true);
    // Needs the selected node and the menu's area, so setObject has to run before the state is
    // entered. A later setObject does not redo this step.
    coverLabel(true);
    GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStateMapObjectIn, &popup());
    TutorialLayer::sharedController()->playTutorial();
}

void MapStateObjectIn::onLeave() {
    coverLabel(false);
    // The node may be the sender of the press that leaves.
    if (selectedView_) {
        selectedView_->keepUntilFrameEnd();
        selectedView_ = nullptr;
    }
    popup().setVisible(false);
    popup().resetClickHandlers();
    WindowManagerOld::current().unregisterWindow(this);
}

void MapStateObjectIn::onClicked(LayerPanZoom*, engine::Point, int) {
    offInfo();
}

// Unlike a tap or the back key, a pan or zoom leaves the state only while the popup is visible.
void MapStateObjectIn::onMoved(LayerPanZoom*, engine::Point) {
    if (popup().getIsVisible()) {
        offInfo();
    }
}

void MapStateObjectIn::onScaleChange(LayerPanZoom*, float) {
    if (popup().getIsVisible()) {
        offInfo();
    }
}

void MapStateObjectIn::keyBackClicked() {
    offInfo();
}
