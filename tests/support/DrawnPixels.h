#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drive/Driver.h"
#include "engine/base/Geometry.h"
#include "engine/control/ScrollView.h"
#include "engine/render/NineSlice.h"
#include "engine/scene/Node.h"

namespace engine {
class Text;
}

/// The pixels of the screen that a node and what it holds draw, as a player sees them: those of their pictures that
/// are at least half opaque, as their atlases hold them, and the boxes of their letters' ink with its rim and shadow.
/// What a list clips away, a hidden node and a picture faded to less than half are not drawn. A picture whose texture
/// no atlas of the assets holds counts whole.
class DrawnPixels {
public:
    /// What of the nodes counts: their pictures and texts, their pictures alone or their texts alone.
    enum class Of { All, Pictures, Texts };

    /// What is drawn under `node`, itself included, as far as it lies within `within` of the screen.
    explicit DrawnPixels(const engine::Node& node, std::optional<engine::Rect> within = {}, Of of = Of::All);
    /// Those of several nodes together, but what `without` draws, as an arrow that stands on its target.
    explicit DrawnPixels(const std::vector<const engine::Node*>& nodes, std::optional<engine::Rect> within = {},
                         Of of = Of::All, const engine::Node* without = nullptr);

    bool empty() const { return count_ == 0; }
    int count() const { return count_; }
    /// Whether the pixel whose lower left corner is (x, y) is drawn.
    bool at(int x, int y) const;
    /// The box of the drawn pixels, empty when none is.
    engine::Rect box() const;
    /// Whether a drawn pixel lies within `reach` pixels of `point`, across or up and down.
    bool reaches(engine::Point point, float reach = 1) const;
    /// Whether the two share a drawn pixel.
    bool meets(const DrawnPixels& other) const;
    /// The middle of the lowest row of drawn pixels, at the foot of that row: where a picture that points down ends.
    std::optional<engine::Point> lowest() const;

private:
    void add(const engine::Node& node, engine::Rect clip, Of of, const engine::Node* without);
    void addLetters(const engine::Node& node, const engine::Text& text, const engine::Rect& clip);
    void fill(const engine::Rect& area, const engine::Rect& clip);
    void set(int x, int y);
    engine::Rect findBox() const;

    /// The pixels that may be drawn: the screen, or `within` of it.
    int left_ = 0;
    int bottom_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> bits_;
    int count_ = 0;
    /// Found at the first call of `box`, once every pixel is in.
    mutable std::optional<engine::Rect> box_;
};

/// The parts of the town's HUD that a window, a hint or a banner leaves in sight: the player's plate, the counters, the
/// chat button, and the bottom bar's buttons.
inline constexpr const char* kPlate[] = {"currentUserPanel"};
inline constexpr const char* kCounters[] = {"resPanel"};
inline constexpr const char* kChatAndBar[] = {"chatButton", "diamondButton",   "notificationButton",
                                              "postButton", "inventoryButton", "defenceButton",
                                              "armyButton", "buildingButton"};

/// Of the parts of those names that show, those of which what `over` draws covers a drawn pixel, but those that lie
/// whole under `hiding`, as under a window that hides them already. Each is read only where it stands.
inline std::vector<std::string> coveredParts(const engine::Node& over, drive::Driver& driver,
                                             std::span<const char* const> names,
                                             std::optional<engine::Rect> hiding = {},
                                             DrawnPixels::Of of = DrawnPixels::Of::All) {
    std::vector<std::string> covered;
    for (const char* name : names) {
        const engine::Node* part = driver.find(name);
        if (!part || !part->isVisible()) {
            continue;
        }
        const engine::Rect box = part->worldBoundingBox();
        if (hiding && box.intersection(*hiding) == box) {
            continue;
        }
        const DrawnPixels upper(over, box, of);
        if (!upper.empty() && upper.meets(DrawnPixels(*part, upper.box()))) {
            covered.emplace_back(name);
        }
    }
    return covered;
}

/// The stretched panels of a window as they show, cut to the lists that hold them: its ground, its rows' and its
/// wells.
inline void panelsUnder(const engine::Node& node, engine::Rect clip, std::vector<engine::Rect>& panels) {
    if (!node.isVisible()) {
        return;
    }
    if (dynamic_cast<const engine::NineSlice*>(&node)) {
        if (const engine::Rect shown = node.worldBoundingBox().intersection(clip);
            shown.size.width > 0 && shown.size.height > 0) {
            panels.push_back(shown);
        }
    }
    if (const auto* list = dynamic_cast<const engine::ScrollView*>(&node); list && list->clips()) {
        clip = clip.intersection(list->worldBoundingBox());
    }
    for (const auto& child : node.children()) {
        panelsUnder(*child, clip, panels);
    }
}

/// Whether `banner` lies across an edge of `panel`: partly on it and partly off it, or over the whole of a smaller one.
inline bool across(const engine::Rect& banner, const engine::Rect& panel) {
    constexpr float kSlack = 1;
    const engine::Rect common = banner.intersection(panel);
    if (common.size.width <= kSlack || common.size.height <= kSlack) {
        return false;
    }
    return banner.minX() < panel.minX() - kSlack || banner.maxX() > panel.maxX() + kSlack ||
           banner.minY() < panel.minY() - kSlack || banner.maxY() > panel.maxY() + kSlack;
}
