/*
 * Tells the delegates of a new available count and of the model's end. Each round walks a copy of
 * the list and checks the live list before each call, so a delegate removed by an earlier one is
 * skipped.
 */
#include "logic/model/army/ArmyCellInfo.h"

#include <algorithm>

ArmyCellInfo::~ArmyCellInfo() {
    onDelete();
}

void ArmyCellInfo::onCountAvailableChange(long count) {
    // Stored before the round, so delegates that ask the model get the new count.
    countAvailable_ = count;
    // A delegate may leave the list while it hears the change.
    const std::vector<ArmyCellInfoDelegate*> delegates = delegates_;
    for (ArmyCellInfoDelegate* delegate : delegates) {
        if (std::find(delegates_.begin(), delegates_.end(), delegate) != delegates_.end()) {
            delegate->onCountAvailableChange(count);
        }
    }
}

void ArmyCellInfo::addDelegate(ArmyCellInfoDelegate* delegate) {
    // Null and repeated delegates are ignored, so nobody is told twice in one round.
    if (delegate && std::find(delegates_.begin(), delegates_.end(), delegate) == delegates_.end()) {
        delegates_.push_back(delegate);
    }
}

void ArmyCellInfo::delDelegate(ArmyCellInfoDelegate* delegate) {
    if (auto found = std::find(delegates_.begin(), delegates_.end(), delegate); found != delegates_.end()) {
        delegates_.erase(found);
    }
}

void ArmyCellInfo::onDelete() {
    const std::vector<ArmyCellInfoDelegate*> delegates = delegates_;
    for (ArmyCellInfoDelegate* delegate : delegates) {
        if (std::find(delegates_.begin(), delegates_.end(), delegate) != delegates_.end()) {
            delegate->onDelete(this);
        }
    }
}
