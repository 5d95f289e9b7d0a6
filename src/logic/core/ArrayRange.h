#pragma once

#include <vector>

#include "engine/base/Ref.h"

namespace vestra {

template <class T>
using ArrayRange = std::vector<T*>;

/// The elements that are a `T`, in order, up to the first null one. The array may change during a loop over them.
template <class T, class Element>
ArrayRange<T> range(const std::vector<engine::Ref<Element>>& array) {
    ArrayRange<T> found;
    for (const engine::Ref<Element>& element : array) {
        if (!element) {
            break;
        }
        if (T* match = dynamic_cast<T*>(element.get())) {
            found.push_back(match);
        }
    }
    return found;
}

}  // namespace vestra
