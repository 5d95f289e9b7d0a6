#pragma once

#include <set>
#include <vector>

#include "engine/base/Invocation.h"
#include "engine/input/Layer.h"

namespace GraphicUtils {

/// Takes every touch that reaches it, and tells whether the player tapped inside a window's body or outside.
/// It listens from `create` until `resume`, and needs no place in the scene, but only while its base is in the running
/// scene: a window that is going takes no touch. Meanwhile the base covers what is drawn
/// under it, so that no control there takes a touch inside the base, whatever its priority; and a finger that was
/// down before it came is taken from what lies under it, so that a press begun there does not fire on the lift.
class ModalView : public engine::Layer {
public:
    ~ModalView() override;

    static ModalView* create(engine::Node* base, int priority);
    /// At the usual priority of windows.
    static ModalView* createWithTouchDelegate(engine::Node* base);

    /// Listens at another priority, before the handlers that have the same one already.
    void listenAt(int priority);
    /// Drops the callbacks and lets touches through again.
    void resume();

    engine::Node* getBase() const { return base_; }
    void setBase(engine::Node* base);
    /// Lets the part and what it holds count as inside the base while it shows, as the row of tabs or the header that
    /// stands over a window's top edge.
    void addInside(engine::Node* part) { parts_.emplace_back(part); }
    /// For a touch that begins and ends outside the base.
    const engine::Invocation& getOnOut() const { return onOut_; }
    void setOnOut(engine::Invocation callback) { onOut_ = std::move(callback); }
    /// For a tap inside the base.
    const engine::Invocation& getOnIn() const { return onIn_; }
    void setOnIn(engine::Invocation callback) { onIn_ = std::move(callback); }

    bool touchBegan(engine::Touch& touch) override;
    void touchEnded(engine::Touch& touch) override;
    void touchCancelled(engine::Touch& touch) override { begunOutside_.erase(touch.id()); }

private:
    bool isInside(const engine::Touch& touch) const;

    // Mends a window kept alive, and counted open, by its own guard after a restart took its scene away: the base is
    // not retained.
    engine::Weak<engine::Node> base_;
    std::vector<engine::Weak<engine::Node>> parts_;
    engine::Invocation onOut_;
    engine::Invocation onIn_;
    std::set<uint32_t> begunOutside_;
    bool listening_ = false;
};

}  // namespace GraphicUtils
