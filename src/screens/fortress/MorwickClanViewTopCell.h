#pragma once

#include "common.pb.h"

#include "engine/base/Ref.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/net/Router.h"

namespace engine {
class Button;
class Label;
}  // namespace engine
class MorwickClanViewTopCell;
class UserDataView;
class UserPopupMenuView;

/// Hears the two replies of a result row for as long as the row is on screen, and drops them while it is not.
class MorwickClanViewTopCellRouterListener : public Router::RouterListener {
public:
    MorwickClanViewTopCellRouterListener();
    ~MorwickClanViewTopCellRouterListener() override;

    void setCell(MorwickClanViewTopCell* cell) { cell_ = cell; }

private:
    void onMorComradeInfo(const GameServer::rttiMsg& envelope);
    void onMorComradeRefresh(const GameServer::rttiMsg& envelope);

    MorwickClanViewTopCell* cell_ = nullptr;
};

/// A clan mate's score in one fortress, a menu over them, and the paid resupply of their provisions.
class MorwickClanViewTopCell : public engine::TableCell, public engine::LayoutOwner {
public:
    static constexpr int kConfirmTag = 5;
    static constexpr int kToShopTag = 11;
    static constexpr int kNoticeTag = 1;

    static MorwickClanViewTopCell* Load();

    MorwickClanViewTopCell();
    ~MorwickClanViewTopCell() override;

    void setModel(const cm::RatingValue& value, int x, int y);
    const cm::RatingValue& getModel() const { return value_; }
    void loadDetails();
    engine::Button* getRefreshButton() const { return refreshButton_; }

    void onEnter() override;
    void onExit() override;

    void onRefreshButtonPress();
    void onUserPress();
    void alertHandler(int tag, engine::Object* sender);
    void onMorComradeInfo(const GameServer::rttiMsg& envelope);
    void MorComradeRefresh(const GameServer::rttiMsg& envelope);

    /// What resupplying a mate costs after `buyCounter` resupplies.
    static int resupplyPrice(int buyCounter);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    bool isMine() const;

    cm::RatingValue value_;
    int x_ = 0;
    int y_ = 0;
    engine::Ref<MorwickClanViewTopCellRouterListener> routerListener_;
    engine::Ref<UserPopupMenuView> popupMenu_;

    engine::Button* refreshButton_ = nullptr;
    engine::Label* valueLabel_ = nullptr;
    UserDataView* userData_ = nullptr;
    engine::Button* buttonUser_ = nullptr;
};
