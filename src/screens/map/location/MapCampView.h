#pragma once

#include <array>

#include "screens/map/location/MapLocationView.h"

namespace cm {
class Location;
}
namespace go {
class Layer;
}

/// Every map location that is not a player's city: a camp composed of its level's ground, resource and race flags, or a
/// cave, fortress or expedition spot with a picture of its own; a shield while protected, and the attack button.
class MapCampView final : public MapLocationView {
public:
    static constexpr int kFlagGroups = 4;

    static MapCampView* create(const cm::Location& location);

    /// Always true; a camp without a back picture is left invisible.
    bool init(const cm::Location& location);
    void showAttackButton(bool show, const engine::Invocation& callback) override;
    /// Draws the camp again from the jar's present record of it.
    void onServerTime(int64_t serverTimeMs) override;

    engine::Node* getTitleNick() const { return nullptr; }
    /// A wider area than the back picture, twice as large for a cave. The map selects by the back picture.
    bool isTouchInsideArea(engine::Point world);
    /// -1 unless the camp is a cave.
    int64_t getCaveTypeId() const { return caveTypeId_; }
    engine::Sprite* getFlagSprite(int group) const { return flagSprites_.at(group).get(); }
    engine::Sprite* getResourceSprite() const { return resourceSprite_.get(); }
    engine::Sprite* getResourcePileSprite() const { return resourcePileSprite_.get(); }
    engine::Sprite* getForegroundSprite() const { return foregroundSprite_.get(); }

    static std::string resourceName(int resource);
    static std::string raceName(int race);
    /// The pile's picture grows with the mine level.
    static std::string pileName(const std::string& resource, int mineLevel);

private:
    /// A part of a composed camp, hung by its top-left corner; null when its picture is missing.
    engine::Sprite* addPart(const std::string& name, const go::Layer& layer);
    void build(const cm::Location& location);

    std::array<engine::Ref<engine::Sprite>, kFlagGroups> flagSprites_;
    engine::Ref<engine::Sprite> resourceSprite_;
    engine::Ref<engine::Sprite> resourcePileSprite_;
    engine::Ref<engine::Sprite> foregroundSprite_;
    int64_t caveTypeId_ = 0;
    bool ownPicture_ = false;
};
