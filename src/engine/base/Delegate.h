#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/base/Object.h"

namespace engine {
namespace detail {

template <class Method>
struct MethodTraits;

template <class Result, class C, class... P>
struct MethodTraits<Result (C::*)(P...)> {
    using Class = C;
    using Parameters = std::tuple<P...>;
};

template <class Result, class C, class... P>
struct MethodTraits<Result (C::*)(P...) const> : MethodTraits<Result (C::*)(P...)> {};

/// Lets a handler name its sender's real class, and take an event value as an enum.
template <class Parameter, class Argument>
decltype(auto) adaptArgument(Argument& argument) {
    if constexpr (std::is_convertible_v<Argument&, Parameter>) {
        return (argument);
    } else if constexpr (std::is_pointer_v<Parameter>) {
        return dynamic_cast<Parameter>(argument);
    } else {
        return static_cast<Parameter>(argument);
    }
}

/// The object that a delegate belongs to, and whether it still exists.
class DelegateOwner {
public:
    DelegateOwner() = default;

    template <class T>
    explicit DelegateOwner(T* owner) : address_(addressOf(owner)), counted_(asCounted(owner)) {
        if (counted_) {
            lifetime_ = counted_->lifetime();
            tracked_ = true;
        } else if constexpr (requires { owner->weak_from_this(); }) {
            lifetime_ = owner->weak_from_this();
            tracked_ = !lifetime_.expired();
        }
    }

    template <class T>
    static const void* addressOf(const T* owner) {
        const Object* counted = asCounted(owner);
        return counted ? static_cast<const void*>(counted) : owner;
    }

    const void* address() const { return address_; }
    bool alive() const { return !tracked_ || !lifetime_.expired(); }

    /// Keeps a living owner from being destroyed by the call that it is in.
    class Hold {
    public:
        explicit Hold(const DelegateOwner& owner);
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();

    private:
        const DelegateOwner& owner_;
        std::shared_ptr<const void> shared_;
    };

private:
    template <class T>
    static const Object* asCounted(const T* owner) {
        if constexpr (std::is_convertible_v<const T*, const Object*>) {
            return owner;
        } else if constexpr (std::is_polymorphic_v<T>) {
            return dynamic_cast<const Object*>(owner);
        } else {
            return nullptr;
        }
    }

    const void* address_ = nullptr;
    const Object* counted_ = nullptr;
    std::weak_ptr<const void> lifetime_;
    bool tracked_ = false;
};

}  // namespace detail

/// A comparable callback: an object and one of its member functions, or a lambda with an optional owner.
///
/// It does not own its object. A counted object, or one that a `shared_ptr` already owns through
/// `enable_shared_from_this`, is never called once dead; any other must withdraw its delegates itself.
/// The function may leave out trailing arguments. A delegate survives being dropped inside its own call.
template <class... Args>
class Delegate {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    /// A null object or function gives an empty delegate.
    template <class T, class Method>
    requires std::is_member_function_pointer_v<Method> Delegate(T* object, Method method) {
        if (!object || !method) {
            return;
        }
        using Traits = detail::MethodTraits<Method>;
        auto* receiver = const_cast<typename Traits::Class*>(static_cast<const typename Traits::Class*>(object));
        auto state = std::make_shared<State>();
        state->owner = detail::DelegateOwner(object);
        state->receiver = receiver;
        static_assert(sizeof method <= sizeof state->method);
        std::memcpy(state->method.data(), &method, sizeof method);
        state->call = [receiver, method](Args... args) {
            callMethod(receiver, method, std::tie(args...),
                       std::make_index_sequence<std::tuple_size_v<typename Traits::Parameters>>());
        };
        state_ = std::move(state);
    }

    /// Calls `function` for as long as `owner` lives.
    template <class T, class Function>
    requires std::is_class_v<Function> Delegate(T* owner, Function function) {
        auto state = std::make_shared<State>();
        state->owner = detail::DelegateOwner(owner);
        if constexpr (std::is_invocable_v<Function&, Args...>) {
            state->call = std::move(function);
        } else {
            state->call = [function = std::move(function)](Args...) mutable { function(); };
        }
        state_ = std::move(state);
    }

    template <class Function>
    requires(!std::is_same_v<Function, Delegate> && std::is_class_v<Function> &&
             (std::is_invocable_v<Function&, Args...> || std::is_invocable_v<Function&>)) Delegate(Function function)
        : Delegate(static_cast<const Object*>(nullptr), std::move(function)) {}

    /// Whether a call would reach anything.
    explicit operator bool() const { return state_ && state_->call && state_->owner.alive(); }

    void operator()(Args... args) const {
        if (*this) {
            const std::shared_ptr<const State> state = state_;
            const detail::DelegateOwner::Hold hold(state->owner);
            state->call(std::forward<Args>(args)...);
        }
    }

    template <class T>
    bool belongsTo(const T* object) const {
        return state_ && state_->owner.address() == detail::DelegateOwner::addressOf(object);
    }

    /// Member delegates are equal when object and function are; a lambda equals only its own copies.
    bool operator==(const Delegate& other) const {
        return state_ == other.state_ ||
               (state_ && other.state_ && state_->receiver && state_->receiver == other.state_->receiver &&
                state_->method == other.state_->method);
    }

private:
    struct State {
        detail::DelegateOwner owner;
        const void* receiver = nullptr;
        std::array<char, 2 * sizeof(void*)> method{};
        std::function<void(Args...)> call;
    };

    template <class Class, class Method, class Tuple, size_t... Index>
    static void callMethod(Class* receiver, Method method, [[maybe_unused]] Tuple args, std::index_sequence<Index...>) {
        using Parameters [[maybe_unused]] = typename detail::MethodTraits<Method>::Parameters;
        (receiver->*method)(detail::adaptArgument<std::tuple_element_t<Index, Parameters>>(std::get<Index>(args))...);
    }

    std::shared_ptr<const State> state_;
};

}  // namespace engine
