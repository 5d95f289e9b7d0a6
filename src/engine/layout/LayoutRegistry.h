#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;

/// What the layout reader needs from outside a file: the loader of each class name, and where things come from.
class LayoutRegistry {
public:
    /// Makes an autoreleased node, or null.
    using Loader = std::function<Node*()>;

    /// The game replaces these.
    struct Hooks {
        /// The bytes of a layout, or null.
        std::function<std::shared_ptr<const std::string>(const std::string& name)> source;
        /// The frame of a picture, or null.
        std::function<SpriteFrame*(const std::string& name)> picture;
        /// The text that an attribute's value stands for.
        std::function<std::string(const std::string& value)> text;
    };

    /// Starts with the engine's standard kinds.
    static LayoutRegistry& instance();

    /// Makes a `View` and runs its `init()`, if it has one. A view whose `init()` fails is destroyed at once.
    template <class View>
    static Node* load() {
        auto* view = new View;
        Node* node = view;
        if constexpr (requires { view->init() ? 0 : 0; }) {
            if (!view->init()) {
                node->release();
                return nullptr;
            }
        }
        node->autorelease();
        return node;
    }

    /// A name that is taken keeps its loader.
    template <class View>
    void add(std::string_view className) {
        add(className, &load<View>);
    }
    void add(std::string_view className, Loader loader) { loaders_.emplace(className, std::move(loader)); }
    void remove(const std::string& className) { loaders_.erase(className); }
    /// Null for an unknown name.
    const Loader* find(std::string_view className) const;

    Hooks& hooks() { return hooks_; }

    /// `name` with the extension ".layout", which it may have already.
    static std::string fileName(const std::string& name);

private:
    LayoutRegistry();

    std::map<std::string, Loader, std::less<>> loaders_;
    Hooks hooks_;
};

}  // namespace engine
