#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/Node.h"

namespace engine {

namespace nodeAsDetail {

/// A node's class and where the node stands in an object of that class: all that a cast of it depends on.
struct Place {
    const std::type_info* type;
    /// Of the node in the whole object.
    std::ptrdiff_t offset;
    bool operator==(const Place&) const = default;
};

struct PlaceHash {
    size_t operator()(const Place& place) const {
        return std::hash<const void*>()(place.type) ^ (static_cast<size_t>(place.offset) * 0x9E3779B97F4A7C15u);
    }
};

inline Place placeOf(const Node* node) {
    const auto* bytes = reinterpret_cast<const char*>(node);
    return {&typeid(*node), bytes - static_cast<const char*>(dynamic_cast<const void*>(node))};
}

}  // namespace nodeAsDetail

/// `dynamic_cast<const T*>(node)`, for the walks of the scene that ask it of every node in every frame. What the cast
/// gives depends only on the node's class and on where the node stands in an object of that class, so it is worked out
/// once for each and remembered. Like the scene, for the main thread.
template <class T>
const T* nodeAs(const Node* node) {
    if (!node) {
        return nullptr;
    }
    /// Where the T stands from the node, or nothing for a class that is no T.
    static constexpr std::ptrdiff_t kNoT = PTRDIFF_MIN;
    static std::unordered_map<nodeAsDetail::Place, std::ptrdiff_t, nodeAsDetail::PlaceHash> known;

    const auto* bytes = reinterpret_cast<const char*>(node);
    const nodeAsDetail::Place place = nodeAsDetail::placeOf(node);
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

/// Which of `Ts` the node is, bit i for the i-th, as `nodeAs` of each would tell, in one look-up: for a walk that asks
/// each node several of them. Nothing for no node.
template <class... Ts>
unsigned nodeKinds(const Node* node) {
    static_assert(sizeof...(Ts) <= 32, "one bit a class");
    if (!node) {
        return 0;
    }
    static std::unordered_map<nodeAsDetail::Place, unsigned, nodeAsDetail::PlaceHash> known;

    const nodeAsDetail::Place place = nodeAsDetail::placeOf(node);
    auto found = known.find(place);
    if (found == known.end()) {
        unsigned kinds = 0;
        unsigned bit = 1;
        ((kinds |= dynamic_cast<const Ts*>(node) ? bit : 0, bit <<= 1), ...);
        found = known.emplace(place, kinds).first;
    }
    return found->second;
}

}  // namespace engine
