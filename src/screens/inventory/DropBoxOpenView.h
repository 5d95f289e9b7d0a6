#pragma once

#include "common.pb.h"

#include "engine/base/Invocation.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/core/TextId.h"

namespace engine {
class Button;
}

/// The picture of a chest won as loot, with a button that opens it. The owner is told of presses and sends the rest.
class DropBoxOpenView : public engine::Layer, public engine::LayoutOwner {
public:
    bool init() override { return true; }
    static constexpr TextId kOpenText{40129222};  // "Open"

    /// The press reaches the owner with this view as the sender; a null target only clears it.
    void setOpenCallback(engine::Invocation callback) { openCallback_ = std::move(callback); }
    void setRobData(const cm::RobData& loot);
    /// An unknown type keeps the picture that there is.
    void setDropBoxFromTypeId(int64_t typeId);
    cm::RobData getRobData() const { return robData_; }
    engine::Button* getButtonOpen() const { return buttonOpen_; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onOpen();

    cm::RobData robData_;
    engine::Invocation openCallback_;
    engine::Ref<engine::Button> buttonOpen_;
    engine::Ref<engine::Node> imageLayer_;
};
