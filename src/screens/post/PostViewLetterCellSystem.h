#pragma once

#include <string>

#include "engine/layout/Binder.h"
#include "screens/post/PostViewLetterCell.h"

namespace engine {
class Button;
class Label;
class Layer;
}  // namespace engine

/// The row of every letter that is neither private nor a battle report: a title, the tagged text and, by kind, a
/// reply and an action button; an expedition's letter also has a picture.
class PostViewLetterCellSystem : public PostViewLetterCell, public engine::LayoutOwner {
public:
    static PostViewLetterCellSystem* Load();
    /// The size of the row that shows the letter: that of the layout, or taller for a text that needs more room.
    static engine::Size sizeFor(mclient::Letter* letter);

    void setDeleteLabel(const std::string& text) override;
    void favoriteCell(bool favorite) override;
    void loadLetter() override;
    void renderMessage();

    /// What the reply of a promo-code letter copies: its first code, or nothing.
    static std::string promoCodeOf(const std::string& text);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void showExpeditionPicture();
    void growToText();
    void widenMessage();
    void setButtons();
    void onReplyPress();
    void onFavoritePress();

    engine::Ref<engine::Label> labelTime_;
    engine::Ref<engine::Button> deleteButton_;
    engine::Ref<engine::Button> favoriteButton_;
    engine::Ref<engine::Label> deleteLabel_;
    engine::Ref<engine::Label> addfavLabel_;
    engine::Ref<engine::Label> systemMessageTitle_;
    engine::Ref<engine::Layer> layerMessage_;
    engine::Ref<engine::Button> replyButton_;
    engine::Ref<engine::Button> actionButton_;
    engine::Ref<engine::Layer> imageLayer_;
};
