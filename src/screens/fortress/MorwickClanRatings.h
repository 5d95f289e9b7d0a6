#pragma once

#include <map>

#include "common.pb.h"

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/window/WindowManagerOld.h"

namespace engine {
class Button;
class Label;
}  // namespace engine
class RatingTopList;

/// The ratings tab of the clan fortress window: the all-time top of one of the four fortress ratings, chosen from a
/// drop-down menu.
class MorwickClanRatings : public engine::Layer, public engine::LayoutOwner, public BackButtonInterface {
public:
    static constexpr int kFirstType = 1;
    static constexpr int kLastType = 4;

    static MorwickClanRatings* Load();
    ~MorwickClanRatings() override;

    bool init() override { return true; }
    void loadDetails() { sendRatingMessage(); }
    void switchTypeFilter(int type);
    void sendRatingMessage();
    int getCurrentType() const { return currentType_; }

    /// The rating of a menu entry, or none outside 1 to 4.
    static cm::Ratings ratingOf(int type);

    /// The back key closes the open menu before the window.
    void keyBackClicked() override;
    void onExit() override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onTypeFilterButtonPress();
    void onTypeMenuButtonPress(engine::Object* sender);
    /// The open menu takes the back key.
    void showTypeMenu(bool shown);

    int currentType_ = kFirstType;
    RatingTopList* topList_ = nullptr;
    engine::Button* typeFilterButton_ = nullptr;
    engine::Label* typeFilterLabel_ = nullptr;
    engine::Layer* typeMenu_ = nullptr;
    std::map<int, engine::Label*> menuLabels_;
    std::map<int, engine::Button*> menuButtons_;
};
