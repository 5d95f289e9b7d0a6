/*
 * Turns layout XML into a tree of nodes. `read` fetches the bytes through the registry's hook and
 * `parse` hands them to a `Reading`, which builds depth-first: it collects attributes and styles,
 * makes and sets up the node, binds its name and selector, then goes on to its children. A
 * `Layout` element starts another `Reading` at the current depth. Faults in the file's structure
 * end the whole read with null, while binding faults are only reported and building goes on.
 */
#include "engine/layout/LayoutReader.h"

#include <algorithm>
#include <vector>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/control/Control.h"
#include "engine/control/Menu.h"
#include "engine/layout/LayoutRegistry.h"
#include "engine/layout/Properties.h"
#include "engine/platform/Files.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

// Bounds the nesting of elements, counted on through nested files, and also the length of a style
// chain, so that a layout or style that refers to itself comes to an end.
constexpr int kMaxDepth = 64;
constexpr std::string_view kNestedLayout = "Layout";
constexpr const char* kStyleFile = "Layout/styles.xml";

std::set<std::string>& problemList() {
    static std::set<std::string> problems;
    return problems;
}

void report(const std::string& problem) {
    log("%s", problem.c_str());
    problemList().insert(problem);
}

pugi::xml_node findStyle(const char* name) {
    static pugi::xml_document styles;
    // Loaded on first use, and tried again at the next lookup for as long as the document has no
    // root.
    if (!styles.document_element()) {
        styles.load_string(Files::read(kStyleFile).value_or("").c_str());
    }
    const pugi::xml_node style = styles.document_element().child(name);
    return style ? style : throw LayoutError(std::string("no style ") + name + " in " + kStyleFile);
}

/// Adds the element's attributes, then those of its style, and of that one's style.
void collect(pugi::xml_node element, Properties& properties) {
    for (int depth = 0; element && depth < kMaxDepth; ++depth) {
        for (const pugi::xml_attribute attribute : element.attributes()) {
            properties.add(attribute.name(), attribute.value());
        }
        // Taking `style` out frees the name, so that the style's own `style` attribute can enter
        // in the next round. For other names the element's value is already there and wins.
        const auto style = properties.string("style");
        element = style ? findStyle(style->c_str()) : pugi::xml_node();
    }
}

/// A `LayoutError` that already names its place.
class PlacedError : public std::runtime_error {
    using runtime_error::runtime_error;
};

/// The reading of one file.
class Reading {
public:
    Reading(const std::string& name, const std::string& bytes, int depth)
        : file_(LayoutRegistry::fileName(name)), bytes_(bytes), depth_(depth) {}

    /// `overrides` go before the root's own attributes.
    Node* run(Properties overrides, Size parentSize, LayoutOwner* owner) {
        pugi::xml_document document;
        if (const auto result = document.load_buffer(bytes_.data(), bytes_.size()); !result) {
            throw PlacedError(place(result.offset) + result.description());
        }
        owner_ = owner;
        Node* root = build(document.document_element(), std::move(overrides), parentSize);
        for (const std::string& name : binder_->missingMembers()) {
            report(file_ + ": the member " + name + " is missing");
        }
        for (const Ref<Node>& view : views_) {
            dynamic_cast<LayoutOwner&>(*view).onLayoutLoaded();
        }
        if (owner) {
            owner->onLayoutLoaded();
        }
        return root;
    }

private:
    std::string place(ptrdiff_t offset) const {
        const auto end = bytes_.begin() + std::clamp<ptrdiff_t>(offset, 0, std::ssize(bytes_));
        return file_ + ":" + std::to_string(1 + std::count(bytes_.begin(), end, '\n')) + ": ";
    }

