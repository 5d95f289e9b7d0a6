/*
 * Pairs names of things to be seen with functions that bring them up straight from the city, and
 * hands the table out as a span. The functions keep nothing between calls; what they need of the
 * city or the model is looked up when they run. Some fill a scene state and then switch to it,
 * some replace the window model's state or queue a window, and others call the scene, a view or a
 * command directly.
 */
#include "journeys/Openings.h"

#include "logic/command/CityCommands.h"
#include "logic/command/MapCommands.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/model/window/WindowModel.h"
#include "logic/platform/Settings.h"
#include "screens/altar/CityStateAltar.h"
#include "screens/battle/ArmyResultAnimationView.h"
#include "screens/building/description/BuildingDescriptionView.h"
#include "screens/building/menu/ContextMenuButtonController.h"
#include "screens/building/menu/ContextMenuButtonStates.h"
#include "screens/city/BuildingTypeIds.h"
#include "screens/city/CityHud.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/fortress/CityStateMorwickClanView.h"
#include "screens/knowledge/CityStateKnowledge.h"
#include "screens/offers/NewbiePack.h"
#include "screens/placement/CityStateBuildingBuild.h"
#include "screens/placement/CityStateBuildingReplace.h"
#include "screens/post/PostView.h"
#include "screens/settings/BrowserView.h"
#include "screens/shop/ShopInfoView.h"
#include "screens/social/SocialStates.h"
#include "screens/speedup/SpeedupView.h"
#include "screens/startup/LoadingView.h"
#include "ui/widget/Metrics.h"

