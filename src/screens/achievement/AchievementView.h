#pragma once

#include <array>
#include <vector>

#include "static.pb.h"

#include "engine/base/Invocation.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/net/Router.h"
#include "ui/widget/window/TextureWindow.h"

namespace engine {
class Button;
class Label;
class NineSlice;
class Sprite;
class SystemLabel;
}  // namespace engine
class CheckBox;

/// One achievement: its name, the description and progress of its current level, a star for each prize collected,
/// and the current level's prize with the button that collects it once the level is reached.
class AchievementTableCell : public engine::TableCell, public engine::LayoutOwner {
public:
    static constexpr int kLevels = 3;

    static AchievementTableCell* LOAD();

    void setPrizeDeliveredCallback(engine::Invocation callback) { prizeDelivered_ = std::move(callback); }
    void setAchievementType(const go::AchievementType& type);
    void setAchievementCounter(const go::AchievementCounter& counter) { counter_ = counter; }
    const go::AchievementType& getAchievementType() const { return type_; }
    const go::AchievementCounter& getAchievementCounter() const { return counter_; }
    void updateView();
    /// False while the current level's prize can be collected.
    bool isPrizeDelivered() const { return delivered_; }

    /// The number of non-zero entries.
    static int countSet(const google::protobuf::RepeatedField<int32_t>& entries);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onCollectButtonPress();
    void onStorageAnswer(int tag);
    void collect(int level, int64_t typeId);
    void showProgress(int counter, int maxValue);

    go::AchievementType type_;
    go::AchievementCounter counter_;
    engine::Invocation prizeDelivered_;
    bool delivered_ = true;
    /// The level and type asked about while the stores had no room for all of the prize.
    int askedLevel_ = 0;
    int64_t askedTypeId_ = 0;

    engine::Label* labelAchivName_ = nullptr;
    engine::Label* labelDescription_ = nullptr;
    engine::Label* labelProgress_ = nullptr;
    engine::Button* collectPriceButton_ = nullptr;
    engine::Layer* prizeLayer_ = nullptr;
    engine::NineSlice* bottomProgress_ = nullptr;
    engine::NineSlice* yellowFill_ = nullptr;
    std::array<engine::Sprite*, kLevels> stars_{};
    engine::Label* doneLabel_ = nullptr;
    engine::Label* prizeHead_ = nullptr;
    engine::NineSlice* prizeHeadBg_ = nullptr;
    engine::Node* prizeNode1_ = nullptr;
    engine::Node* prizeNode2_ = nullptr;
    engine::Sprite* lighting_ = nullptr;
    CheckBox* shareCheckBox_ = nullptr;
};

/// The game's achievements with the player's progress, and the total of stars collected.
class AchievementView : public Router::RouterListener,
                        public engine::LayoutOwner,
                        public engine::TableDataSource,
                        public engine::TableDelegate,
                        public TextureWindowLayer {
public:
    static AchievementView* load();

    ~AchievementView() override;

    void setCloseCallback(engine::Invocation callback) { closeCallback_ = std::move(callback); }
    void loadDetails();
    void updateTable();
    void clearTable() { types_.clear(); }
    void updateTotalCount();

    size_t numberOfCellsInTableView(engine::TableView*) override { return types_.size(); }
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView*) override { return kRowSize; }
    engine::Size tableCellSizeForIndex(engine::TableView*, size_t) override { return kRowSize; }
    void tableCellTouched(engine::TableView*, engine::TableCell*) override {}

    engine::TableView* getTableView() const { return table_; }

private:
    static constexpr engine::Size kRowSize{710, 130};

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onCloseButtonPress();
    void onPlatformAchivButtonPress();
    void onGetAchievementPrise() { loadDetails(); }
    void onPrizeDelivered(engine::Object*) {}

    std::vector<go::AchievementType> types_;
    engine::Invocation closeCallback_;
    engine::TableView* table_ = nullptr;

    TextureWindow* textureWindow_ = nullptr;
    engine::Layer* tableLayer_ = nullptr;
    engine::Label* labelTotal_ = nullptr;
    engine::Button* platformAchivButton_ = nullptr;
    engine::Sprite* googleIco_ = nullptr;
};

/// Registers the achievements window.
void registerAchievementScreens();
