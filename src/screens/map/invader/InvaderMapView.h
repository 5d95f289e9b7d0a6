#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "screens/map/location/MapLocationView.h"

class InvaderModel;

/// An invader of the shown jar: its picture by type and level, or the claimed camp once a player holds it, and the
/// texts of its popup. The delegate's key, the invader id, identifies it.
class InvaderMapView final : public MapLocationTouchView {
public:
    static InvaderMapView* createInvaderMapView(int64_t invaderId);

    /// Always true; an invader that the model does not know is left without a picture.
    bool initInvaderMapView(int64_t invaderId);

    void setHeader(std::string header) { header_ = std::move(header); }
    void setDescription(std::string description) { description_ = std::move(description); }
    const std::string& getHeader() const { return header_; }
    const std::string& getDescription() const { return description_; }

private:
    std::string header_;
    std::string description_;
};

/// Keeps one view per invader of the current jar, and builds them all again whenever the jar's invaders change. An
/// engine object, so that the model's signal never reaches it dead.
class InvaderMapViewDelegate final : public engine::Object {
public:
    using Views = std::map<int64_t, engine::Ref<InvaderMapView>>;

    InvaderMapViewDelegate();
    InvaderMapViewDelegate(const InvaderMapViewDelegate&) = delete;
    InvaderMapViewDelegate& operator=(const InvaderMapViewDelegate&) = delete;
    ~InvaderMapViewDelegate() override;

    /// Null forgets the layer and its views: while a jar loads, changes reach the model only.
    void setDrawingLayer(engine::Node* layer);
    /// Background pixels to layer points.
    void setScaleFactor(float scale) { scaleFactor_ = scale; }
    /// The drawn map's height, to turn the background's y around; 0 leaves it as it is.
    void setSizePixelHeight(float height) { sizePixelHeight_ = height; }
    const Views& getInvaderMapViews() const { return invaderMapViews_; }

    /// Asks the server for the invader's army, which reaches the army model.
    void executeGetInvaderArmyCommand(int64_t invaderId);
    void updateInvaderViews();

private:
    void removeViews();

    engine::Weak<engine::Node> drawingLayer_;
    float scaleFactor_ = 1;
    float sizePixelHeight_ = 0;
    Views invaderMapViews_;
    std::shared_ptr<InvaderModel> invaderModel_;
};
