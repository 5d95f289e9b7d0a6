#pragma once

#include <string>

#include "engine/layout/Binder.h"
#include "screens/post/PostViewLetterCell.h"

namespace engine {
class Button;
class Label;
}  // namespace engine
class TimeLayer;

/// A place of the revenge book: the note, the place and the march from the current city, with go-to, edit and delete.
class PostViewRevengeCell : public PostViewLetterCell, public engine::LayoutOwner {
public:
    static PostViewRevengeCell* Load();

    /// The record's id as it is.
    int64_t getCellId() const override { return getRecord().id(); }
    void setDeleteLabel(const std::string& text) override;
    void setNameForReplyButton(const std::string& text) override;
    void setNameForRevengeButton(const std::string& text) override;
    void setRecord(const go::RevengeBookRecord& record) override;

    /// Seconds of a march from the current city to the cell (x, y).
    static double marchSeconds(int x, int y);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Ref<engine::Label> labelMessage_;
    engine::Ref<engine::Label> labelTime_;
    engine::Ref<engine::Button> deleteButton_;
    engine::Ref<engine::Label> deleteLabel_;
    engine::Ref<engine::Button> editButton_;
    engine::Ref<engine::Label> labelProgressCoordinates_;
    engine::Ref<engine::Button> goToButton_;
    TimeLayer* timeLayer_ = nullptr;
};
