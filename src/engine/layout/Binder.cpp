/*
 * Gathers the names that an owner declares in `bind` into two maps, through which the layout
 * reader then assigns nodes, finds handlers and lists the members still missing.
 */
#include "engine/layout/Binder.h"

#include <utility>

namespace engine {

Binder::Binder(LayoutOwner* owner) : owner_(owner) {
    if (owner) {
        owner->bind(*this);
    }
}

void Binder::add(std::string_view name, Assigner assign, bool required) {
    members_.emplace(name, Member{std::move(assign), required});
}

void Binder::selector(std::string_view name, EventHandler handler) {
    selectors_.emplace(name, std::move(handler));
}

void Binder::forward(LayoutOwner& other) {
    // The `selector` template casts `owner_` to the method's class, so `other` has to stand there
    // while it declares its names. `emplace` leaves names that are already present untouched.
    LayoutOwner* const own = std::exchange(owner_, &other);
    other.bind(*this);
    owner_ = own;
}

bool Binder::assign(std::string_view name, Node& node) {
    const auto member = members_.find(name);
    if (member == members_.end()) {
        return true;
    }
    // Cleared even when the node turns out to be of another kind, so that one fault is not
    // reported twice.
    member->second.missing = false;
    return member->second.assign(node);
}

EventHandler Binder::handler(std::string_view selector) const {
    const auto found = selectors_.find(selector);
    return found == selectors_.end() ? nullptr : found->second;
}

std::vector<std::string> Binder::missingMembers() const {
    std::vector<std::string> names;
    for (const auto& [name, member] : members_) {
        if (member.missing) {
            names.push_back(name);
        }
    }
    return names;
}

}  // namespace engine
