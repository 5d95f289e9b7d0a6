/*
 * Copies the ids and the fight time of an attack warning out of the server's message, and traces
 * the full message to the log.
 */
#include "logic/model/army/AttackNotification.h"

#include "army_command.pb.h"

#include "engine/base/Log.h"

namespace mclient {

AttackNotification::AttackNotification(const proto::NotifyBeforeAttack_ntfc_task& task)
    : userId(task.userid()),
      cityId(task.cityid()),
      extId(task.extid()),
      fightId(task.fightid()),
      fightTime(task.fighttime()) {
    engine::trace("[AttackNotification] new Task %s", task.DebugString().c_str());
}

}  // namespace mclient