    Node* build(pugi::xml_node element, Properties properties, Size parentSize) try {
        if (++depth_ > kMaxDepth) {
            throw LayoutError("nested too deeply");
        }
        collect(element, properties);
        // These three are taken out before the rest is passed on. Otherwise `expectEmpty` would
        // reject them, or they would override the name and selector that a nested file's root has
        // for its own binder.
        const auto name = properties.string("name");
        const auto selector = properties.string("selector");
        const int events = readEvents(properties);
        const bool nested = element.name() == kNestedLayout;
        Node* node = nested ? readNested(std::move(properties), parentSize) : load(element, properties, parentSize);
        // Happens at the root, before any child is built, so that the children find the declared
        // names. A nested root without an `owner_` gets an empty binder, because that root has
        // already bound the names of its own file.
        if (!binder_) {
            binder_.emplace(owner_ ? owner_ : nested ? nullptr : dynamic_cast<LayoutOwner*>(node));
        }
        if (name) {
            node->setName(*name);
            if (!binder_->assign(*name, *node)) {
                report(place(element.offset_debug()) + "the member " + *name + " is of another kind");
            }
        }
        if (selector && !connect(*node, binder_->handler(*selector), events)) {
            report(place(element.offset_debug()) + "the selector " + *selector + " cannot be bound");
        }
        for (const pugi::xml_node child : element.children()) {
            if (child.type() == pugi::node_element) {
                // The node's own attributes have been applied by now, so a child's percentages are
                // shares of the content size that those attributes gave its parent.
                Node* built = build(child, {}, node->contentSize());
                node->addChild(built);
            }
        }
        // The root of a nested file is left out, since the inner `run` has already called its
        // `onLayoutLoaded`. Adding after the children puts them first.
        if (!nested && dynamic_cast<LayoutOwner*>(node)) {
            views_.emplace_back(node);
        }
        --depth_;
        return node;
    } catch (const LayoutError& error) {
        throw PlacedError(place(element.offset_debug()) + error.what());
    }

    static Node* load(pugi::xml_node element, Properties& properties, Size parentSize) {
        const LayoutRegistry::Loader* loader = LayoutRegistry::instance().find(element.name());
        Node* node = loader ? (*loader)() : nullptr;
        if (!node) {
            throw LayoutError((loader ? "cannot create " : "unregistered class ") + std::string(element.name()));
        }
        properties.setParentSize(parentSize);
        // Takes the switch and drops it, so that `applyLayer` does not act on it and `expectEmpty`
        // does not complain. A value other than true or false still throws.
        if (!LayoutRegistry::instance().takesTouchSwitch(element.name())) {
            properties.flag("touches");
        }
        applyStandardProperties(*node, properties);
        properties.expectEmpty();
        return node;
    }

    Node* readNested(Properties properties, Size parentSize) const {
        const std::string name = properties.string("file").value_or("");
        const auto bytes = LayoutRegistry::instance().hooks().source(name);
        if (!bytes) {
            throw LayoutError("no layout \"" + name + "\"");
        }
        // The inner `Reading` keeps a reference to the bytes, which the local `bytes` holds alive
        // until `run` returns. The attributes left on the `Layout` element override those of the
        // inner root.
        return Reading(name, *bytes, depth_).run(std::move(properties), parentSize, nullptr);
    }

    static int readEvents(Properties& properties) {
        return properties.integer("events").value_or(Control::kTouchUpInside);
    }

    static bool connect(Node& node, const EventHandler& handler, int events) {
        if (auto* control = dynamic_cast<Control*>(&node)) {
            control->addHandler(handler, events);
        } else if (auto* item = dynamic_cast<MenuItem*>(&node)) {
            item->setHandler(handler);
        } else {
            return false;
        }
        return static_cast<bool>(handler);
    }

    std::string file_;
    const std::string& bytes_;
    int depth_;
    LayoutOwner* owner_ = nullptr;
    std::optional<Binder> binder_;
    std::vector<Ref<Node>> views_;  ///< Children before their parents.
};

}  // namespace

Node* LayoutReader::read(const std::string& name, LayoutOwner* owner) {
    const auto bytes = LayoutRegistry::instance().hooks().source(name);
    if (!bytes) {
        report(LayoutRegistry::fileName(name) + ": no such layout");
        return nullptr;
    }
    return parse(name, *bytes, owner);
}

Node* LayoutReader::parse(const std::string& name, const std::string& bytes, LayoutOwner* owner) {
    try {
        return Reading(name, bytes, 0).run({}, Director::instance().windowSize(), owner);
    } catch (const PlacedError& error) {
        report(error.what());
        return nullptr;
    }
}

const std::set<std::string>& LayoutReader::problems() {
    return problemList();
}

}  // namespace engine
