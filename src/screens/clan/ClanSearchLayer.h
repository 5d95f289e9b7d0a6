#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "guild_command.pb.h"

#include "engine/base/Delegate.h"
#include "engine/control/EditBox.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/net/Router.h"

namespace engine {
class Button;
class Label;
}  // namespace engine
namespace GraphicUtils {
class ModalView;
}
class BuildingPopupMenuView;
class ClanSearchTableCell;
class ClanSummary;
class TimeLayer;
class WindowHelpView;
class stubEditBoxDelegate;

/// The list of clans on one tab of the clan window: in search mode the clans that take members, those the player has
/// asked to join on top, and a search by name; in top mode the hundred best clans with their places and the season's
/// end. A row opens its clan in the embedded summary.
class ClanSearchLayer : public Router::RouterListener,
                        public engine::LayoutOwner,
                        public engine::EditBoxDelegate,
                        public engine::TableDataSource,
                        public engine::TableDelegate,
                        public BackButtonInterface {
public:
    /// The layout gives the size.
    bool init() override { return true; }
    using ClanCallback = engine::Delegate<const pb::guild::Guild&>;

    static constexpr int kListSize = 100;

    static ClanSearchLayer* Load(bool top);

    ~ClanSearchLayer() override;

    ClanSummary* getSummary() const { return summary_; }
    engine::EditBox* getGuildNameInput() const { return editBox_; }
    pb::guild::Guild getSelectedClan() const { return selectedClan_; }
    bool getIsTop100() const { return top_; }
    void setIsTop100(bool top);
    void setSelectorView(ClanCallback callback) { viewCallback_ = std::move(callback); }
    /// The clans as the table shows them: the first is the lowest row.
    const std::vector<pb::guild::Guild>& getClans() const { return clans_; }
    bool isBackMode() const { return backMode_; }

    void showMore();
    /// The player's clan has changed: a clan shown that has become his is shown as his, and one that has not offers
    /// a member of a clan no join.
    void onMyClanChange();
    void showWindowHelp();
    void onSearchButtonPress();
    void onBackButtonPress();
    void onButtonHelpClosePress();
    void retrieveGuild(const pb::guild::Guild& clan);
    void onClanSelect(const pb::guild::Guild& clan);
    void onUserSelect(ClanSearchTableCell* row, const pb::guild::GuildMember& head);
    void updateTable();
    void clearTable() { clans_.clear(); }

    /// The order of the top list, weakest first.
    static bool guildTopCompare(const pb::guild::Guild& a, const pb::guild::Guild& b);
    /// Whether `a` is a clan that the player has asked to join.
    static bool guildCompare(const pb::guild::Guild& a, const pb::guild::Guild&);

    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;

    size_t numberOfCellsInTableView(engine::TableView*) override { return clans_.size(); }
    engine::Size cellSizeForTable(engine::TableView*) override;
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    void tableCellTouched(engine::TableView*, engine::TableCell* cell) override;
    /// The back key closes the menu over a clan's head, and then a clan shown from the list, before the window.
    void keyBackClicked() override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    /// Takes the back key while the menu or a clan from the list is shown, and leaves it to the window otherwise.
    void updateBackKey();
    void requestList();
    void onGGetList(const GameServer::rttiMsg& envelope);
    void onGFind(const GameServer::rttiMsg& envelope);
    void orderList();
    void setIsBackButton(bool on);
    void closePopup();
    void onUserLook();
    void onUserMail();
    void onUserUnignore();
    void showHelpWhileSummaryShown(engine::Object* sender);

    bool top_ = false;
    std::vector<pb::guild::Guild> clans_;
    pb::guild::Guild selectedClan_;
    bool backMode_ = false;
    std::string pendingTitle_;
    int64_t selectedPlayerId_ = -1;
    cm::ShortUserData selectedPlayer_;
    engine::Ref<BuildingPopupMenuView> popup_;
    engine::Ref<GraphicUtils::ModalView> popupGuard_;
    engine::TableView* table_ = nullptr;
    engine::Ref<engine::EditBox> editBox_;
    engine::Ref<stubEditBoxDelegate> editBoxProxy_;
    ClanCallback viewCallback_;

    engine::Ref<engine::Layer> tableLayer_;
    engine::Ref<engine::Layer> resultLayer_;
    engine::Ref<ClanSummary> summary_;
    engine::Ref<engine::Label> searchHead_;
    engine::Ref<engine::Layer> searchInputLayer_;
    engine::Ref<engine::Button> searchButton_;
    engine::Ref<engine::Button> backButton_;
    engine::Ref<engine::Label> emptySearch_;
    engine::Ref<engine::Layer> layerSearch_;
    engine::Ref<engine::Layer> layerHeadSearch_;
    engine::Ref<engine::Layer> layerHeadTop_;
    engine::Ref<engine::Layer> layerTopHead_;
    engine::Ref<TimeLayer> timeLayerTop_;
    engine::Ref<WindowHelpView> layerFastHelp_;
};
