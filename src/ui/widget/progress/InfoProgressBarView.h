#pragma once

#include <string>

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Label;
class NineSlice;
class Sprite;
}  // namespace engine

/// A stat's value and its gain at the next level, as two overlapping fills under a caption.
class InfoProgressBarView : public engine::Layer, public engine::LayoutOwner {
public:
    static InfoProgressBarView* Load();

    bool init() override { return true; }

    void setMinimum(float minimum) { store(minimum_, minimum); }
    void setMaximum(float maximum) { store(maximum_, maximum); }
    void setCurValue(float value) { store(current_, value); }
    void setNextValue(float value) { store(next_, value); }
    /// Shows the values as percentages, from the next redraw on.
    void setIsRelative(bool relative) { relative_ = relative; }
    /// The caption ends in one colon. An empty text keeps the old caption.
    void setText(const std::string& text);
    void setPicture(engine::Sprite* picture);
    void setPictureNodePosition(engine::Point position);
    void updateView();

private:
    void bind(engine::Binder& layout) override;
    void store(float& field, float value);
    void drawFill(engine::NineSlice& fill, engine::Sprite& dot, float value) const;

    float minimum_ = 0;
    float maximum_ = 0;
    float current_ = 0;
    float next_ = 0;
    bool relative_ = false;
    engine::Node* pictureHolder_ = nullptr;
    engine::Label* label_ = nullptr;
    engine::Label* labelCurrent_ = nullptr;
    engine::Label* labelNext_ = nullptr;
    engine::NineSlice* fullValue_ = nullptr;
    engine::NineSlice* currentValue_ = nullptr;
    engine::NineSlice* nextValue_ = nullptr;
    engine::Sprite* dot_ = nullptr;
    engine::Sprite* dotGreen_ = nullptr;
    engine::Sprite* dotRed_ = nullptr;
};
