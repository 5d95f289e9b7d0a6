#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "screens/startup/LoadingView.h"

using namespace loadingScreen;

void LoadingView::switchState(NextSceneState state) {
    if (!transition_.currentSceneObject) {
        return;
    }
    const NextScene scene = transition_.currentSceneType;
    if (scene == CITY || scene == MAP) {
        if (state == MAP_AT_COORDINATES) {
            showMapAt(transition_.coordX, transition_.coordY, TELEPORT_CHOICE);
        } else if (!(scene == CITY ? switchCityState(state) : switchMapState(state))) {
            LOG_ERROR("State not imlemented (state = %d)", state);
        }
    } else if (scene >= GUEST_CITY && scene <= GUEST_CITY_ANONYM_WITH_ATTACK) {
        switchGuestCityState(state);
    }
}

bool LoadingView::switchCityState(NextSceneState state) {
    // TODO(city): cast transition_.currentSceneObject to CityView, and add these rows (handlers get no sender, tag 0):
    // ALTAR onOpenCityAltar; CLAN onGuild; CHAT: the chat state takes chatTabOpen and textForChat, which are then
    // reset, and openChat; UPGRADE_STORAGE: needUpgradeStorage(*resourceToUpgrade) if there is one, which is then
    // reset; RESOURCE_SHOP onShopResClick; SHIELD_SHOP openShopShield; SHOP_SECTION: CityStateShop::openShopSection(6),
    // then enter the shop state; FACEBOOK_AUTH onFacebookAuth; AUTHORIZATION onAuthorizationButtonPress; CLAN_CHEST
    // onGuildChest; CLAN_GIFT_NOTICE onClanGiftNoticePress; PORTAL_NOTICE onPortalNoticePress; WALKERS_NOTICE
    // onWalkersClickNoticePress; FORTRESS_TIME_NOTICE onMorwickTimeNoticePress; FORTRESS_WIN_NOTICE
    // onMorwickWinNoticePress; ATTACK_NOTICE onAttackNotificationPress; BARRACKS showBarrack; TEMPLE showTemple; LOGIN
    // showLogin; PROMO_CODES showPostPromocodes.
    switch (state) {
    case LOOK:
    case CITY_LOOK:
        // TODO(city): setState(getStateLook()).
        return true;
    case STAY:
        return true;
    case TARGET_FINDER: {
        const City* city = Client::sharedInstance()->getCurCity();
        showMapAt(city->getX(), city->getY(), TARGET_FINDER);
        return true;
    }
    default:
        return false;
    }
}

bool LoadingView::switchMapState(NextSceneState state) {
    // TODO(map): cast transition_.currentSceneObject to MapView, and add these rows (handlers get no sender, tag 0):
    // LOOK setState(getStateLook()); COMMAND_CENTER setState(getStateCommandCenter()); TELEPORT_CHOICE
    // setShowTeleportOnStart(true); CHAT: the chat state takes chatTabOpen and textForChat, which are then reset, and
    // openChat; RESOURCE_SHOP onShopResClick; CAVE goToObject("cave"), then onCaveButtonPress; TARGET_FINDER
    // setState(getStateThief()); ATTACK_NOTICE onAttackNotificationPress; INVADER lookToInvader.
    switch (state) {
    case CLAN:
    case UPGRADE_STORAGE:
    case FACEBOOK_AUTH:
    case TEMPLE:
        showLoading(CITY, state);
        return true;
    default:
        return false;
    }
}

void LoadingView::switchGuestCityState(NextSceneState /*state*/) {
    // TODO(guest): for ATTACK_NOTICE, call onArmyCampsClick on the GuestCityView in transition_.currentSceneObject.
    LOG_ERROR("Scene type not imlemented (state = %d)", transition_.currentSceneType);
}

void LoadingView::runActionHere(InterfaceAction* /*action*/) {
    // TODO(city): in the city, enter the look state, then CityStateInterfaceAction::init(action).
    // TODO(map): on the map, enter the look state, then MapViewInterfaceAction::init(action).
}
