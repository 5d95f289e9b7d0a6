#pragma once

#include <string>

#include "engine/layout/Binder.h"
#include "screens/post/PostViewLetterCell.h"

namespace engine {
class Button;
class Label;
}  // namespace engine
class UserInfo;

/// The row of a private letter or a clan newsletter: the sender, the text and the time, with reply, favourite,
/// ignore and delete.
class PostViewLetterCellPrivate : public PostViewLetterCell, public engine::LayoutOwner {
public:
    static constexpr size_t kMostCharacters = 350;

    static PostViewLetterCellPrivate* Load();

    void setDeleteLabel(const std::string& text) override;
    void favoriteCell(bool favorite) override;
    void setNameForReplyButton(const std::string& text) override;
    void setNameForsetShareButton(const std::string& text) override;
    void loadLetter() override;

    void updateIgnore();
    std::string getSenderNick() const;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onFavoritePress();
    void onButtonIgnorePress();

    engine::Ref<engine::Label> labelMessage_;
    engine::Ref<engine::Label> labelTime_;
    engine::Ref<engine::Button> replyButton_;
    engine::Ref<engine::Button> shareButton_;
    engine::Ref<engine::Button> deleteButton_;
    engine::Ref<engine::Button> favoriteButton_;
    engine::Ref<engine::Button> buttonIgnore_;
    engine::Ref<engine::Label> labelIgnore_;
    engine::Ref<UserInfo> userInfo_;
    engine::Ref<engine::Label> deleteLabel_;
    engine::Ref<engine::Label> addfavLabel_;
};

/// The first `characters` characters of UTF-8 text.
std::string firstCharacters(const std::string& text, size_t characters);
