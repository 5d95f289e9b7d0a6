#include <algorithm>
#include <sstream>
#include <string>

#include "journeys/wandering/Check.h"

namespace wandering {
namespace {

/// Lines that the game writes at the warning or error level as news of what the player does rather than as faults:
/// its version at the start, the tournament's state, lessons, building, the army help of a clan, rows touched, and a
/// tap on a value line that has no screen of its own, and an army's row drawn in the one millisecond, two seconds
/// before its fight, in which the army is held neither on its way nor at the fight.
constexpr const char* kNewsLines[] = {
    "WARNING | Build version",
    "WARNING | Update tournament state",
    "WARNING | Run tutorial (id",
    "WARNING | Complete tutorial (id",
    "WARNING | Prepare object for build",
    "WARNING | Confirm build object",
    "WARNING | Building count = ",
    "WARNING | ChatViewHelp::setData",
    "WARNING | ChatViewHelp::onButtonPress",
    "WARNING | ChatView::onGuildSendArmyHelp",
    "WARNING | [MapViewInterfaceAction] actionToInventory",
    "WARNING | MagicTowerTable::tableCellTouched",
    "WARNING | NotificationsRandomTable::tableCell",
    "WARNING | NotificationCellView::reinitWithNotification",
    "WARNING | UnitInfoView::onButtonInvisiblePress",
    "WARNING | [CG] KnoweledgeView released",
    "WARNING | [ARMY DELETE]",
    "WARNING | addAttackedObjectId",
    "WARNING | Divider:",
    " atlases, need to load ",
    "ERROR | [ValueLineCreator] press for this object type not implemented",
    "ERROR | Attempt to render undefined state",
};

bool isFaultLine(const std::string& line) {
    if (std::ranges::any_of(kNewsLines, [&](const char* news) { return line.find(news) != std::string::npos; })) {
        return false;
    }
    for (const char* mark : {"Assertion failed", "ERROR |", "FATAL |", "WARNING |", "Undefined"}) {
        if (line.find(mark) != std::string::npos) {
            return true;
        }
    }
    return false;
}

/// The log holds no fault: no line at the warning or error level but those that tell news.
class LogCheck : public Check {
public:
    using Check::Check;

    void start(const Holdings& /*beforeLogin*/, const Holdings& /*now*/) override { check(); }

    void after(const StepTaken& /*taken*/) override { check(); }

private:
    void check() {
        const std::string text = player_.console();
        std::istringstream lines(text.substr(std::min(read_, text.size())));
        read_ = text.size();
        for (std::string line; std::getline(lines, line);) {
            if (isFaultLine(line)) {
                player_.fault("the log says: " + line);
            }
        }
    }
    size_t read_ = 0;
};

const bool registered = registerCheck<LogCheck>(100);

}  // namespace
}  // namespace wandering
