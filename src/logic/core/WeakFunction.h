#pragma once

#include <functional>
#include <memory>

/// A callback that does not keep its owner alive, and does nothing once the owner is gone.
class WeakFunction {
public:
    WeakFunction(std::weak_ptr<void> owner, std::function<void()> function)
        : owner_(std::move(owner)), function_(std::move(function)) {}

    /// The form that buttons take: `WeakFunction::create(shared_from_this(), &Manager::confirm)`.
    template <class Owner, class Base>
    static std::shared_ptr<WeakFunction> create(const std::shared_ptr<Owner>& owner, void (Base::*method)()) {
        return std::make_shared<WeakFunction>(owner, [target = owner.get(), method] { (target->*method)(); });
    }

    void operator()() const {
        // The call may close the window that holds this callback, so it runs on a copy.
        if (const auto owner = owner_.lock(); owner && function_) {
            std::function{function_}();
        }
    }

private:
    std::weak_ptr<void> owner_;
    std::function<void()> function_;
};
