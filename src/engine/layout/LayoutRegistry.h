#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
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

    /// A name that is taken keeps its loader. A file's touch switch on a view of such a class is read and left alone:
    /// its touches are its own code's.
    template <class View>
    void add(std::string_view className) {
        add(className, &load<View>);
    }
    void add(std::string_view className, Loader loader) { loaders_.emplace(className, std::move(loader)); }
    /// The same for a layer that takes its touch switch from the file, as the engine's own kinds do.
    template <class View>
    void addLayer(std::string_view className) {
        addLayer(className, &load<View>);
    }
    void addLayer(std::string_view className, Loader loader) {
        add(className, std::move(loader));
        switchedLayers_.emplace(className);
    }
    void remove(const std::string& className) { loaders_.erase(className); }
    /// Null for an unknown name.
    const Loader* find(std::string_view className) const;
    bool takesTouchSwitch(std::string_view className) const { return switchedLayers_.contains(className); }

    Hooks& hooks() { return hooks_; }

    /// `name` with the extension ".layout", which it may have already.
    static std::string fileName(const std::string& name);

private:
    LayoutRegistry();

    std::map<std::string, Loader, std::less<>> loaders_;
    std::set<std::string, std::less<>> switchedLayers_;
    Hooks hooks_;
};

}  // namespace engine
