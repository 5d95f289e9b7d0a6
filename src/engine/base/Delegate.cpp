#include "engine/base/Delegate.h"

namespace engine::detail {

DelegateOwner::Hold::Hold(const DelegateOwner& owner) : owner_(owner) {
    if (owner_.counted_) {
        owner_.counted_->retain();
    } else {
        shared_ = owner_.lifetime_.lock();
    }
}

DelegateOwner::Hold::~Hold() {
    // An object used by value can be destroyed in spite of the reference.
    if (owner_.counted_ && owner_.alive()) {
        owner_.counted_->release();
    }
}

}  // namespace engine::detail