namespace {

// The id of one building, for getBuildingByID; kLantern and kBoulders are type ids, which several
// buildings may share.
constexpr int kBarracks = 1;
constexpr int kAcademy = 2;
constexpr int64_t kLantern = 3102;
constexpr int64_t kBoulders = 14082;
constexpr int64_t kRemoteUserId = 101;
/// Where a person of the sample world lives.
constexpr int kNeighbourX = 7;
constexpr int kNeighbourY = 5;
/// The fight of the battle report among a new player's letters.
constexpr const char* kFirstReportFight = "1001";

// The city view must exist by now, so an opening may run only once the city has been entered.
CityView& scene() {
    return *CityView::current();
}

/// Null once random play has got rid of them.
CityBuildingView* barracksView() {
    // Looked up afresh on each call, because a view kept from earlier could belong to a building
    // that is gone.
    const Building* barracks = Client::sharedInstance()->getCurCity()->getBuildingByID(kBarracks);
    return barracks ? barracks->getBuildingView() : nullptr;
}

/// Debris, which random play may clear, rather than the barracks that the other openings need. Null once all is gone.
const Building* boulders() {
    for (const auto& building : Client::sharedInstance()->getCurCity()->getBuildings()) {
        if (building->getTypeID() == kBoulders) {
            // The first match in the list's order. The pointer is borrowed from the city's entry,
            // so use it at once and do not keep it.
            return building.get();
        }
    }
    return nullptr;
}

// The id tells which building the window is about, such as the barracks for an upgrade; windows
// without such a subject leave it at 0.
void openWindow(WindowState::Type type, int64_t id = 0) {
    Game::getModel()->getWindowModel()->replaceState(std::make_shared<WindowState>(type, id));
}

void queue(WindowManagerOld::AutoShowWindowType kind) {
    WindowManagerOld::current().pushAutoShowState(kind, true);
}

// The lambdas must not capture anything, or they would not convert to the plain function pointer
// that an Opening holds.
const Opening kOpenings[] = {
    {"AlertBox", [] { scene().backKeyPressed(); }},
    {"SupportWindow", [] { openWindow(WindowState::SUPPORT); }},
    {"SpeedupView",
     [] {
         // One reading of the clock serves both ends, so the process starts now and its span is
         // exactly 600,000.
         const int64_t now = ProcessCenter::now();
         SpeedupView::Load()->setProgressSettings("Barracks", kBarracks, cm::OT_BUILDING, now, now + 600'000, 0, 0);
     }},
    {"ok",
     [] {
         // The type goes in first: setState is given only the state's id, so the state must
         // already hold what is to be built.
         scene().getStateBuildingBuild()->setBuildingTypeID(kLantern);
         scene().setState(CityStateId::BuildingBuild);
     }},
    {"cancel",
     [] {
         // With the barracks gone this does nothing and the named button does not appear, which a
         // caller has to allow for.
         if (CityBuildingView* view = barracksView()) {
             scene().getStateBuildingReplace()->init(view);
             scene().setState(CityStateId::BuildingReplace);
         }
     }},
    {"BuildingContextMenu",
     [] {
         if (CityBuildingView* view = barracksView()) {
             // The camera moves to the building before the selection, so that the menu belongs to
             // a building in view.
             scene().getZoomedLayer()->fastLookTo(view->position());
             scene().onSelectBuilding(view);
         }
     }},
    {"BuildingUpgradeWindow", [] { openWindow(WindowState::BUILDING_UPGRADE, kBarracks); }},
    {"BuildingInfoWindow", [] { openWindow(WindowState::BUILDING_INFO, kBarracks); }},
    {"ShopWindow", [] { scene().openShopDecor(); }},
    {"BuildingDescriptionView",
     [] { BuildingDescriptionView::Load()->setBuilding(Building::create(1, kLantern), false); }},
    {"WarehouseView", [] { scene().setState(CityStateId::Warehouse); }},
    {"KnoweledgeView",
     [] {
         scene().getStateKnoweledge()->init(0, kAcademy);
         scene().setState(CityStateId::Knowledge);
     }},
    {"AltarView",
     [] {
         scene().getStateAltar()->init(nullptr, 0);
         scene().setState(CityStateId::Altar);
     }},
    {"MagicTowerTable", [] { scene().setState(CityStateId::MagicTower); }},
    {"SettingView", [] { scene().getHud().onAuthorizationButtonPress(); }},
    {"NewsView", [] { scene().showNews(); }},
    {"NickChangeView", [] { scene().onChangeNickClick(); }},
    {"LoginView", [] { scene().showLogin(); }},
    {"SocialOfferView",
     [] {
         scene().getStateSocialOffer()->init(go::AP_FB, loadingScreen::LOOK, false);
         scene().setState(CityStateId::SocialOffer);
     }},
    {"GiveBlood", [] { queue(WindowManagerOld::GIVE_BLOOD); }},
    {"RateWindow",
     [] {
         // The settings are shared and outlast a single opening, so the flag is set back to false
         // on each run before the window is queued.
         Settings::sharedInstance()->setPlayerRateApp(false);
         queue(WindowManagerOld::RATE_APP);
     }},
    {"BrowserView", [] { BrowserView::Load()->setUrl("https://example.org"); }},
    {"SocialAccountSwitch",
     [] {
         cm::ShortUserData remote;
         remote.set_id(kRemoteUserId);
         remote.set_nickname("Brannoch");
         scene().getStateSocialSwitch()->init(remote, go::AP_FB, "brannoch");
         scene().setState(CityStateId::SocialSwitch);
     }},
    {"NewBuildingLevelView", [] { gameCommand::CBFastUpgrade::create(0, 0, 75)->execute(false); }},
    {"GarbageWindow",
     [] {
         if (const Building* rocks = boulders()) {
             // Runs the controller's handling of the remove button directly, with no menu open and
             // no tap. The controller is a temporary that lives for this statement only.
             ContextMenuButtonController(Game::getModel()).visit(std::make_shared<RemoveBuildingButtonState>(rocks));
         }
     }},
    {"AcceptPolicyWindow", [] { openWindow(WindowState::CONSENT); }},
    {"EventGoT", [] { queue(WindowManagerOld::SEASONAL_EVENT); }},
    {"ShopInfoView", [] { ShopInfoView::Load("Lantern", "A light by the road.", kFirstTouchPriority); }},
    {"GuestCityView",
     [] {
         // The request for the city at 7, 5 is handed to the loading view, not executed here as
         // the fast upgrade above is.
         LoadingView::showLoading(loadingScreen::GUEST_CITY, loadingScreen::LOOK,
                                  gameCommand::GetGuestCity::create(kNeighbourX, kNeighbourY, nullptr));
     }},
    {"PostView", [] { PostView::openWindow(PostView::kNewestTab); }},
    {"ArmyDefenceView", [] { scene().showDefence(); }},
    {"ArmyInfoWindow", [] { scene().showArmy(); }},
    {"TargetFindView", [] { scene().openThief(); }},
    {"MarketWindow", [] { scene().openMarket(); }},
    {"TavernWindow", [] { scene().openTavern(); }},
    {"ArmyResultAnimationView", [] { ArmyResultAnimationView::loadWithFtId(kFirstReportFight, "0", {}, {}); }},
    {"BarracksWindow", [] { openWindow(WindowState::BARRACKS, kBarracks); }},
    {"TempleWindow", [] { scene().setState(CityStateId::Temple); }},
    {"ClanView", [] { scene().setState(CityStateId::Clan); }},
    {"PromoCodesTable", [] { scene().showPostPromocodes(); }},
    {"ContextActionTable", [] { scene().showContextActions(); }},
    {"NewbiePack", [] { NewbiePack::Load(NewbiePack::kBig); }},
    {"MorwickClanView",
     [] {
         // Found by type, unlike the barracks, so the entry does not depend on the id that the
         // clan house has in this city.
         scene().getStateMorwickClanView()->init(
             Client::sharedInstance()->getCurCity()->getBuildingByTypeID(buildingType::kClanHouse));
         scene().setState(CityStateId::MorwickClanView);
     }},
    {"ClanActivityLayer", [] { scene().setState(CityStateId::ClanGeneral); }},
    {"DailyEventWindow", [] { openWindow(WindowState::DAILY_EVENT); }},
    {"RivalryWindow", [] { openWindow(WindowState::RIVALRY); }},
    {"GloryView", [] { scene().onFriendsButtonPress(); }},
    {"LeagueTable", [] { scene().showTournament(); }},
    {"SpecialEventWindow", [] { scene().showSpecialEventWindow(); }},
};

}  // namespace

// The span points into the table, which lives as long as the program, so nothing is copied and
// callers may keep it. Its order is the table's: adding an entry in the middle shifts the index of
// those after it.
std::span<const Opening> openings() {
    return kOpenings;
}
