#pragma once

#include <vector>

#include "army_command.pb.h"

#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "screens/clan/battles/ClanReportTab.h"

namespace engine {
class Button;
class Label;
class NineSlice;
class Sprite;
class SystemLabel;
}  // namespace engine
class ClanBattlesLayer;

/// One fight of the clan: who attacked whom, who won, what was taken, and buttons for the replay and the chat link.
class ClanBattlesTableCell : public engine::TableCell, public engine::LayoutOwner {
public:
    using Handler = void (ClanBattlesLayer::*)(const go::FightResult&);

    static ClanBattlesTableCell* Load();

    void setSelectors(ClanBattlesLayer* target, Handler link, Handler replay);
    void setResult(const go::FightResult& result, const std::vector<cm::ShortUserData>& users);
    void setUser(const cm::ShortUserData& user, bool first);
    static void setValue(int value, engine::Label* label);
    void setIsWin(bool win);
    const go::FightResult& getResult() const { return result_; }
    engine::Button* getRefButton() const { return refButton_; }
    engine::Button* getInfoButton() const { return infoButton_; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onRefButtonPress();
    void onInfoButtonPress();

    go::FightResult result_;
    ClanBattlesLayer* target_ = nullptr;
    Handler link_ = nullptr;
    Handler replay_ = nullptr;

    engine::NineSlice* backgroundWin_ = nullptr;
    engine::NineSlice* backgroundLose_ = nullptr;
    engine::Sprite* flagWinIco_ = nullptr;
    engine::Sprite* flagLoseIco_ = nullptr;
    engine::SystemLabel* nameFirstLabel_ = nullptr;
    engine::SystemLabel* nameSecondLabel_ = nullptr;
    engine::Sprite* rangFirstIco_ = nullptr;
    engine::Sprite* rangSecondIco_ = nullptr;
    engine::Label* oreLabel_ = nullptr;
    engine::Label* goldLabel_ = nullptr;
    engine::Label* woodLabel_ = nullptr;
    engine::Label* valorsLabel_ = nullptr;
    engine::Label* spiritsLabel_ = nullptr;
    engine::Label* timeLabel_ = nullptr;
    engine::Button* refButton_ = nullptr;
    engine::Button* infoButton_ = nullptr;
};

/// The battles tab of the clan window: the clan's recent fights, which only a general of the clan is told.
class ClanBattlesLayer : public ClanReportTab {
public:
    static ClanBattlesLayer* Load();

    void updateTable();
    void clearTable();
    const std::vector<go::FightResult>& getResults() const { return results_; }

    void onRefButtonPress(const go::FightResult& fight);
    void onInfoButtonPress(const go::FightResult& fight);
    /// The chat link of a fight, and the side from which its replay is seen: "0" for a fight against the clan.
    static std::string linkOf(const go::FightResult& fight);
    static std::string sideOf(const go::FightResult& fight);

    void onServerTime(int64_t) override { updateData(); }
    size_t numberOfCellsInTableView(engine::TableView*) override { return results_.size(); }
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onReport(const GameServer::rttiMsg& envelope);

    std::vector<go::FightResult> results_;
    std::vector<cm::ShortUserData> users_;

    engine::Label* tableFromTo_ = nullptr;
    engine::Label* tableResult_ = nullptr;
    engine::Label* tableTime_ = nullptr;
    engine::Label* tableReference_ = nullptr;
};
