/*
 * Applies what should happen once a scene is in place: opening a window, entering a state or
 * running an interface action. `switchState` looks at the type of the current scene and passes the
 * request to the handler for the city, the map or a guest city. A request that belongs to another
 * scene starts a new transition with a state that the target's handler understands, so the work is
 * finished there. Arguments such as the chat tab wait in the shared transition state and are taken
 * out when used.
 */
#include <utility>

#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/model/window/WindowManagerOld.h"
#include "screens/actionlink/CityStateInterfaceAction.h"
#include "screens/chat/CityStateChat.h"
#include "screens/chat/MapStateChat.h"
#include "screens/city/CityHud.h"
#include "screens/city/CityView.h"
#include "screens/guest/GuestCityView.h"
#include "screens/map/MapView.h"
#include "screens/map/states/MapViewInterfaceAction.h"
#include "screens/startup/LoadingView.h"

using namespace loadingScreen;

void LoadingView::switchState(NextSceneState state) {
    // The type already names the next scene while the transition screen is up, so the object is
    // what tells whether there is a scene to act on.
    if (!transition_.currentSceneObject) {
        return;
    }
    const NextScene scene = transition_.currentSceneType;
    if (scene == CITY || scene == MAP) {
        if (state == MAP_AT_COORDINATES) {
            // Handled ahead of the handlers, so it works alike from city and map. The new map
            // arrives with `TELEPORT_CHOICE`, which `switchMapState` turns into the teleport shown
            // on start.
            showMapAt(transition_.coordX, transition_.coordY, TELEPORT_CHOICE);
        } else if (!(scene == CITY ? switchCityState(state) : switchMapState(state))) {
            LOG_ERROR("State not imlemented (state = %d)", state);
        }
    } else if (scene >= GUEST_CITY && scene <= GUEST_CITY_ANONYM_WITH_ATTACK) {
        switchGuestCityState(state);
    }
}

bool LoadingView::switchCityState(NextSceneState state) {
    // Follow-ups that need one call without arguments. The table is searched before the switch
    // below, so a state listed here would never reach a case of its own there.
    static const std::map<NextSceneState, void (CityView::*)()> kPlainFollowUps{
        {CLAN, &CityView::onGuild},
        {RESOURCE_SHOP, &CityView::openShopBank},
        {SHIELD_SHOP, &CityView::openShopShield},
        {SHOP_SECTION, &CityView::openShopSpecial},
        {FACEBOOK_AUTH, &CityView::onFacebookAuth},
        {CLAN_CHEST, &CityView::onGuildChest},
        {CLAN_GIFT_NOTICE, &CityView::onClanGiftNoticePress},
        {PORTAL_NOTICE, &CityView::onPortalNoticePress},
        {WALKERS_NOTICE, &CityView::onWalkersClickNoticePress},
        {FORTRESS_TIME_NOTICE, &CityView::onMorwickTimeNoticePress},
        {FORTRESS_WIN_NOTICE, &CityView::onMorwickWinNoticePress},
        {ATTACK_NOTICE, &CityView::onAttackNotificationPress},
        {BARRACKS, &CityView::showBarrack},
        {TEMPLE, &CityView::showTemple},
        {LOGIN, &CityView::showLogin},
        {PROMO_CODES, &CityView::showPostPromocodes},
    };
    // The object is held as a plain node, and the type alone does not prove what it is; a mismatch
    // is answered with false and logged by the caller.
    auto* view = dynamic_cast<CityView*>(transition_.currentSceneObject.get());
    if (!view) {
        return false;
    }
    if (const auto plain = kPlainFollowUps.find(state); plain != kPlainFollowUps.end()) {
        (view->*plain->second)();
        return true;
    }
    switch (state) {
    case LOOK:
    case CITY_LOOK:
        view->setState(CityStateId::Look);
        return true;
    case ALTAR:
        view->onOpenCityAltar();
        return true;
    case CHAT:
        // Tab and text are taken out as they are used, so the next chat opens on tab 0 with no
        // text unless they are set again. Both are set before the chat opens.
        view->getStateChat()->setTabOpen(std::exchange(transition_.chatTabOpen, 0));
        view->getStateChat()->setTextStart(std::exchange(transition_.textForChat, {}));
        view->openChat();
        return true;
    case UPGRADE_STORAGE:
        // Without a stored resource nothing happens, yet the state counts as known. A resource set
        // while on the map is still here on arrival, as `showLoading` leaves it alone.
        if (const auto resource = std::exchange(transition_.resourceToUpgrade, std::nullopt)) {
            view->needUpgradeStorage(*resource);
        }
        return true;
    case AUTHORIZATION:
        view->getHud().onAuthorizationButtonPress();
        return true;
    // Answers true without doing anything, which keeps the caller from logging an unknown state.
    case STAY:
        return true;
    case TARGET_FINDER: {
        const City* city = Client::sharedInstance()->getCurCity();
        // The finder belongs to the map: the same state travels along and is handled by
        // `switchMapState` once the map around the player's city is shown.
        showMapAt(city->getX(), city->getY(), TARGET_FINDER);
        return true;
    }
    default:
        return false;
    }
}

