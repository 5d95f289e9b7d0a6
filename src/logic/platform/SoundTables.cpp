/*
 * Maps sounds to their files, and type ids of the game to sounds. `SoundMgr` first asks one of the
 * `of...` functions which sound a type has, then `effectFiles` for the files to choose from;
 * ambiences and music have tables of their own. The type tables are written sound first, since
 * several types may share a sound, and `find` searches them backwards from type to sound. What is
 * not listed gives an empty result, never an error. Most tables are built when the program starts,
 * so do not call in here from the initialiser of a global elsewhere.
 */
#include "logic/platform/SoundTables.h"

#include <algorithm>
#include <map>
#include <vector>

#include "unit.pb.h"

namespace soundTables {
namespace {

using enum Sounds;
using TypesBySound = std::vector<std::pair<Sounds, std::vector<int64_t>>>;

// File names lack folder and extension, which `SoundMgr::getFullName` adds. Where a sound lists
// several files, `playEffect` picks one at random with equal chances: an `Arbalester` is heard as
// "arbalester" or as "archers", half the time each. A sound without an entry here stays silent
// when played as an effect.
const std::map<Sounds, std::vector<const char*>> kEffects = {
    {Arsenal, {"arsenal"}},
    {TrollBridge, {"trollbridge"}},
    {GunShop, {"gun_shop"}},
    {LuckyBridge, {"lucky_bridge"}},
    {DragoniteMines, {"dragonite_mines"}},
    {GoldMines, {"gold_mines"}},
    {Sawmill, {"sawmill"}},
    {Camp, {"camp"}},
    {Garbage, {"garbage"}},
    {CityHall, {"city_hall"}},
    {GoldStore, {"gold_store"}},
    {WoodStore, {"wood_store"}},
    {DragoniteStore, {"dragonite_store"}},
    {CraftsmanHouse, {"craftsman_house"}},
    {MerchantHouse, {"merchant_house"}},
    {ClanHouse, {"clan_house"}},
    {Barracks, {"barracks"}},
    {BarbariansHouse, {"barbarians_house"}},
    {MagiciansTower, {"magicians_tower"}},
    {CraftAcademy, {"craft_academy"}},
    {MilitaryAcademy, {"military_academy"}},
    {MilitaryUniversity, {"military_university"}},
    {Altar, {"altar"}},
    {Ballista, {"ballista"}},
    {Catapult, {"catapult"}},
    {Flamethrower, {"flamethrower"}},
    {Mortar, {"mortar"}},
    {Tesla, {"tesla"}},
    {Golem, {"golem"}},
    {Decor, {"decor"}},
    {StaffOrder, {"staff_order"}},
    {ConstructionYard, {"construction_yard"}},
    {CityGates, {"city_gates"}},
    {Palisade, {"palisade"}},
    {MagicPortal, {"magic_portal"}},
    {Remove, {"remove", "remove_2"}},
    {Build, {"build", "build_2"}},
    {Boost, {"boost"}},
    {Resources, {"resources"}},
    {Counter, {"counter"}},
    {BoostRecruitment, {"boost_recruitment"}},
    {GetGold, {"get_gold"}},
    {GetDragonite, {"get_dragonite"}},
    {GetWood, {"get_wood"}},
    {GetCrystal, {"get_crystal"}},
    {SelectButton, {"sel_btn"}},
    {Click, {"click"}},
    {Mailbox, {"mailbox"}},
    {OpenWindow, {"open_window"}},
    {CloseWindow, {"close_window"}},
    {Win, {"win"}},
    {Lose, {"lose"}},
    {AttackSlot, {"attack_slot"}},
    {Shield, {"shield"}},
    {Attack, {"attack"}},
    {Hit, {"hit"}},
    {Pikeman, {"pikeman"}},
    {Arbalester, {"arbalester", "archers"}},
    {Knight, {"knight", "riders"}},
    {Berserk, {"berserk", "infantry"}},
    {Valkyrie, {"valkyrie", "riders"}},
    {Pyromancer, {"pyromancer", "archers"}},
    {Phantom, {"phantom", "infantry"}},
    {Giant, {"giant", "archers"}},
    {Nightmare, {"nightmare", "riders"}},
    {Infantry, {"infantry"}},
    {Archers, {"archers"}},
    {Riders, {"riders"}},
    {ElementalAir, {"elemental_air", "elementals_wizards"}},
    {ElementalWater, {"elemental_water", "elementals_wizards"}},
    {ElementalFire, {"elemental_fire", "elementals_wizards"}},
    {ElementalEarth, {"elemental_earth", "elementals_wizards"}},
    {ElementalLight, {"elemental_light", "elementals_wizards"}},
    {ElementalDark, {"elemental_dark", "elementals_wizards"}},
    {ElementalsWizards, {"elementals_wizards"}},
    {Joker, {"joker"}},
    {Supervisor, {"supervisor"}},
    {LordOfAnger, {"lord_of_anger"}},
    {DrillMaster, {"drill_master"}},
    {MechMiner, {"mech_miner"}},
    {EconomicResearch, {"economic_research"}},
    {MilitaryResearch, {"military_research"}},
    {UnitLevel, {"unit_level"}},
    {CampClick, {"camp_click", "camp_click_2"}},
    {Borlings, {"borlings"}},
    {Zaurians, {"zaurians"}},
    {Amazons, {"amazons"}},
    {Gnomes, {"gnomes"}},
    {Vampires, {"vampires"}},
    {Catmans, {"catmans"}},
    {CityAmbience1, {"city_amb_1"}},
    {CityAmbience2, {"city_amb_2"}},
    {CityAmbience3, {"city_amb_3"}},
    {MapAmbience, {"map_amb"}},
    {DarkKnights, {"dark_knights"}},
    {DarkBarb, {"dark_barb"}},
    {DarkMage, {"dark_mage"}},
    {DarkAltar, {"dark_altar"}},
    {Village, {"village"}},
    {VillageDestroyed, {"vellage_dest"}},
    {Cemetery, {"cemetery"}},
    {PumpkinKing, {"pumpkin_king"}},
    {PumpkinSkeleton, {"pumpkin_skeleton"}},
    {SnowDevils, {"snow_devils"}},
    {MaraudCamp, {"maraud_camp"}},
    {NewRank, {"new_rank"}},
    {Collect, {"collect"}},
    {Scroll, {"scroll"}},
    {MagicBook, {"magic_book"}},
    {Chest, {"chest"}},
    {JohnSnow, {"John_Snow"}},
    {Tirion, {"Tirion"}},
    {Khal, {"Khal"}},
    {LordFrostlings, {"Lord_frostlings"}},
    {Druid, {"druid"}},
};

// The sounds that `playBgSound` accepts as a loop. An entry in `kEffects` is not enough:
// `CityAmbience1` and `CityAmbience3` stand only there, so asking for them as an ambience stops
// the current one. Each has a single file, since a loop does not choose anew.
const std::map<Sounds, const char*> kAmbiences = {
    {CityAmbience2, "city_amb_2"}, {MapAmbience, "map_amb"},     {CaveAmbience, "cave_amb"},
    {OasisAmbience, "oasis"},      {MorwickAmbience, "morwick"},
};

// The length is given by hand and has to match the file, because the fade-out is timed from it and
// not from the playback. Too large a number and the track ends before it has faded; too small and
// it runs on silently.
constexpr Track kPlaylist[] = {{"game_music_1", 123}};

// An id should stand under one sound only: `find` takes the first match, and a second entry
// further down would never be reached.
const TypesBySound kBuildings = {
    {Arsenal, {21677}},
    {TrollBridge, {61244}},
    {GunShop, {10128}},
    {LuckyBridge, {31005198}},
    {DragoniteMines, {1713}},
    {GoldMines, {2786}},
    {Sawmill, {2792}},
    {Camp, {12972, 12974, 12976, 34974}},
    {CityHall, {1702}},
    {GoldStore, {2146}},
    {WoodStore, {2164}},
    {DragoniteStore, {2156}},
    {CraftsmanHouse, {5337}},
    {MerchantHouse, {1709}},
    {ClanHouse, {1581857}},
    {Barracks, {1700}},
    {BarbariansHouse, {2079}},
    {MagiciansTower, {12576}},
    {CraftAcademy, {2189}},
    {MilitaryAcademy, {2171}},
    {MilitaryUniversity, {11369}},
    {Altar, {12584}},
    {Ballista, {22886}},
    {Catapult, {1701}},
    {Flamethrower, {22888}},
    {Mortar, {18435}},
    {Tesla, {18437}},
    {Golem, {22904}},
    {Decor, {12863}},
    {StaffOrder, {12578}},
    {ConstructionYard, {46356}},
    {CityGates, {12968}},
    {Palisade, {41956760}},
    {MagicPortal, {40528478}},
};

// Only these types make a sound when removed. For any other, `ofRemoval` finds nothing and
// `onRemove` stays silent.
const TypesBySound kRemovals = {
    {Garbage, {14082, 14084, 14086, 23094, 23096, 23100, 23102, 23104, 24665, 24667, 33251}},
};

// These three ids are in `kBuildings` as well, with other sounds: 2189 gives `CraftAcademy`
// through `ofBuilding` but `EconomicResearch` through `ofResearch`. The tables must stay apart, as
// one id can have only one sound in each.
const TypesBySound kResearch = {
    {EconomicResearch, {2189}},
    {MilitaryResearch, {11369}},
    {UnitLevel, {2171}},
};

// `Golem` is in `kBuildings` too, under a different id. Both lead to the same sound and so to the
// same block in `SoundMgr`: a golem building heard just now also keeps a golem unit quiet for that
// time.
const TypesBySound kUnits = {
    {Golem, {42135655, 42135695, 42135698}},
    {Pikeman, {4993, 31058050}},
    {Arbalester, {5008, 31058047}},
    {Knight, {5007, 31058059}},
    {Berserk, {4920, 30100754}},
    {Valkyrie, {4928, 30100791}},
    {Pyromancer, {4986, 40097887}},
    {Phantom, {4952, 40097885}},
    {Giant, {4945, 30100793}},
    {Nightmare, {4959, 40097889}},
    {ElementalAir, {10047300}},
    {ElementalWater, {30100893}},
    {ElementalFire, {10047316}},
    {ElementalEarth, {10047314}},
    {ElementalLight, {10054904}},
    {ElementalDark, {10053828}},
    {Joker, {40355182, 40356522}},
    {Supervisor, {40516305, 40516354}},
    {LordOfAnger, {40535911}},
    {DrillMaster, {40516418, 40517020}},
    {MechMiner, {40516384, 40516390, 40516396}},
    {PumpkinKing, {42066557}},
    {PumpkinSkeleton, {42066571}},
    {SnowDevils, {42127752, 42133632}},
    {JohnSnow, {42187811}},
    {Tirion, {42187895}},
    {Khal, {42187900}},
    {LordFrostlings, {42187997}},
    {Druid, {42176471, 42176473, 42176475}},
};

// Holds enum values where the other tables hold type ids, so that `find` can serve here too. Such
// small numbers mean something only in this table.
const TypesBySound kRaces = {
    {Borlings, {pb::unit::BOARLING}}, {Zaurians, {pb::unit::ZAURIAN}}, {Amazons, {pb::unit::AMAZON}},
    {Gnomes, {pb::unit::GNOME}},      {Vampires, {pb::unit::VAMPS}},   {Catmans, {pb::unit::FELLIDS}},
};

// Ids of different sounds alternate, so they are listed one by one and cannot be replaced by
// ranges: 40130308 is a `Village`, 40130309 a `DarkBarb` and 40130310 belongs to `DarkKnights`.
const TypesBySound kCamps = {
    {DarkKnights, {40129788, 40130305, 40130310, 40130316, 40130325, 40130332, 40130339, 40130860, 40130867, 40130882}},
    {DarkBarb,
     {40129787, 40130304, 40130309, 40130315, 40130324, 40130331, 40130338, 40130859, 40130866, 40130873, 40130881}},
    {DarkMage, {40130307, 40130312, 40130318, 40130327, 40130333, 40130341, 40130862, 40130869, 40130877, 40130884}},
    {DarkAltar, {40130313, 40130319, 40130328, 40130335, 40130342, 40130863, 40130870, 40130878, 40130885}},
    {Village,
     {40129786, 40130303, 40130308, 40130314, 40130323, 40130330, 40130337, 40130344, 40130865, 40130872, 40130880}},
    {VillageDestroyed,
     {40129789, 40130306, 40130311, 40130317, 40130326, 40130334, 40130340, 40130861, 40130868, 40130876, 40130883}},
    {Cemetery, {42067639, 42067646, 42067647, 42067648, 42067649, 42067650, 42067651, 42067652, 42067653}},
    {MaraudCamp, {40130320, 40130329, 40130336, 40130343, 40130864, 40130871, 40130879, 40130886}},
};

// Walks the sounds in the order of the table and each sound's ids in turn. In `kBuildings`, 12976
// is not found under the sounds before `Camp`, matches its third id and returns `Camp`. The time
// grows with the size of the table, which is fine for single events but adds up in a loop over
// many objects.
std::optional<Sounds> find(const TypesBySound& table, int64_t typeId) {
    for (const auto& [sound, typeIds] : table) {
        if (std::find(typeIds.begin(), typeIds.end(), typeId) != typeIds.end()) {
            return sound;
        }
    }
    return std::nullopt;
}

}  // namespace

// The span points into the table and copies nothing. The table is constant and lives as long as
// the program, so a caller may keep the span. Check it for emptiness before picking an index, as
// `playEffect` does.
std::span<const char* const> effectFiles(Sounds sound) {
    const auto entry = kEffects.find(sound);
    return entry == kEffects.end() ? std::span<const char* const>() : entry->second;
}

// Null means that the sound is no ambience. `playBgSound` relies on this as its test, so the
// result has to be checked before it is used as a name.
const char* ambienceFile(Sounds sound) {
    const auto entry = kAmbiences.find(sound);
    return entry == kAmbiences.end() ? nullptr : entry->second;
}

// Must not be empty, because `SoundMgr::getNextMusicIdx` takes a remainder by its size. Added
// tracks are played in the order listed, then from the start again.
std::span<const Track> playlist() {
    return kPlaylist;
}

// An empty result is a normal answer: `onIn` takes it as the sign to try `ofUnit` with the same
// id.
std::optional<Sounds> ofBuilding(int64_t typeId) {
    return find(kBuildings, typeId);
}

std::optional<Sounds> ofRemoval(int64_t buildingTypeId) {
    return find(kRemovals, buildingTypeId);
}

std::optional<Sounds> ofResearch(int64_t buildingTypeId) {
    return find(kResearch, buildingTypeId);
}

std::optional<Sounds> ofUnit(int64_t typeId) {
    return find(kUnits, typeId);
}

// Takes a plain `int`, to which the race enum converts by itself, so callers of this function do
// not need the generated header. A race that is not in the table gives no sound.
std::optional<Sounds> ofRace(int race) {
    return find(kRaces, race);
}

// For a camp that is not listed, `campEffect` falls back to `CampClick`, so a new type is heard
// even before it has an entry here.
std::optional<Sounds> ofCamp(int64_t typeId) {
    return find(kCamps, typeId);
}

}  // namespace soundTables
