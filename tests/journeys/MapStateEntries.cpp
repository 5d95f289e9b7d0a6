#include "journeys/MapStateEntries.h"

#include "drive/GameRun.h"
#include "journeys/MapWays.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "screens/altar/MapStateAltar.h"
#include "screens/map/MapView.h"
#include "screens/map/states/MapSocialStates.h"

namespace {

/// Where the sample world has the player's cave, and a fortress of the clan event.
constexpr int kCaveX = 13;
constexpr int kCaveY = 17;
constexpr int kFortressX = 18;
constexpr int kFortressY = 11;
/// An hour after the journeys' clock starts.
constexpr int64_t kReleaseMs = 1'700'003'600'000;
constexpr int64_t kRemoteUserId = 101;
/// Where a person of the sample world lives.
constexpr int kNeighbourX = 7;
constexpr int kNeighbourY = 5;

MapView& map(drive::GameRun& game) {
    return mapWays::openMap(game);
}

/// Taps the node at the cell; a cell that the map shows nothing on fails here, not at a later step.
void tapCell(drive::GameRun& game, int x, int y) {
    if (!mapWays::tapNodeAt(game, x, y)) {
        throw drive::Failure("the map shows nothing at " + std::to_string(x) + ":" + std::to_string(y));
    }
}

/// Taps the node at the cell, then the button of its menu.
void choose(drive::GameRun& game, int x, int y, const char* button) {
    map(game);
    tapCell(game, x, y);
    game.driver().tap(std::string("buildingMenu/") + button);
}

const MapStateEntry kEntries[] = {
    {MapStateId::Look, "MapView", [](drive::GameRun& game) { map(game); }},
    {MapStateId::CommandCenter, "ArmyInfoWindow", [](drive::GameRun& game) { map(game).showArmy(); }},
    {MapStateId::Post, "PostView", [](drive::GameRun& game) { map(game).onDefeatVictoryButtonPress(); }},
    {MapStateId::ObjectIn, "buildingMenu",
     [](drive::GameRun& game) {
         map(game);
         tapCell(game, kNeighbourX, kNeighbourY);
     }},
    {MapStateId::ArmyDefence, "ArmyDefenceView", [](drive::GameRun& game) { map(game).onDefenceClick(); }},
    {MapStateId::ArmyAttack, "ArmyAttackView", [](drive::GameRun& game) { mapWays::openCampAttack(game); }},
    {MapStateId::Chat, "ChatView", [](drive::GameRun& game) { map(game).openChat(); }},
    {MapStateId::NickChange, "NickChangeView", [](drive::GameRun& game) { map(game).onChangeNickClick(); }},
    {MapStateId::CoordInput, "CoordInputView", [](drive::GameRun& game) { map(game).onCoordPress(); }},
    {MapStateId::Cave, "CaveView", [](drive::GameRun& game) { choose(game, kCaveX, kCaveY, "Enter"); }},
    {MapStateId::Altar, "AltarView",
     [](drive::GameRun& game) {
         // As the held camp's menu opens it.
         MapView& view = map(game);
         if (auto* altar = view.getState<MapStateAltar>(MapStateId::Altar)) {
             altar->init(Client::sharedInstance()->getCurCity()->getBuildingByID(mapWays::kHeldCampAltar),
                         mapWays::kHeldCamp);
         }
         view.setState(MapStateId::Altar);
     },
     [](sandbox::Realm& realm) { mapWays::holdCampWithAltar(realm, kReleaseMs); }},
    {MapStateId::Inventory, "InventoryWindow", [](drive::GameRun& game) { map(game).openInventory(); }},
    {MapStateId::Morwick, "MorwickViewRooms",
     [](drive::GameRun& game) { choose(game, kFortressX, kFortressY, "Fortress"); }},
    {MapStateId::Thief, "TargetFindView", [](drive::GameRun& game) { map(game).openThief(); }},
    {MapStateId::Notifications, "NotificationsView", [](drive::GameRun& game) { map(game).onNotificationsPress(); }},
    {MapStateId::SocialOffer, "SocialOfferView", [](drive::GameRun& game) { map(game).onFacebookButtonClick(); }},
    {MapStateId::SocialSwitch, "SocialAccountSwitch",
     [](drive::GameRun& game) {
         // As a sign-in that finds another account opens it.
         MapView& view = map(game);
         cm::ShortUserData remote;
         remote.set_id(kRemoteUserId);
         remote.set_nickname("Brannoch");
         if (auto* change = view.getState<MapStateSocialSwitch>(MapStateId::SocialSwitch)) {
             change->init(remote, go::AP_FB, "brannoch", loadingScreen::LOOK);
         }
         view.setState(MapStateId::SocialSwitch);
     }},
};

/// States without a window of their own that a player opens: the automatic windows, which the map shows by itself
/// when it is idle (each of them has its own case as a window), and the links, which are never current.
const MapStateId kWithoutEntry[] = {MapStateId::AutoShow, MapStateId::InterfaceAction};

}  // namespace

std::span<const MapStateEntry> mapStateEntries() {
    return kEntries;
}

std::span<const MapStateId> mapStatesWithoutEntry() {
    return kWithoutEntry;
}
