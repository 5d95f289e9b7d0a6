#pragma once

#include <map>
#include <string>

#include "common.pb.h"
#include "guild.pb.h"

#include "engine/base/Ref.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
class Layer;
class NineSlice;
class SystemLabel;
}  // namespace engine
class TabardIconBig;
class UserDataView;
class UserPopupMenuView;

/// One place of a rating: the place with a medal for the first three, the player or, in a clan rating, the clan's
/// emblem and name, and the rated amount beside the picture of its kind.
class RatingViewCell : public engine::TableCell, public engine::LayoutOwner {
public:
    static RatingViewCell* Load();

    RatingViewCell();
    ~RatingViewCell() override;

    bool getIsMe() const { return isMe_; }
    void setIsMe(bool isMe) { isMe_ = isMe; }
    cm::Ratings getRatings() const { return ratings_; }
    /// Comes before `setModel`.
    void setRatings(cm::Ratings ratings) { ratings_ = ratings; }
    void setModel(const cm::RatingValue& value);
    const cm::RatingValue& getModel() const { return value_; }

    void onGetGuild(const pb::guild::Guild& guild);
    void onUserPress();

    /// Whether the rating ranks clans rather than players.
    static bool isClanRating(cm::Ratings ratings);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void updateView();

    cm::RatingValue value_;
    bool isMe_ = false;
    cm::Ratings ratings_ = cm::R_RES_SPEND;
    std::map<cm::Ratings, std::string> ratingIcons_;
    engine::Ref<UserPopupMenuView> popupMenu_;

    engine::Label* valueLabel_ = nullptr;
    engine::Label* ratingLabel_ = nullptr;
    engine::Node* ratingImgNode_ = nullptr;
    UserDataView* userData_ = nullptr;
    engine::NineSlice* highlight_ = nullptr;
    engine::Node* pictureNode_ = nullptr;
    engine::Layer* clanLayer_ = nullptr;
    TabardIconBig* tabardLayer_ = nullptr;
    engine::SystemLabel* clanName_ = nullptr;
    engine::Button* buttonUser_ = nullptr;
};
