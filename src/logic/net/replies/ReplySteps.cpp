/*
 * Holds the reply steps that need no template, so that their command and process headers stay out
 * of ReplySteps.h.
 */
#include "logic/net/replies/ReplySteps.h"

#include "logic/command/MapCommands.h"
#include "logic/core/Numbers.h"
#include "logic/model/ProcessCenter.h"

namespace replies {

void showSpeedUp(const pb::process::Process& process) {
    constexpr int64_t kShownMs = 1000;
    // The end lies 1000 ms from now, and the sum saturates instead of overflowing.
    client().getProcessCenter()->addCustomProcess(process.buildingid(), 0, process,
                                                  saturatedSum(ProcessCenter::now(), kShownMs), proto::SpeedUp);
}

void tellRefund(const UpsightResourceDelta* refund) {
    // A null refund becomes an empty map, so nothing is told.
    for (const auto& [resource, count] : refund ? refund->deltas : std::map<cm::Resource, int64_t>{}) {
        if (count > 0) {
            popups().showPopupResourceGot(resource, count);
        }
    }
}

void requestNextTarget() {
    gameCommand::Thief3Next::create()->execute(false);
}

}  // namespace replies
