#pragma once

#include "engine/input/Layer.h"

class LayerPanZoom;

class LayerPanZoomDelegate {
public:
    /// `point` is in the layer's space, measured from its anchor.
    virtual void onClicked(LayerPanZoom* layer, engine::Point point, int tapCount) = 0;
    /// `position` is the layer's new position.
    virtual void onMoved(LayerPanZoom* layer, engine::Point position) = 0;
    virtual void onMoveEnd(LayerPanZoom* layer, engine::Point point) = 0;
    /// For the delegate's owner to call: the layer does not.
    virtual void onTouchBegan(LayerPanZoom* layer, engine::Point point) = 0;
    virtual void onScaleChange(LayerPanZoom*, float /*scale*/) {}

protected:
    ~LayerPanZoomDelegate() = default;
};

/// The camera of the city and of the world map: its children are the content, which one finger pans and two zoom.
class LayerPanZoom : public engine::Layer {
public:
    static LayerPanZoom* layer();

    LayerPanZoom();

    /// Not owned.
    LayerPanZoomDelegate* getDelegate() const { return delegate_; }
    void setDelegate(LayerPanZoomDelegate* delegate) { delegate_ = delegate; }

    /// A one-finger gesture whose whole path is shorter than this is a click.
    float getmaxTouchDistanceToClick() const { return maxTouchDistanceToClick_; }
    void setmaxTouchDistanceToClick(float distance) { maxTouchDistanceToClick_ = distance; }
    /// The fingers that are down, in the order of their landing.
    const engine::TouchList& gettouches() const { return touches_; }
    void settouches(engine::TouchList touches) { touches_ = std::move(touches); }
    /// The path of the present gesture; infinite once two fingers have moved.
    float gettouchDistance() const { return touchDistance_; }
    void settouchDistance(float distance) { touchDistance_ = distance; }
    float getrubberEffectRecoveryTime() const { return rubberEffectRecoveryTime_; }
    void setrubberEffectRecoveryTime(float seconds) { rubberEffectRecoveryTime_ = seconds; }

    float maxScale() const { return maxScale_; }
    void setMaxScale(float limit);
    float minScale() const { return minScale_; }
    void setMinScale(float limit);
    /// The smallest scale at which the content still covers the pan bounds.
    float minPossibleScale() const;

    /// The area that the content must cover; all zero is no bounds. Zooms out as far as they allow.
    void setPanBoundsRect(engine::Rect bounds);

    /// The gap, in whole points, that the content leaves at an edge of the bounds.
    float topEdgeDistance() const;
    float bottomEdgeDistance() const;
    float leftEdgeDistance() const;
    float rightEdgeDistance() const;

    /// Glides to close such gaps.
    void recoverPositionAndScale();
    void recoverEnded() { rubberEffectRecovering_ = false; }

    /// Glides until the content point is in the middle of the window, or as near as the bounds allow.
    /// Returns the seconds that this takes.
    float correctLookTo(engine::Point point);
    void fastLookTo(engine::Point point);

    void setScale(float scale) override;
    void setPosition(engine::Point position) override;
    void setTouchEnabled(bool enabled) override;

    void touchesBegan(const engine::TouchList& touches) override;
    void touchesMoved(const engine::TouchList& touches) override;
    void touchesEnded(const engine::TouchList& touches) override;
    void touchesCancelled(const engine::TouchList& touches) override;

protected:
    void touchesAbandoned() override;

private:
    bool hasBounds() const { return panBoundsRect_ != engine::Rect(); }
    engine::Point positionCentring(engine::Point point) const;
    engine::Point positionAtScale(float scale) const;
    void pan(const engine::Touch& touch);
    void pinch(const engine::Touch& first, const engine::Touch& second);
    void forget(const engine::TouchList& touches);

    LayerPanZoomDelegate* delegate_ = nullptr;
    float maxTouchDistanceToClick_ = 315;
    engine::TouchList touches_;
    float touchDistance_ = 0;
    float rubberEffectRecoveryTime_ = 0.2f;
    engine::Rect panBoundsRect_;
    float maxScale_ = 3;
    float minScale_ = 0.7f;
    bool rubberEffectRecovering_ = false;
};

/// The city's camera. In place of pan bounds it keeps a margin of the content hidden beyond the screen's edges.
class CityMapLayer : public LayerPanZoom {
public:
    void setPosition(engine::Point position) override;
};
