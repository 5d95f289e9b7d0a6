#pragma once

#include <list>
#include <map>

#include "engine/base/Delegate.h"

/// The callbacks that wait for the server's answers, by what they asked for.
template <class Key, class... Answer>
class WaitingList {
public:
    using Callback = engine::Delegate<Answer...>;

    /// True for the first to wait for `key`, who has to send the request.
    bool add(const Key& key, Callback callback) {
        const bool first = !waiting_.contains(key);
        waiting_.emplace(key, std::move(callback));
        return first;
    }

    /// Calls and drops those who wait now, oldest first. They may ask again or withdraw others meanwhile.
    void answer(const Key& key, const Answer&... answer) {
        for (auto [entry, end] = waiting_.equal_range(key); entry != end; entry = waiting_.erase(entry)) {
            due_.push_back(std::move(entry->second));
        }
        while (!due_.empty()) {
            const Callback callback = std::move(due_.front());
            due_.pop_front();
            callback(answer...);
        }
    }

    template <class Target>
    void remove(const Target* target) {
        std::erase_if(waiting_, [&](const auto& entry) { return entry.second.belongsTo(target); });
        std::erase_if(due_, [&](const Callback& callback) { return callback.belongsTo(target); });
    }

private:
    std::multimap<Key, Callback> waiting_;
    std::list<Callback> due_;
};
