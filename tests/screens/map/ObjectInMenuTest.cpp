/*
 * Checks which rows the menu of a map object offers, and how the player's relation to its holder
 * is worked out. The cases call the menu's factories directly, without a scene, and compare the
 * buttons as flat tuples. Relations are an input of the city and camp factories, and for camps the
 * kind is settled before the holders count.
 */
#include <gmock/gmock.h>

#include "screens/map/objectin/ObjectInMenu.h"

namespace {

using enum ObjectInAction;
using enum MapRelation;
using testing::ElementsAre;
using testing::IsEmpty;

/// The buttons as (index, title, action).
std::vector<std::tuple<int, int64_t, ObjectInAction>> rows(const ObjectInMenu& menu) {
    // Colour is left out of the tuples, so tests that care about it read it from the button
    // itself. The order of the buttons is kept and compared too.
    std::vector<std::tuple<int, int64_t, ObjectInAction>> result;
    for (const ObjectInMenu::Button& button : menu.buttons) {
        result.emplace_back(button.index, button.title.value, button.action);
    }
    return result;
}

cm::ShortUserData user(int64_t id, int64_t clan) {
    cm::ShortUserData record;
    record.set_id(id);
    record.set_guildid(clan);
    return record;
}

go::TowerType camp(bool capturable) {
    go::TowerType type;
    type.set_id(5);
    type.set_canbecaptured(capturable);
    return type;
}

TEST(ObjectInMenu, RelationsPutThePlayerBeforeTheClanAndTheClanBeforeStrangers) {
    const MapViewer viewer{7, 40};
    const MapViewer loner{7, 0};
    const cm::ShortUserData self = user(7, 40);
    const cm::ShortUserData member = user(8, 40);
    const cm::ShortUserData stranger = user(9, 41);
    const cm::ShortUserData nobody = user(0, 0);
    // A missing record and a record with id 0 both mean no owner. After that an equal id gives
    // Self, though the clan is equal as well, then an equal clan gives Clan, and the rest is
    // Other.
    EXPECT_EQ(relationOf(nullptr, viewer), None);
    EXPECT_EQ(relationOf(&self, viewer), Self);
    EXPECT_EQ(relationOf(&member, viewer), Clan);
    EXPECT_EQ(relationOf(&member, loner), Other);
    EXPECT_EQ(relationOf(&stranger, viewer), Other);
    EXPECT_EQ(relationOf(&nobody, viewer), None);
    // Both clans are 0 here and the id of 0 still decides: equal zeros don't make clan mates.
    EXPECT_EQ(relationOf(&nobody, MapViewer{7, 0}), None);
}

TEST(ObjectInMenu, ACityOffersByItsOwner) {
    cm::Location location;
    location.set_nick("Isolde");
    location.mutable_sud_()->set_thlevel(6);

    const ObjectInMenu stranger = ObjectInMenu::forCity(location, Other, false);
    EXPECT_EQ(stranger.header, "Isolde");
    EXPECT_EQ(stranger.info->value, 262831);
    ASSERT_TRUE(stranger.level);
    EXPECT_THAT(*stranger.level, testing::StartsWith("6 "));
    EXPECT_THAT(rows(stranger),
                ElementsAre(std::tuple{6, 32993, Look}, std::tuple{4, 25066, Message}, std::tuple{3, 1066292, Save}));

    // The flag adds a green Ignore row at the end. For the player's own city below, the same flag
    // adds nothing.
    const ObjectInMenu ignored = ObjectInMenu::forCity(location, Clan, true);
    EXPECT_EQ(rows(ignored).back(), (std::tuple{2, 40347244, Ignore}));
    EXPECT_EQ(ignored.buttons.back().color, Popups::IconColor::Green);

    const ObjectInMenu own = ObjectInMenu::forCity(location, Self, true);
    EXPECT_FALSE(own.level);
    EXPECT_THAT(rows(own), ElementsAre(std::tuple{ObjectInMenu::Button::kUpgradeSlot, 35219, ReturnToCity}));

    EXPECT_THAT(rows(ObjectInMenu::forCity(location, None, false)), ElementsAre(std::tuple{3, 1066292, Save}));
}

TEST(ObjectInMenu, ACampOffersByItsKindAndThenByItsHolders) {
    const cm::Location location;
    // Cave and fortress each carry the mark of the next kind as well, which pins the precedence: a
    // cave with a fortress type stays a cave, and a fortress with an expedition type stays a
    // fortress.
    go::TowerType cave = camp(false);
    cave.set_cavetypeid(3);
    cave.set_morwicktypeid(4);
    EXPECT_THAT(rows(ObjectInMenu::forCamp(cave, location, None, None)),
                ElementsAre(std::tuple{6, 1587796, Cave}, std::tuple{3, 1066292, Save}));

    go::TowerType fortress = camp(false);
    fortress.set_morwicktypeid(4);
    fortress.set_expeditiontypeid(2);
    EXPECT_THAT(rows(ObjectInMenu::forCamp(fortress, location, None, None)),
                ElementsAre(std::tuple{6, 40347247, Fortress}, std::tuple{3, 1066292, Save}));

    go::TowerType spot = camp(false);
    // A negative type counts as set: -1 still makes an expedition, and this one offers no Save
    // row.
    spot.set_expeditiontypeid(-1);
    EXPECT_THAT(rows(ObjectInMenu::forCamp(spot, location, Self, None)),
                ElementsAre(std::tuple{6, 40919561, Expedition}));

    go::TowerType daily = camp(false);
    daily.set_baseresourcename("gold");
    cm::Location extra;
    extra.set_targettype(cm::TT_EXT);
    // The same type is an event at a TT_EXT location and isn't one at a default location, so the
    // type alone doesn't decide. The event offers Attack without Save.
    const ObjectInMenu event = ObjectInMenu::forCamp(daily, extra, Other, None);
    EXPECT_TRUE(event.hideInfoNode);
    EXPECT_THAT(rows(event), ElementsAre(std::tuple{6, 10632, Attack}));
    EXPECT_FALSE(isDailyEvent(&daily, location));
    EXPECT_FALSE(isDailyEvent(nullptr, extra));

    const struct {
        MapRelation owner;
        MapRelation vampire;
        bool capturable;
        // Unset means that nothing but Save is left. For an unheld camp the capturable flag picks
        // the title of the attack. With owner Other, a vampire of None or Other leaves the attack
        // open, while Self or Clan withdraws it.
        std::optional<std::tuple<int, int64_t, ObjectInAction>> top;
    } kCases[] = {
        {None, None, true, std::tuple{6, 40147388, Attack}},
        {None, None, false, std::tuple{6, 10632, Attack}},
        {Self, Other, true, std::tuple{6, 32993, CampEnter}},
        {Self, Self, true, std::tuple{6, 32993, CampEnter}},
        {Clan, Other, true, std::tuple{6, 40147970, Attack}},
        {Other, None, true, std::tuple{6, 40147391, Attack}},
        {Other, Other, true, std::tuple{6, 40147391, Attack}},
        {None, Self, true, std::nullopt},
        {None, Other, true, std::nullopt},
        {Clan, None, true, std::nullopt},
        {Clan, Clan, true, std::nullopt},
        {Other, Self, true, std::nullopt},
        {Other, Clan, true, std::nullopt},
    };
    for (const auto& each : kCases) {
        const auto found = rows(ObjectInMenu::forCamp(camp(each.capturable), location, each.owner, each.vampire));
        ASSERT_FALSE(found.empty());
        // Save comes first here, while for the cave and the fortress it follows the row of slot 6,
        // so a button's place in the list doesn't follow from its slot.
        EXPECT_EQ(found.front(), (std::tuple{3, 1066292, Save}));
        if (each.top) {
            EXPECT_THAT(found, ElementsAre(std::tuple{3, 1066292, Save}, *each.top))
                << int(each.owner) << " " << int(each.vampire);
        } else {
            EXPECT_EQ(found.size(), 1u) << int(each.owner) << " " << int(each.vampire);
        }
    }
}

TEST(ObjectInMenu, AFreePointOffersOnlyTheTeleport) {
    const ObjectInMenu menu = ObjectInMenu::forTeleportMarker();
    EXPECT_THAT(rows(menu), ElementsAre(std::tuple{1, 30000026, Teleport}));
    EXPECT_EQ(menu.buttons[0].color, Popups::IconColor::Green);
    EXPECT_FALSE(menu.header);
    EXPECT_THAT(ObjectInMenu{}.buttons, IsEmpty());
}

}  // namespace
