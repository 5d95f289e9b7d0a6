#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

/// Base of everything that is reference-counted. Counts are for the main thread only.
///
/// An object starts with one reference, which belongs to whoever made it: `create` hands it to the frame's pool,
/// `makeRef` to a `Ref`, and an object used by value keeps it until it goes out of scope.
class Object {
public:
    Object();
    /// A copy has a count and an id of its own.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    /// Unique in the process, and never 0.
    uint32_t id() const { return id_; }
    uint32_t referenceCount() const { return references_; }

    void retain() const { ++references_; }
    void release() const;
    /// Gives one reference to the frame's pool.
    void autorelease() const;
    /// Makes sure that the object outlives the current frame, whoever drops it meanwhile.
    void keepUntilFrameEnd() const;

    /// Expires as soon as the object's destruction begins.
    std::weak_ptr<const void> lifetime() const;

    /// How many objects exist.
    static size_t liveCount();

private:
    static constexpr uint32_t kDying = 1u << 30;

    mutable uint32_t references_ = 1;
    uint32_t id_;
    mutable std::shared_ptr<const void> lifetime_;
};

/// Drops the references held by the frame's pool, also those added meanwhile. The director calls it once a frame.
void drainAutoreleasePool();

/// Makes an object that dies at the end of the frame unless something holds it by then.
template <class T, class... Args>
T* create(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    object->autorelease();
    return object;
}

/// A plain value as a counted object, such as a node's user object.
template <class T>
class Boxed : public Object {
public:
    explicit Boxed(T value) : value_(std::move(value)) {}

    const T& value() const { return value_; }

private:
    T value_;
};

template <class T>
Boxed<T>* box(T value) {
    return create<Boxed<T>>(std::move(value));
}

/// The value in `object`, or `fallback` when it is null or no box of that type.
template <class T>
T unbox(const Object* object, T fallback = {}) {
    const auto* boxed = dynamic_cast<const Boxed<T>*>(object);
    return boxed ? boxed->value() : fallback;
}

}  // namespace engine
