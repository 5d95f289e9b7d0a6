/*
 * Two int32_t enumerations describe where loading ends: NextScene picks the scene, NextSceneState
 * what it does there. The values are written out, so a reordered list keeps its numbers.
 */
#pragma once

#include <cstdint>

namespace loadingScreen {

// Numbering starts at 1, so a zero matches no scene.
enum NextScene : int32_t {
    CITY = 1,
    MAP = 2,
    GUEST_CITY = 3,
    GUEST_CITY_ANONYM = 4,
    GUEST_CITY_ANONYM_WITH_ATTACK = 5,
    DISCONNECT = 6,
};

/// What a scene does once it is shown.
enum NextSceneState : int32_t {
    // Zero, so a value-initialized state is LOOK.
    LOOK = 0,
    ALTAR = 1,
    COMMAND_CENTER = 2,
    CLAN = 3,
    MAP_AT_COORDINATES = 4,
    TELEPORT_CHOICE = 5,
    CITY_LOOK = 6,
    CHAT = 7,
    UPGRADE_STORAGE = 8,
    RESOURCE_SHOP = 9,
    SHIELD_SHOP = 10,
    SHOP_SECTION = 11,
    STAY = 12,
    CAVE = 13,
    TARGET_FINDER = 14,
    FACEBOOK_AUTH = 15,
    AUTHORIZATION = 16,
    CLAN_CHEST = 17,
    CLAN_GIFT_NOTICE = 18,
    PORTAL_NOTICE = 19,
    WALKERS_NOTICE = 20,
    FORTRESS_TIME_NOTICE = 21,
    FORTRESS_WIN_NOTICE = 22,
    ATTACK_NOTICE = 23,
    BARRACKS = 24,
    TEMPLE = 25,
    LOGIN = 26,
    PROMO_CODES = 27,
    INVADER = 28,
};

}  // namespace loadingScreen
