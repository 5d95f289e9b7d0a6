#pragma once

#include <map>
#include <optional>
#include <vector>

#include "common.pb.h"

#include "engine/base/Ref.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/core/TextId.h"
#include "logic/model/social/FriendsCenter.h"

namespace engine {
class Label;
class NineSlice;
}  // namespace engine
class BaseDescriptionTableCell;
class GloryPrizeCell;
class TimeLayer;
class UserPanelAvatar;
class UserPopupMenuView;

/// The glory hall: the people who bring the player glory, those who could, the rewards that glory unlocks and the
/// top of the glory rating, one state per tab of its window. It sends the hall's commands; the friends centre takes
/// the answers.
class GloryView : public engine::Layer,
                  public engine::LayoutOwner,
                  public engine::TableDataSource,
                  public engine::TableDelegate,
                  public FriendsCenterListenerInterface {
public:
    /// The layout gives the size.
    bool init() override { return true; }
    enum gloryViewState { GS_DESCRIPTION = 1, GS_FRIENDS = 2, GS_AWARDS = 3, GS_TOP = 4 };

    /// The hall shows no more members than it has slots; the others still count.
    static constexpr int kSlots = 10;

    static GloryView* load();

    ~GloryView() override;

    void setState(int state);
    int getState() const { return state_; }
    void loadDetails();

    void onFriendsLoaded(go::AuthProvider) override { onGloryPersonsChange(); }
    void onGloryPersonsChange() override;
    void onGloryChange(int glory) override;
    void onGloryPointsChange(int points) override;
    void onGloryRefreshTimeChange(int64_t serverTimeMs) override;
    void onGloryRatingChange() override;

    size_t numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, size_t index) override;
    void tableCellTouched(engine::TableView* table, engine::TableCell* cell) override;

    /// Active players first, by hall level from high to low, then the others from low to high.
    static bool sortFriends(const cm::ShortUserData& a, const cm::ShortUserData& b);

    UserPanelAvatar* getSlot(int index) const;
    engine::TableView* getFriendsRowTable() const { return friendsRowTable_; }

private:
    /// Whom the open popup or alert is about, as it was when the player touched it.
    struct Selection {
        int64_t userId;
        int64_t botTypeId;
        int64_t memberId;
    };

    static constexpr int kPayTag = 1;
    static constexpr int kShopTag = 2;

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    engine::TableView* makeTable(engine::Layer* host, engine::ScrollDirection direction, int priority);
    void openPopup(UserPanelAvatar* avatar, const std::string& icon, TextId text);
    void onGloryPersonClick(engine::Object* sender);
    void onFriendsAction(engine::Object* sender);
    void action(bool fromPopup);
    void alertHandler(int tag, engine::Object* sender);
    void clearAwardList() { awardCells_.clear(); }
    void clearDescriptionList() { descriptionCells_.clear(); }

    int state_ = 0;
    std::map<int, UserPanelAvatar*> slots_;
    std::vector<int64_t> candidateBots_;
    std::vector<cm::ShortUserData> candidateFriends_;
    std::vector<engine::Ref<BaseDescriptionTableCell>> descriptionCells_;
    std::vector<engine::Ref<GloryPrizeCell>> awardCells_;
    std::optional<Selection> selected_;
    engine::Ref<UserPopupMenuView> popupMenu_;
    engine::Size topRowSize_;

    engine::TableView* descriptionTable_ = nullptr;
    engine::TableView* awardTable_ = nullptr;
    engine::TableView* friendsRowTable_ = nullptr;
    engine::TableView* topTable_ = nullptr;

    engine::Layer* layerFriends_ = nullptr;
    engine::Layer* layerActive_ = nullptr;
    engine::Label* labelYoursGlory_ = nullptr;
    engine::Node* nodeIconFame_ = nullptr;
    engine::Label* labelSelfFame_ = nullptr;
    engine::Layer* layerFriendsRow_ = nullptr;
    TimeLayer* timeRefreshLeft_ = nullptr;
    engine::NineSlice* spriteLeft_ = nullptr;
    engine::Label* labelLeftCount_ = nullptr;
    engine::Label* labelLeftTitle_ = nullptr;
    engine::Layer* layerTop_ = nullptr;
    engine::Layer* layerTopTable_ = nullptr;
    engine::Label* labelEmpty_ = nullptr;
    std::map<int, engine::Label*> columnLabels_;
};
