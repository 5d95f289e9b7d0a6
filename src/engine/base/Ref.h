#pragma once

#include <concepts>
#include <memory>
#include <utility>

#include "engine/base/Object.h"

namespace engine {

/// Shared ownership of a counted object. It converts to and from the plain pointer.
///
/// `T` may be merely forward-declared where the `Ref` is declared, copied or destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : Ref(object, object) {}
    Ref(const Ref& other) : Ref(other.object_, other.counted_) {}
    Ref(Ref&& other) noexcept { swap(other); }
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    ~Ref() {
        if (counted_) {
            counted_->release();
        }
    }

    /// Holds the new object before it lets go of the old one, which may be the new one's only owner.
    Ref& operator=(Ref other) noexcept {
        swap(other);
        return *this;
    }

    void reset() { *this = nullptr; }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    operator T*() const { return object_; }

private:
    Ref(T* object, const Object* counted) : object_(object), counted_(counted) {
        if (counted_) {
            counted_->retain();
        }
    }

    void swap(Ref& other) noexcept {
        std::swap(object_, other.object_);
        std::swap(counted_, other.counted_);
    }

    T* object_ = nullptr;
    const Object* counted_ = nullptr;
};

/// Makes an object that only the returned `Ref` holds.
template <class T, class... Args>
Ref<T> makeRef(Args&&... args) {
    Ref<T> object(new T(std::forward<Args>(args)...));
    object->release();
    return object;
}

/// A pointer to a counted object that reads null once the object is dying.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* object) : object_(object) {
        if (object) {
            lifetime_ = static_cast<const Object*>(object)->lifetime();
        }
    }
    template <class U>
    requires std::convertible_to<U*, T*> Weak(const Ref<U>& object) : Weak(object.get()) {}

    void reset() { *this = nullptr; }

    T* get() const { return lifetime_.expired() ? nullptr : object_; }
    Ref<T> lock() const { return get(); }
    T* operator->() const { return get(); }
    operator T*() const { return get(); }

private:
    T* object_ = nullptr;
    std::weak_ptr<const void> lifetime_;
};

}  // namespace engine

namespace vestra {

/// The game's name for holding an engine object from outside the scene graph.
template <class T>
using shared_ptr = engine::Ref<T>;

}  // namespace vestra
