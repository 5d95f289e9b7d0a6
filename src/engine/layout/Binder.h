#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Invocation.h"
#include "engine/scene/Node.h"

namespace engine {

class Binder;

/// A view that has members and selectors in a layout.
class LayoutOwner {
public:
    virtual ~LayoutOwner() = default;

    /// Declares the names that the view answers to, one line each. An override calls its base's, if that has any.
    virtual void bind(Binder&) {}
    /// Comes once the whole file is built and bound, children before parents, and before the view has a scene.
    virtual void onLayoutLoaded() {}
};

/// The members and selectors of one owner, by the names that a layout gives them.
class Binder {
public:
    explicit Binder(LayoutOwner* owner);

    /// `slot` is a `Ref`, a `Weak` or a plain pointer. A layout that lacks the member is reported.
    template <class Slot>
    void member(std::string_view name, Slot& slot) {
        add(name, assigner(slot), true);
    }
    /// A member that only some of the view's layouts have.
    template <class Slot>
    void optionalMember(std::string_view name, Slot& slot) {
        add(name, assigner(slot), false);
    }

    /// `method` is the owner's, and takes the sender and the event, or fewer.
    template <class View, class Signature>
    void selector(std::string_view name, Signature View::*method) {
        selector(name, EventHandler(dynamic_cast<View*>(owner_), method));
    }
    void selector(std::string_view name, EventHandler handler);

    /// Leaves the names that are not declared yet to another owner.
    void forward(LayoutOwner& other);

    /// False when a member of that name is of another kind. A name that is no member only labels its node.
    bool assign(std::string_view name, Node& node);
    EventHandler handler(std::string_view selector) const;
    std::vector<std::string> missingMembers() const;

private:
    using Assigner = std::function<bool(Node&)>;

    struct Member {
        Assigner assign;
        bool missing;
    };

    template <class Slot>
    static Assigner assigner(Slot& slot) {
        return [&slot](Node& node) {
            auto* typed = dynamic_cast<std::remove_reference_t<decltype(*slot)>*>(&node);
            slot = typed;
            return typed != nullptr;
        };
    }

    void add(std::string_view name, Assigner assign, bool required);

    LayoutOwner* owner_;
    std::map<std::string, Member, std::less<>> members_;
    std::map<std::string, EventHandler, std::less<>> selectors_;
};

}  // namespace engine
