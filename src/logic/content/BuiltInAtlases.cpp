/*
 * Builds the list of atlas names that ContentManager::initLocalAtlases registers one by one. A
 * name is the shared prefix, a group, a stem and a page number, so the tables below hold just the
 * parts that vary. Table expands the rows straight into one vector, and nothing sorts it or drops
 * repeats. The order of the rows therefore matters: when two atlases list the same picture, the
 * one that stands later is recorded for it. A name whose property list cannot be loaded is traced
 * and skipped there, so a misspelt stem still compiles and shows up as missing pictures.
 */
#include "logic/content/BuiltInAtlases.h"

#include <initializer_list>

namespace {

// The constructor is implicit so that a row can mix bare strings, which mean one page, with pairs
// such as {"gui_backs", 2}. Marking it explicit would break the rows below.
struct Stem {
    Stem(const char* name, int pages = 1) : name(name), pages(pages) {}

    // Not owned. The text has to stay alive until add has copied it into the finished name, which
    // holds for string literals and for the temporary in addLevels.
    const char* name;
    int pages;
};

struct Table {
    void add(const std::string& group, std::initializer_list<Stem> stems) {
        for (const Stem& stem : stems) {
            // Pages count from 0, and a single page still gets its suffix: "resources" in the
            // group "!!_new2_interface_" becomes "graphics_active_!!_new2_interface_resources_0".
            // A stem with zero pages would add no name.
            for (int page = 0; page < stem.pages; ++page) {
                names.push_back(std::string(kAtlasPrefix) + group + stem.name + "_" + std::to_string(page));
            }
        }
    }

    // Both ends of the range are included. The fixed "0" before the level gives two digits for
    // levels 0 to 9 only; level 10 would come out as "_010". With "quarry", 1, 3, 2 the names run
    // from "graphics_active_animation_quarry_01_0" and "..._01_1" up to "..._03_1", six in all.
    void addLevels(const std::string& building, int first, int last, int pages = 1) {
        for (int level = first; level <= last; ++level) {
            // The string from to_string lives until the end of this full statement, long enough
            // for add to copy its characters. Keeping the Stem in a variable for a later statement
            // would leave its pointer dangling.
            add("animation_" + building + "_0", {{std::to_string(level).c_str(), pages}});
        }
    }

    // Grows in call order, which becomes the order of registration.
    std::vector<std::string> names;
};

// One addLevels call has one page count for its whole range, so a building whose page count
// changes with the level takes several rows.
void addBuildingAnimations(Table& table) {
    table.addLevels("artillery_workshop", 0, 6);
    table.addLevels("ballista", 0, 7);
    table.addLevels("ballista_elite", 0, 8);
    table.addLevels("catapulta", 0, 7);
    table.addLevels("catapulta_elite", 0, 8);
    // Level 1 has one page, levels 2 to 7 have three each, and levels 8 and 9 have one again: 1 +
    // 18 + 2 = 21 names.
    table.addLevels("city_hall", 1, 1);
    table.addLevels("city_hall", 2, 7, 3);
    table.addLevels("city_hall", 8, 9);
    table.addLevels("economic_academy", 0, 6);
    table.addLevels("flame_storm", 0, 8);
    table.addLevels("flame_thrower", 0, 7);
    table.addLevels("goldmine", 1, 7);
    table.addLevels("magic_guard", 0, 5);
    table.addLevels("magic_guard_elite", 0, 1);
    table.addLevels("mortira", 0, 5);
    table.addLevels("mortira_elite", 0, 1);
    table.addLevels("portal", 1, 4);
    // This name carries no level, so it goes through add directly and becomes
    // "graphics_active_animation_pot_gold_0".
    table.add("animation_", {"pot_gold"});
    table.addLevels("quarry", 1, 3, 2);
    // Pages 2 and 3 are listed from level 4 on. Both quarry rows together give 3 x 2 + 4 x 4 = 22
    // names.
    table.addLevels("quarry", 4, 7, 4);
    table.addLevels("sawmill", 1, 3);
    table.addLevels("sawmill", 4, 7, 2);
    table.add("animation_", {"ship"});
    table.addLevels("temple_heroes", 1, 4);
    table.addLevels("tesla", 0, 5);
    table.addLevels("tesla_elite", 0, 1);
    table.addLevels("troll_cave_city", 1, 3);
}

}  // namespace

