#pragma once

#include <memory>
#include <utility>

/// The base of an interface through which logic reaches a later layer.
///
/// A port derives from `Port<Itself>` and gives every operation a default that does nothing, so that logic runs without
/// a screen. Logic calls `Navigation::get().switchAction(...)`; `app/`, or a test, installs the implementation.
///
/// A port that a later part of `logic/` serves to an earlier one has its implementation in the same library, which
/// installs itself as the library loads, with `PortServer`.
template <class Interface>
class Port {
public:
    virtual ~Port() = default;

    static Interface& get() {
        if (!current_) {
            current_ = std::make_unique<Interface>();
        }
        return *current_;
    }

    /// Replaces the port with a new `Implementation`, and returns that.
    template <class Implementation, class... Args>
    static Implementation& install(Args&&... args) {
        current_ = std::make_unique<Implementation>(std::forward<Args>(args)...);
        return static_cast<Implementation&>(*current_);
    }

private:
    // Destructors that run at exit may still call a port.
    [[clang::no_destroy]] static inline std::unique_ptr<Interface> current_;
};

/// Installs `Implementation` into its port while the library loads: `const PortServer<ClientGameState> served;` at
/// namespace scope. The port's storage is constant-initialised, so the order of static initialisation does not matter.
template <class Implementation>
struct PortServer {
    PortServer() { Implementation::template install<Implementation>(); }
};