bool LoadingView::switchMapState(NextSceneState state) {
    auto* view = dynamic_cast<MapView*>(transition_.currentSceneObject.get());
    if (!view) {
        return false;
    }
    switch (state) {
    case LOOK:
        view->setState(view->getStateLook());
        return true;
    case COMMAND_CENTER:
        view->setState(view->getStateCommandCenter());
        return true;
    case TELEPORT_CHOICE:
        // Only sets a flag on the map; the view's state is not changed here.
        view->setShowTeleportOnStart(true);
        return true;
    case CHAT:
        // If the map has no chat state, tab and text stay stored, and the chat is opened all the
        // same.
        if (auto* chat = view->getState<MapStateChat>(MapStateId::Chat)) {
            chat->setTabOpen(std::exchange(transition_.chatTabOpen, 0));
            chat->setTextStart(std::exchange(transition_.textForChat, {}));
        }
        view->openChat();
        return true;
    case RESOURCE_SHOP:
        view->onShopResClick();
        return true;
    case CAVE:
        view->goToObject("cave");
        view->onCaveButtonPress();
        return true;
    case TARGET_FINDER:
        view->setState(view->getStateThief());
        return true;
    case ATTACK_NOTICE:
        view->onAttackNotificationPress();
        return true;
    case INVADER:
        view->lookToInvader();
        return true;
    case CLAN:
    case UPGRADE_STORAGE:
    case FACEBOOK_AUTH:
    case TEMPLE:
        // These four belong to the city. The state is passed on unchanged, and `switchCityState`
        // knows each of them, so the request ends there and does not bounce between the scenes.
        showLoading(CITY, state);
        return true;
    default:
        return false;
    }
}

void LoadingView::switchGuestCityState(NextSceneState state) {
    auto* guest = dynamic_cast<GuestCityView*>(transition_.currentSceneObject.get());
    // Without a guest view the notice falls through to the log entry below.
    if (state == ATTACK_NOTICE && guest) {
        guest->onArmyCampsClick();
        return;
    }
    // Every visit arrives in the look state, which is the guest city as it opens.
    if (state == LOOK) {
        return;
    }
    LOG_ERROR("Scene type not imlemented (state = %d)", transition_.currentSceneType);
}

void LoadingView::runActionHere(InterfaceAction* action) {
    // An open window closes before the link leads elsewhere: a state's with the state, and one that the HUD opened by
    // itself, such as the mail whose letter holds the link.
    if (auto* city = dynamic_cast<CityView*>(transition_.currentSceneObject.get())) {
        // The look state comes first, then the remaining windows are closed, and the action starts
        // last; the other way round, a window that the action opens would be closed again.
        city->setState(CityStateId::Look);
        WindowManagerOld::current().closeOpenWindows();
        // The caller has already taken the action out of the shared state, so without a runner it
        // is not tried again later.
        if (CityStateInterfaceAction* runner = city->getCityStateInterfaceAction()) {
            runner->init(action);
        }
    } else if (auto* map = dynamic_cast<MapView*>(transition_.currentSceneObject.get())) {
        // Keeps the same order as in the city: look state, windows, then the action.
        map->setState(map->getStateLook());
        WindowManagerOld::current().closeOpenWindows();
        if (auto* runner = map->getState<MapViewInterfaceAction>(MapStateId::InterfaceAction)) {
            runner->init(action);
        }
    }
}
