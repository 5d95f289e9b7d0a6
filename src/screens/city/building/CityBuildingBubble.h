#pragma once

#include <string>

#include "engine/scene/Tintable.h"

namespace engine {
class Sprite;
}
class Building;

/// The small sign that floats over a building. It starts hidden.
class CityBuildingBubble : public engine::TintedNode {
public:
    /// `Shown` keeps whatever background the bubble has.
    enum class BubbleType { None = 0, Hidden = 1, Normal = 2, Full = 3, Shown = 4 };

    CityBuildingBubble();

    void setCollectIcon(const std::string& picture);
    void setCollectNode(engine::Node* node);
    engine::Node* getCollectNode() const { return collectNode_; }
    virtual void setBubbleType(BubbleType type);
    BubbleType getBubbleType() const { return type_; }
    void setModel(Building* model);
    void setNotificationEnable(bool enabled) { notification_ = enabled; }
    bool isNotificationEnabled() const { return notification_; }

    virtual bool isCanCollect() const { return false; }
    virtual void onCollect() {}
    virtual void updateView() {}

    using Node::setVisible;
    void setVisible(bool visible, bool animated);
    /// What the bubble is, or is fading to.
    bool isMeantVisible() const { return meantVisible_; }
    void setOpacity(uint8_t opacity) override;

protected:
    /// Null without a model.
    Building* model() const;
    /// Whether the bubble shows on one of its two backgrounds.
    bool isOffering() const { return type_ == BubbleType::Normal || type_ == BubbleType::Full; }
    static bool areTutorialsCompleted();

private:
    engine::Sprite* background_ = nullptr;
    engine::Node* collectNode_ = nullptr;
    /// The picture of the collect node, where `setCollectIcon` made it.
    std::string collectIcon_;
    BubbleType type_ = BubbleType::None;
    engine::Weak<Building> model_;
    bool meantVisible_ = true;
    bool notification_ = false;
};