std::vector<std::string> builtInAtlases() {
    Table table;
    // Seven stems give eight names, as "pictures_windows" has pages 0 and 1.
    table.add("!!_new2_interface_", {"gui_elements",
                                     "gui_icon",
                                     "icon_map_guide",
                                     "icon_market",
                                     "icon_runes",
                                     {"pictures_windows", 2},
                                     "resources"});
    // "gui_elements" also stands in the group above. The group is part of the name, so the two
    // remain separate atlases.
    table.add("!_new_interface_", {"animation_notice_alarm",
                                   "animation_notice_normal",
                                   "animation_zzz",
                                   {"gui_backs", 2},
                                   "gui_buttons",
                                   "gui_elements",
                                   "gui_icons",
                                   "gui_items_backs",
                                   "icons_abyss",
                                   "icons_avatars",
                                   "icons_avatars_bot",
                                   "icons_box",
                                   "icons_buff",
                                   "icons_cannons",
                                   "icons_cave",
                                   "icons_morwick",
                                   "icons_event",
                                   "icons_expedition",
                                   "icons_faq",
                                   "icons_flags",
                                   "icons_generals",
                                   "icons_glory_hall",
                                   {"icons_item_big", 2},
                                   "icons_item_small",
                                   "icons_message",
                                   "icons_mobs",
                                   "icons_quest",
                                   "icons_resources",
                                   "icons_shields",
                                   "icons_smilies",
                                   "icons_spells",
                                   "icons_stats",
                                   "icons_tech",
                                   "icons_units",
                                   "windows_daily_event",
                                   "windows_fight_result",
                                   "windows_other",
                                   "windows_rank",
                                   "windows_rare"});
    // The position of this call puts the building animations after the interface groups and before
    // the town groups, and so decides which atlas wins a picture name they might share.
    addBuildingAnimations(table);
    table.add("animationmoving_", {"girl2", "girl3", "peasant2", "peasant", "sage", "warder"});
    table.add("", {"gui_background"});
    table.add("icons_", {"animated_swords_animation", "emblem", "gradusnik", "ico", "pict", "rank", "rank_big",
                         "rank_new", "shield", "shop"});
    // "location_cut" is listed with pages 0 to 2, the two bare stems with page 0 alone.
    table.add("", {{"location_cut", 3}, "map_camps", "map_morwicks_morwick"});
    table.add("map_dailyobjects_", {"amazon_camp",
                                    "ancient_oak_map",
                                    "bread_house_map",
                                    "cat_camp",
                                    "clown_camp",
                                    "dark_altar_map",
                                    "dark_barbarians_map",
                                    "dark_camp_map",
                                    "dark_magic_map",
                                    "dark_order_map",
                                    "elem_camp_map",
                                    "golems_event_ruined_village_map",
                                    "helloween_den_map",
                                    "igloo_map",
                                    "leprecon_labirint",
                                    "lion_cave_map",
                                    "ruined_villige_map",
                                    "secret_cave",
                                    "secret_mine",
                                    "secret_temple",
                                    "snake_swamp_map",
                                    "soul_generator_g_map",
                                    "soul_generator_s_map",
                                    "storehouse_map",
                                    "tree_map",
                                    "troll_cave_map",
                                    "vampires_den_map",
                                    "village_fire_map",
                                    "villige_map",
                                    "winter_altar"});
    table.add("map_expedition_expedition_",
              {"airship", "battleground", "camp", "flower", "magic_tower", "nest", "rainbow", "stroller"});
    table.add("map_locations_", {"clouds", "common", "desert", "swamp"});
    table.add("", {"map_meteorite", "recovered", "splash"});
    table.add("temp_", {"amazons_event", "druids_may", "fire_event", "golems_event", "halloween18_event", "invasion",
                        "new_year", "new_year_2018"});
    table.add("town_alternative_",
              {"city_hall_alt", "glory_hall_alt", "portal_alt", "temple_heroes_alt", "troll_cave_city_alt"});
    table.add(
        "town_city_decoration_dec_",
        {"abyss_torch",    "airship",      "axe_in_stone", "bench_left",     "bench_right", "boar",       "cannon",
         "cristal",        "elder_tree",   "elem_curse",   "elem_force",     "elka",        "elka_clone", "fence2_left",
         "fence2_right",   "fence_left",   "fence_right",  "fir_tree",       "fist",        "flag_valor", "gift_bag",
         "gift_bag_clone", "heart",        "helmet",       "hire_speed",     "horse",       "horse_dark", "horse_green",
         "knight",         "light",        "lizard",       "money_tree",     "obelisk",     "pot_gold",   "pumpkin",
         "road",           "ruda",         "scarecrow",    "showman_clone",  "shrub",       "skull",      "snowman",
         "spruce",         "spruce_blue",  "star",         "sword_in_stone", "throne",      "totem",      "tower_camp",
         "unic_totem",     "wisdom_source"});
    table.add("town_city_decoration_", {"oak_tree", "pine_tree"});
    // The group "town_city_" comes up again further down. Joining the two rows would move one of
    // them past the functional and garbage groups in the registration order.
    table.add("town_city_", {"defense_fortification"});
    table.add("town_city_functional_",
              {"adobe",         "altar",           "arsenal",         "barbarians",     "barrack",
               "black_barrack", "builder_house",   "building_site",   "cave_city",      "clan_hall",
               "dwarf_house",   "elem_academy",    "generator",       "glory_hall",     "gold_storage",
               "house",         "magic_tower",     "market",          "miners_guild",   "order_headquarter",
               "ore_ankar",     "ore_storage",     "scout_house",     "shadow_tower",   "tavern",
               "temple_heroes", "troll_cave_city", "war_academy",     "war_university", "warehouse",
               "wood_ankar",    "wood_storage",    "woodcutter_house"});
    table.add("town_city_garbage_", {"bridge2", "bridge", "bush2", "bush3", "bush", "lake", "little_rock", "rock",
                                     "stump2", "stump3", "stump", "tree1", "well"});
    table.add("town_city_", {"scaffolding"});
    table.add("town_defence_", {"camp"});
    table.add("town_defence_wall_", {"defence_tower", "shadow_wall", "town_gate", "wall_frag"});
    // "units" covers pages 0 to 4. "units_mult" is a stem of its own and gets its own page 0.
    table.add("", {{"units", 5}, "units_mult"});
    // These stems spell out their level, so they go through add and not addLevels: "ballista_08"
    // becomes "graphics_active_animation_ballista_08_0". Being registered last, they take over any
    // picture name that an earlier atlas also lists.
    table.add("animation_", {"artillery_workshop_07", "ballista_08", "ballista_elite_09", "catapulta_08",
                             "catapulta_elite_09", "city_hall_09", "economic_academy_07", "flame_storm_09",
                             "flame_thrower_08", "abyss_of_madness_01", "temple_heroes_05"});
    // A member of a local object is not moved implicitly on return, so without std::move the whole
    // vector would be copied.
    return std::move(table.names);
}
