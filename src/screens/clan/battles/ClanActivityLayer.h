#pragma once

#include <optional>
#include <string>
#include <vector>

#include "army.pb.h"
#include "common.pb.h"

#include "engine/base/Ref.h"
#include "engine/control/TableView.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "screens/clan/battles/ClanReportTab.h"

namespace engine {
class Button;
class Label;
class NineSlice;
class Sprite;
}  // namespace engine
class ClanActivityLayer;
class PostViewLetterCellFightTable;

/// A picture holder that layouts may place.
class ClanActivityArmyIcon : public engine::Layer, public engine::LayoutOwner {
public:
    bool init() override { return true; }
    /// Centres the picture of that name in the holder; a missing picture adds nothing.
    void setImage(const std::string& name);

private:
    void bind(engine::Binder& layout) override;

    engine::Layer* layerPicture_ = nullptr;
};

/// One march between the clan and another player: who attacks whom with what, when it strikes, and a paid speed-up
/// of a clan mate's attack or a paid look at an attack on a clan mate.
class ClanActivityTableCell : public engine::TableCell, public engine::LayoutOwner {
public:
    using Handler = void (ClanActivityLayer::*)(const pb::army::Army&);

    static ClanActivityTableCell* Load();

    void setSelectors(ClanActivityLayer* target, Handler speedup, Handler view);
    void setBattle(const pb::army::Army& army, const std::vector<cm::ShortUserData>& users);
    /// True while the impact lies ahead.
    bool updateTime(int64_t serverTimeMs);
    void setIsDanger(bool danger);
    bool isDanger() const { return danger_; }
    bool areUnitsKnown() const { return unitsKnown_; }
    const pb::army::Army& getArmy() const { return army_; }
    engine::Button* getSpeedupButton() const { return speedupButton_; }
    engine::Button* getViewButton() const { return viewButton_; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void showUser(const cm::ShortUserData* user, engine::Label* nick, engine::Sprite* rank);
    void onSpeedupButtonPress();
    void onViewButtonPress();

    pb::army::Army army_;
    ClanActivityLayer* target_ = nullptr;
    Handler speedup_ = nullptr;
    Handler view_ = nullptr;
    bool danger_ = false;
    bool unitsKnown_ = false;

    engine::NineSlice* backgroundAttack_ = nullptr;
    engine::NineSlice* backgroundDanger_ = nullptr;
    engine::Sprite* attackIco_ = nullptr;
    engine::Sprite* dangerIco_ = nullptr;
    engine::Sprite* rangFirstIco_ = nullptr;
    engine::Sprite* rangSecondIco_ = nullptr;
    engine::Label* nameFirstLabel_ = nullptr;
    engine::Label* nameSecondLabel_ = nullptr;
    PostViewLetterCellFightTable* armyLayer_ = nullptr;
    engine::Label* exacTimeLabel_ = nullptr;
    engine::Label* timeLeftLabel_ = nullptr;
    engine::Button* speedupButton_ = nullptr;
    engine::Button* viewButton_ = nullptr;
};

/// The activity tab of the clan window: the marches under way between the clan and other players, which only a
/// general of the clan is told.
class ClanActivityLayer : public ClanReportTab {
public:
    static constexpr int kConfirmTag = 2;
    static constexpr int kReportTicks = 10;

    static ClanActivityLayer* Load();

    void updateTable();
    void clearTable();
    const std::vector<pb::army::Army>& getArmies() const { return armies_; }
    const std::vector<engine::Ref<ClanActivityTableCell>>& getRowCells() const { return rowCells_; }

    void onSpeedup(const pb::army::Army& army);
    void onView(const pb::army::Army& army);
    void alertHandler(int tag, engine::Object* sender);
    void viewAlertHandler(int tag, engine::Object* sender);

    void onServerTime(int64_t nowMs) override;
    size_t numberOfCellsInTableView(engine::TableView*) override { return armies_.size(); }
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onReport(const GameServer::rttiMsg& envelope);
    void onArmyShow(const GameServer::rttiMsg& envelope);
    void onSpeedupReply(const GameServer::rttiMsg&) { updateData(); }

    std::vector<pb::army::Army> armies_;
    std::vector<cm::ShortUserData> users_;
    /// Held here, because the table lets go of a row that scrolls away while the tick still reaches it.
    std::vector<engine::Ref<ClanActivityTableCell>> rowCells_;
    std::optional<pb::army::Army> selectedArmy_;
    int selectedPrice_ = 0;
    int reportCountdown_ = 0;

    engine::Label* tableFromTo_ = nullptr;
    engine::Label* tableArmy_ = nullptr;
    engine::Label* tableTime_ = nullptr;
};
