#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Delegate.h"

namespace engine {

/// A set of delegates, called in the order of their connection.
///
/// An emission reaches those that were connected when it began and still are at their turn. Destroying the signal
/// disconnects them all, and is safe during an emission. Connections are not copied with their signal.
template <class... Args>
class Signal {
public:
    using Slot = Delegate<Args...>;

    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }

    /// Connecting twice keeps one.
    void connect(Slot slot) {
        std::erase_if(slots_, [](const auto& connected) { return !*connected; });
        if (slot && !isConnected(slot)) {
            slots_.push_back(std::make_shared<Slot>(std::move(slot)));
        }
    }

    template <class T, class Function>
    void connect(T* object, Function function) {
        connect(Slot(object, std::move(function)));
    }

    void disconnect(const Slot& slot) {
        std::erase_if(slots_, [&](const auto& connected) { return *connected == slot; });
    }

    template <class T, class Method>
    void disconnect(T* object, Method method) {
        disconnect(Slot(object, method));
    }

    /// Disconnects every delegate of `object`.
    template <class T>
    void disconnectAll(const T* object) {
        std::erase_if(slots_, [&](const auto& connected) { return connected->belongsTo(object); });
    }

    void clear() { slots_.clear(); }

    bool isConnected(const Slot& slot) const {
        return std::any_of(slots_.begin(), slots_.end(), [&](const auto& other) { return *other && *other == slot; });
    }

    bool empty() const {
        return std::none_of(slots_.begin(), slots_.end(), [](const auto& slot) { return static_cast<bool>(*slot); });
    }

    void emit(Args... args) const {
        const std::vector<std::weak_ptr<const Slot>> snapshot(slots_.begin(), slots_.end());
        for (const auto& entry : snapshot) {
            // The entry is not held during the call, or a nested emission would take it for still connected.
            const Slot slot = entry.expired() ? Slot() : *entry.lock();
            slot(args...);
        }
    }

    void operator()(Args... args) const { emit(args...); }

private:
    std::vector<std::shared_ptr<const Slot>> slots_;
};

}  // namespace engine
