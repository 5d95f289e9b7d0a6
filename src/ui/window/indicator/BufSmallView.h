#pragma once

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "engine/render/Sprite.h"
#include "ui/window/ManageableView.h"

class ExternalService;
class Model;

/// The picture and the kind of one of the player's active buffs.
class BufSmallViewManager : public ViewManager {
public:
    BufSmallViewManager(const std::shared_ptr<Model>&, const std::shared_ptr<ExternalService>&) {}

    void setBufId(int64_t id) { bufId_ = id; }
    /// Keeps what it has when the buff is not active.
    void refresh() override;

    bool isPositiveBuf() const { return positive_; }
    const std::string& getBufSpriteName() const { return spriteName_; }

private:
    int64_t bufId_ = 0;
    bool positive_ = false;
    std::string spriteName_;
};

class BufSmallView : public engine::Layer, public engine::LayoutOwner, public ManageableView<BufSmallViewManager> {
public:
    void bind(engine::Binder& layout) override;

private:
    void processManagerAssignment() override;

    engine::Ref<engine::Sprite> positiveBackground_;
    engine::Ref<engine::Sprite> negativeBackground_;
    engine::Ref<engine::Sprite> bufSprite_;
};
