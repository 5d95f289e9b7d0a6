#pragma once

#include "static.pb.h"

#include "engine/base/Invocation.h"
#include "engine/base/Ref.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/window/WindowManagerOld.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// A banner of another player's epic find: who, of which clan, and what. It shows for five seconds, fades for three
/// and closes by itself; the back key leaves it alone.
class EpicDropNotificationView : public engine::Layer, public engine::LayoutOwner, public BackButtonInterface {
public:
    static constexpr float kShownSeconds = 5;
    static constexpr float kFadeSeconds = 3;
    static constexpr int kHallLevel = 4;
    static constexpr float kScreenHeightShare = 0.7f;

    /// Null when the layout cannot be built.
    static EpicDropNotificationView* load(const go::GameEvent& event);
    /// From hall level 4, the next epic drop that waits, high in the node at the bottom centre of the screen. A drop
    /// is taken only when it is shown.
    static void showNext(engine::Node* bottomCentre);

    EpicDropNotificationView();
    ~EpicDropNotificationView() override;

    bool passesByItself() const override { return true; }

    /// Called once, without a sender, as the banner closes.
    void setCloseCallback(engine::Invocation callback) { closeCallback_ = std::move(callback); }

    /// The text of the find, with the object's tags.
    static std::string dropText(const cm::RobData& drop);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void fill(const go::GameEvent& event);
    void closePopup();

    engine::Invocation closeCallback_;
    engine::Ref<engine::Sprite> spriteBackLight_;
    engine::Ref<engine::Label> labelLevel_;
    engine::Ref<engine::Label> labelClan_;
    engine::Ref<engine::Label> labelNick_;
    engine::Ref<engine::Label> labelAction_;
    engine::Ref<engine::Node> nodeRank_;
    engine::Ref<engine::Layer> layerDrop_;
    engine::Ref<engine::Node> nodeUser_;
};
