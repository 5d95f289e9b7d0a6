#pragma once

#include <cstdint>

/// The nodes that the tutorial can ask the screens for.
enum class TutorialGetNodeName : int32_t {
    NONE = 0,
    HUD_BUILDING_BUTTON = 1,
    HUD_QUEST_BUTTON = 2,
    HUD_ARMY_BUTTON = 3,
    HUD_DEFENCE_BUTTON = 4,
    BUILDING_UPGRADE_BUTTON = 5,
    SPEEDUP_BUTTON = 6,
    CONTEXT_MENU_UPGRADE_BUTTON = 7,
    CONTEXT_MENU_RECRUIT_BUTTON = 8,
    CONTEXT_MENU_SPEEDUP_BUTTON = 9,
    CONTEXT_MENU_RESEARCH_BUTTON = 10,
    QUEST_CELL = 11,  ///< By quest id.
    QUEST_ABOUT_BUTTON = 12,
    QUEST_CONFIRM_BUTTON = 13,
    SHOP_ITEM_BUY_BUTTON = 14,  ///< By shop item id.
    ARMY_RELEASE_BUTTON = 15,
    BUILD_CONFIRM_BUTTON = 16,
    BUILDING_VIEW = 17,              ///< By building type, on the building signal.
    SPEEDUP_ITEM_USE_BUTTON = 18,    ///< By item type.
    BARRACKS_CELL_HIRE_BUTTON = 19,  ///< These three by unit type.
    BARRACKS_CELL_RECRUIT_BUTTON = 20,
    BARRACKS_CELL_SPEEDUP_BUTTON = 21,
    BARRACKS_CLOSE_BUTTON = 22,
    ARMY_TABLE_UNIT_CELL = 23,  ///< By unit type.
    DEFENCE_ACTION_BUTTON = 24,
    KNOWLEDGE_LEARN_BUTTON = 25,  ///< These two by knowledge id.
    KNOWLEDGE_SPEEDUP_BUTTON = 26,
    KNOWLEDGE_CLOSE_BUTTON = 27,
};

/// Which node is wanted. The id picks one of several like objects, and is ignored by the other names.
struct TutorialNodeFilter {
    TutorialNodeFilter() = default;
    TutorialNodeFilter(TutorialGetNodeName name, int64_t id = 0) : name(name), id(id) {}

    TutorialGetNodeName name = TutorialGetNodeName::NONE;
    int64_t id = 0;
};
