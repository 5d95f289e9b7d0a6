#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/Node.h"

namespace engine {

/// `dynamic_cast<const T*>(node)`, for the walks of the scene that ask it of every node in every frame. What the cast
/// gives depends only on the node's class and on where the node stands in an object of that class, so it is worked out
/// once for each and remembered. Like the scene, for the main thread.
template <class T>
const T* nodeAs(const Node* node) {
    if (!node) {
        return nullptr;
    }
    struct Place {
        const std::type_info* type;
        /// Of the node in the whole object.
        std::ptrdiff_t offset;
        bool operator==(const Place&) const = default;
    };
    struct Hash {
        size_t operator()(const Place& place) const {
            return std::hash<const void*>()(place.type) ^ (static_cast<size_t>(place.offset) * 0x9E3779B97F4A7C15u);
        }
    };
    /// Where the T stands from the node, or nothing for a class that is no T.
    static constexpr std::ptrdiff_t kNoT = PTRDIFF_MIN;
    static std::unordered_map<Place, std::ptrdiff_t, Hash> known;

    const auto* bytes = reinterpret_cast<const char*>(node);
    const Place place{&typeid(*node), bytes - static_cast<const char*>(dynamic_cast<const void*>(node))};
    auto found = known.find(place);
    if (found == known.end()) {
        const T* cast = dynamic_cast<const T*>(node);
        found = known.emplace(place, cast ? reinterpret_cast<const char*>(cast) - bytes : kNoT).first;
    }
    return found->second == kNoT ? nullptr : reinterpret_cast<const T*>(bytes + found->second);
}

template <class T>
T* nodeAs(Node* node) {
    return const_cast<T*>(nodeAs<T>(static_cast<const Node*>(node)));
}

}  // namespace engine
