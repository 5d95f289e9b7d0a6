#pragma once

#include <functional>
#include <memory>

#include "logic/core/StableList.h"

/// Base of a manager, model or service that has observers. An observer owned by a shared pointer registers weakly and
/// drops out when it expires; any other registers by plain pointer and removes itself before it is destroyed.
template <class Observer>
class ObservableSubject {
public:
    void addObserver(std::weak_ptr<Observer> observer) {
        const auto added = observer.lock();
        if (added && !weakObservers_.any([&](const auto& entry) { return entry.lock() == added; })) {
            weakObservers_.append(std::move(observer));
        }
    }

    void addObserver(Observer* observer) {
        if (observer && !plainObservers_.any([observer](const Observer* entry) { return entry == observer; })) {
            plainObservers_.append(observer);
        }
    }

    void removeObserver(const Observer* observer) {
        plainObservers_.removeIf([observer](const Observer* entry) { return entry == observer; });
    }

    /// Calls the weak observers, then the plain ones, each newest first: `notifyObservers(&Observer::onChange, value)`
    /// or `notifyObservers([&](Observer& observer) { ... })`. One added meanwhile waits for the next notification; one
    /// removed or expired meanwhile is not called.
    template <class Operation, class... Args>
    void notifyObservers(Operation&& operation, Args&&... args) {
        weakObservers_.removeIf([](const auto& entry) { return entry.expired(); });
        const auto weak = weakObservers_.walk();
        const auto plain = plainObservers_.walk();
        weak.newestFirst([&](const std::weak_ptr<Observer>& entry) {
            if (const auto observer = entry.lock()) {
                std::invoke(operation, *observer, args...);
            }
        });
        plain.newestFirst([&](Observer* observer) { std::invoke(operation, *observer, args...); });
    }

private:
    StableList<std::weak_ptr<Observer>> weakObservers_;
    StableList<Observer*> plainObservers_;
};
