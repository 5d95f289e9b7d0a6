#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game.pb.h"

enum class TutorialEventType : int32_t {
    STATE_CHANGED = 0,  ///< With the name of the city state entered.
    WINDOW_SHOWN = 1,   ///< These two with the window's name.
    WINDOW_HIDDEN = 2,
    ARMY_RELEASED = 3,
    BUILDING_MENU_SHOWN = 4,
    BUILDING_UPGRADE_STARTED = 5,
    BUILDING_UPGRADE_FINISHED = 6,
    BARRACKS_CELL_RECRUIT_READY = 8,
    BARRACKS_CELL_RECRUITING = 9,
    SERVER_MESSAGE = 10,  ///< With the message's id.
    DEFENCE_UNIT_PLACED = 11,
};

/// The names under which windows announce that they are shown or hidden.
namespace tutorialWindow {
inline constexpr char kBuildingUpgrade[] = "Building_Upgrade";
inline constexpr char kSpeedup[] = "speedup_view";
inline constexpr char kArmyDefence[] = "army_defence_view";
inline constexpr char kQuestInfo[] = "QuestInfo";
inline constexpr char kBarracks[] = "barracs_view";
inline constexpr char kKnowledge[] = "knowledge_view";
}  // namespace tutorialWindow

/// Something that a tutorial step may wait for: `TutorialEvent::create(type)->setWindowName(name)`.
/// What a kind does not use keeps its default, in the posted event and in the expected one alike.
class TutorialEvent : public std::enable_shared_from_this<TutorialEvent> {
public:
    static std::shared_ptr<TutorialEvent> create(TutorialEventType type);

    /// The setters need the event to be owned by a shared pointer.
    explicit TutorialEvent(TutorialEventType type) : type_(type) {}

    std::shared_ptr<TutorialEvent> setCityState(std::string name);
    std::shared_ptr<TutorialEvent> setWindowName(std::string name);
    std::shared_ptr<TutorialEvent> setMessageId(proto::MessageIds id);

    bool equal(const TutorialEvent& other) const;

private:
    TutorialEventType type_;
    std::string cityState_;
    std::string windowName_;
    proto::MessageIds messageId_ = proto::Echo;
};
