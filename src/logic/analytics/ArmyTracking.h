#pragma once

#include <cstdint>

#include "army.pb.h"
#include "general.pb.h"

// The analytics events of confirmed changes to armies and generals.

void trackArmyDefence(const pb::army::Army& army, int64_t hours);
void trackArmyAttack(const pb::army::Army& army, int64_t hours);
/// Reports ended recoveries and changed perks. Call it before the `GeneralModel` takes the list.
void checkGeneralsChange(const google::protobuf::RepeatedPtrField<pb::general::GeneralEntity>& generals);
