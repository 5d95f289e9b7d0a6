#include "engine/base/Object.h"

#include <atomic>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
namespace {

std::atomic<uint32_t> nextId{1};
std::atomic<size_t> liveObjects{0};

// The entries are weak because an object used by value may go out of scope before the frame ends.
std::vector<Weak<const Object>>& pool() {
    static auto* entries = new std::vector<Weak<const Object>>;
    return *entries;
}

}  // namespace

Object::Object() : id_(nextId++) {
    ++liveObjects;
}

Object::~Object() {
    --liveObjects;
}

void Object::release() const {
    if (--references_ != 0) {
        return;
    }
    // A destructor may take and drop references to its own object; that must not delete it again.
    references_ = kDying;
    lifetime_.reset();
    delete this;
}

void Object::autorelease() const {
    pool().emplace_back(this);
}

void Object::keepUntilFrameEnd() const {
    retain();
    autorelease();
}

std::weak_ptr<const void> Object::lifetime() const {
    if (!lifetime_ && references_ < kDying) {
        lifetime_ = std::make_shared<char>();
    }
    return lifetime_;
}

size_t Object::liveCount() {
    return liveObjects;
}

void drainAutoreleasePool() {
    while (!pool().empty()) {
        for (const Weak<const Object>& entry : std::exchange(pool(), {})) {
            if (entry) {
                entry->release();
            }
        }
    }
}

}  // namespace engine
