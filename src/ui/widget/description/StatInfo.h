/*
 * Holds the nodes of one stat line and lends them to the code that fills them. Loading the layout
 * binds the four members by name, and the class itself sets no text or picture.
 */
#pragma once

#include "engine/input/Layer.h"
#include "engine/text/Label.h"
#include "ui/layout/LayoutHelper.h"

/// The line of one stat, which its window fills: a picture, a name, a value and a modifier.
class StatInfo : public engine::Layer, public engine::LayoutOwner {
public:
    static StatInfo* Load() { return loadLayout<StatInfo>("StatInfo"); }

    bool init() override { return true; }

    engine::Node* getPictureNode() const { return pictureNode_; }
    // Like the label setters below, this just changes what the getter returns: the new node is not
    // added to the layer, and the old one is not removed from it.
    void setPictureNode(engine::Node* node) { pictureNode_ = node; }
    engine::Label* getLabelName() const { return labelName_; }
    void setLabelName(engine::Label* label) { labelName_ = label; }
    engine::Label* getLabelValue() const { return labelValue_; }
    void setLabelValue(engine::Label* label) { labelValue_ = label; }
    engine::Label* getLabelMod() const { return labelMod_; }
    void setLabelMod(engine::Label* label) { labelMod_ = label; }

private:
    void bind(engine::Binder& layout) override {
        layout.member("pictureNode", pictureNode_);
        layout.member("labelName", labelName_);
        layout.member("labelValue", labelValue_);
        layout.member("labelMod", labelMod_);
    }

    // These references keep the nodes alive even if they are taken out of the layer.
    engine::Ref<engine::Node> pictureNode_;
    engine::Ref<engine::Label> labelName_;
    engine::Ref<engine::Label> labelValue_;
    engine::Ref<engine::Label> labelMod_;
};
