#pragma once

#include "engine/control/EditBox.h"
#include "engine/layout/Binder.h"
#include "ui/window/ManageableView.h"

class Model;

/// What has been typed into an `EditBox`. The text flows only from the view to here.
class EditBoxManager : public ViewManager {
public:
    explicit EditBoxManager(const std::shared_ptr<Model>&) {}

    const std::string& getText() const { return text_; }
    void setText(const std::string& text) { text_ = text; }

private:
    std::string text_;
};

/// A field for a number of at most four digits.
class EditBox : public engine::Layer,
                public engine::LayoutOwner,
                public engine::EditBoxDelegate,
                public ManageableView<EditBoxManager> {
public:
    ~EditBox() override;

    void onLayoutLoaded() override;

private:
    void processManagerAssignment() override { field_->setDelegate(this); }
    void processManagerDeassignment() override { field_->setDelegate(nullptr); }
    void editBoxTextChanged(engine::EditBox*, const std::string&) override;

    engine::Ref<engine::EditBox> field_;
};
