/*
 * Keeps what the caves window shows and what its opener needs from it. The opener sets the three
 * callbacks and, when it wants an old scroll position back, the start offset, and then calls
 * setLocation(). Close and refresh presses go out through the callbacks with this view as sender,
 * and the opener reads the chosen cell and its army back through the getters. Server replies and
 * clock ticks come in through the listener bases.
 */
#pragma once

#include <cstdint>

#include "army.pb.h"
#include "static.pb.h"

#include "engine/base/Invocation.h"
#include "engine/layout/Binder.h"
#include "logic/model/ProcessCenter.h"
#include "logic/net/Router.h"

namespace engine {
class Button;
class Label;
class SystemLabel;
}  // namespace engine
class BaseDescriptionTable;
class CaveRoomCell;
class CaveViewTable;

/// The caves of one map location: its rooms in rows of three, the caves left today and when the count starts over,
/// and a page of help. A pressed room hands its guards to the opener, which opens the attack on it.
class CaveView : public Router::RouterListener, public engine::LayoutOwner, public ProcessCenter::ServerTimeListener {
public:
    bool init() override { return true; }
    enum Page { kRooms = 1, kHelp = 2 };

    static CaveView* LOAD();

    ~CaveView() override;

    void setCloseCallback(engine::Invocation callback) { closeCallback_ = std::move(callback); }
    void setRefreshCallback(engine::Invocation callback) { refreshCallback_ = std::move(callback); }
    void setOpenRoomCallback(engine::Invocation callback) { openRoomCallback_ = std::move(callback); }

    void setLocation(int64_t locationId);
    // Records the page and nothing more; what is on screen does not change by this call alone.
    void switchTab(int page) { page_ = page; }
    void onTabButtonPress(engine::Object* sender);
    void loadDetails();
    void updateTotalCount();
    void onCellPress(CaveRoomCell* cell);
    void close();

    const go::CaveType& getCaveType() const { return caveType_; }
    const go::TowerType& getTowerType() const { return towerType_; }
    CaveRoomCell* getSelectedCell() const { return selectedCell_; }
    // A reference into this view, so the caller must take what it needs before the view is closed
    // and released.
    const pb::army::Army& getSelectedCaveArmy() const { return caveArmy_; }
    engine::Point getContentOffset() const;
    void setStartOffset(engine::Point offset) { startOffset_ = offset; }
    void setNeedOffset(bool need) { needOffset_ = need; }
    CaveViewTable* getTable() const { return tableLayer_; }

    void onServerTime(int64_t nowMs) override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void makeRows();
    void onGetCaveArmy(const GameServer::rttiMsg& envelope);
    // The reply itself is not read: its arrival is the sign to load the details again.
    void onResetDailyCaves(const GameServer::rttiMsg&) { loadDetails(); }
    void onCloseButtonPress() { closeCallback_.invoke(this); }
    void onRefreshButtonPress() { refreshCallback_.invoke(this); }

    engine::Layer* midLayer_ = nullptr;
    engine::SystemLabel* labelTotal_ = nullptr;
    engine::SystemLabel* labelTotal2_ = nullptr;
    engine::Label* labelTotalTime_ = nullptr;
    engine::Button* refreshButton_ = nullptr;
    CaveViewTable* tableLayer_ = nullptr;
    BaseDescriptionTable* descriptionTable_ = nullptr;

    int64_t locationId_ = 0;
    int page_ = kRooms;
    go::CaveType caveType_;
    go::TowerType towerType_;
    // May be null; the opener tests getSelectedCell() before it opens an attack.
    engine::Ref<CaveRoomCell> selectedCell_;
    pb::army::Army caveArmy_;
    engine::Point startOffset_;
    bool needOffset_ = false;
    bool waiting_ = false;
    bool resetHere_ = false;
    engine::Invocation closeCallback_;
    engine::Invocation refreshCallback_;
    engine::Invocation openRoomCallback_;
};
