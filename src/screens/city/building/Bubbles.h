#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common.pb.h"

#include "screens/city/building/CityBuildingBubble.h"

/// The "zzz" of an idle building.
class AnimationZZZView : public engine::TintedNode {
public:
    static AnimationZZZView* load();
};

/// Shows that a building has nothing to do. It rises above the bar while the building is being worked on.
class CityBuildingBubbleZZZ : public CityBuildingBubble {
public:
    void updateView() override;
    void setBubbleType(BubbleType type) override;

private:
    void moveFor(bool underWork);

    bool up_ = false;
    bool moving_ = false;
};

/// Offers what a mine has gathered.
class CityBuildingBubbleResource : public CityBuildingBubble {
public:
    void setResource(cm::Resource resource);
    /// The picture for a mine of game objects.
    void setBubbleIcon(std::string picture) { bubbleIcon_ = std::move(picture); }

    bool isCanCollect() const override { return isOffering(); }
    /// Asks first when the stores cannot hold it all.
    void onCollect() override;

private:
    void collectConfirm(int tag);

    std::optional<cm::Resource> resource_;
    std::string bubbleIcon_;
};

/// Shows that wounded units wait.
class CityBuildingBubbleHospital : public CityBuildingBubble {
public:
    CityBuildingBubbleHospital();

    void updateView() override;
};

/// Shows that the portal has troops to give, or a "?" that tells how long it takes.
class CityBuildingBubblePortal : public CityBuildingBubble {
public:
    enum class BubbleState { None = 0, Hidden = 1, Question = 2, Ready = 3 };

    static bool canCollect();

    void updateView() override;
    bool isCanCollect() const override { return isOffering(); }
    void onCollect() override;

private:
    void setState(BubbleState state);

    /// The server time until which the "?" stays away.
    static inline int64_t lastClick = 0;
    BubbleState state_ = BubbleState::None;
};
