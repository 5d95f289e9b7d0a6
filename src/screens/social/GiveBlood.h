#pragma once

#include <vector>

#include "static.pb.h"

#include "engine/base/Invocation.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

class SpinnerComponent;

/// One friend's avatar and name, or a vacant place.
class GiveBloodIcon : public engine::TableCell, public engine::LayoutOwner {
public:
    static GiveBloodIcon* Load();

    void setModel(const cm::ShortUserData& user);
    cm::ShortUserData getModel() const { return model_; }
    bool getHasModel() const { return hasModel_; }
    /// Shows the middle square of the picture.
    void retrieveUserAvatar(engine::Sprite* sprite);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Node* avatarLayer_ = nullptr;
    engine::Layer* emptyLayer_ = nullptr;
    engine::Label* labelNick_ = nullptr;
    cm::ShortUserData model_;
    bool hasModel_ = false;
};

/// Offers to send dragon blood to up to five Facebook friends who play.
class GiveBlood : public engine::Layer, public engine::LayoutOwner, public engine::TableDataSource {
public:
    bool init() override { return true; }
    static GiveBlood* Load();

    /// Picks the friends, at random when there are too many, and shows them.
    void loadDetails();
    void showLoading(bool loading);
    void setCloseCallback(engine::Invocation callback) { closeCallback_ = std::move(callback); }
    /// Sends the gift and closes. The opener connects it to the done button.
    void onHelpButtonPress();

    engine::Button* getDoneButton() const { return doneButton_; }
    std::vector<cm::ShortUserData> getModelArray() const { return friends_; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    size_t numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;

    engine::Layer* imageContainer_ = nullptr;
    engine::Label* labelHead_ = nullptr;
    engine::Layer* tableLayer_ = nullptr;
    engine::Button* doneButton_ = nullptr;
    SpinnerComponent* spinner_ = nullptr;
    std::vector<cm::ShortUserData> friends_;
    engine::Invocation closeCallback_;
};
