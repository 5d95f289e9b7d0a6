#pragma once

#include <cstdint>
#include <optional>

#include "guild.pb.h"

#include "engine/base/Delegate.h"
#include "engine/control/EditBox.h"
#include "engine/control/TextField.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/window/WindowManagerOld.h"

namespace engine {
class Button;
class Label;
}  // namespace engine
namespace GraphicUtils {
class ModalView;
}
class BuildingPopupMenuView;
class ClanSummaryTable;
class ClanSummaryTableCell;
class TabardIconBig;
class TimeLayer;
class WindowHelpView;
class stubEditBoxDelegate;

/// One clan on a panel: emblem, name and description, members and requests, valor and its requirement, gifts, the
/// level's bonus, the season, and what the player may do there: join, leave, edit, write to all, raise the level.
/// The player's own clan shows more than another.
class ClanSummary : public engine::Layer, public engine::LayoutOwner, public BackButtonInterface {
public:
    using ClanCallback = engine::Delegate<const pb::guild::Guild&>;
    enum ClanRole { kHeadRole = 0, kHeadHelperRole = 1, kGeneralRole = 2 };

    static ClanSummary* Load();

    ~ClanSummary() override;
    bool init() override { return true; }

    void loadMyClan();
    /// `foreign` for a clan that a search panel shows: its rows start afresh and none is managed.
    void loadClan(const pb::guild::Guild& clan, bool foreign);
    const pb::guild::Guild& getClan() const { return clan_; }

    void setJoinSelector(ClanCallback callback) { joinCallback_ = std::move(callback); }
    void setSelectorShowMore(ClanCallback callback) { showMoreCallback_ = std::move(callback); }
    void setLeaveSelector(ClanCallback callback) { leaveCallback_ = std::move(callback); }
    void showButtonMore(bool more);
    void setLeaveButton();
    void setManagable(ClanSummaryTableCell* cell, int64_t clanId, int64_t userId, bool foreign);
    /// Shortens the panel for the room of a search panel.
    void cropForSearch();
    /// Lays the clan's name at its own size within the card, on a second line where one does not hold it, and cuts
    /// only what two do not hold; the description stands under it.
    void keepNameInCard() { nameInCard_ = true; }
    void showGifts(bool) {}
    void showWindowHelp();
    /// Where the card, the clan's figures and the members stand on the screen, for the quick help's holes: a window
    /// grown into a tall screen has the card and the figures higher, and the members taller, than the help's layout.
    engine::Rect cardBox() const;
    engine::Rect figuresBox() const;
    engine::Rect membersBox() const;

    ClanSummaryTable* getTable() const { return tableLayer_; }
    engine::TextField* getGuildDescriptionInput() const { return publicInput_; }
    engine::TextField* getInputPrivateDescription() const { return privateInput_; }
    engine::EditBox* getRateInput() const { return rateInput_; }

    void onMemberGift(ClanSummaryTableCell* row);
    void onMemberEdit(ClanSummaryTableCell* row);
    void updateEditMenu(bool head, bool headHelper, bool general, bool remove);
    BuildingPopupMenuView* getEditMenu() const { return menu_; }
    void closeInfo();
    /// While a member's menu is open the back key closes it, before the window.
    void keyBackClicked() override { closeInfo(); }

    void onJoinButtonPress();
    void onLeaveButtonPress();
    void onEditButtonPress();
    void onSaveButtonPress();
    void onOpenKeyboardButtonPress();
    void onButtonInputPrivatePress();
    void onButtonBroadcastPress();
    void onButtonUpgradePress();
    void onButtonHelpClosePress();

    void onApprove();
    void onDelete();
    void onUserShow();
    void onUserMail();
    void onIgnore();
    void onSetHead() { showAlertOnRoleChanging(kHeadRole); }
    void onSetHeadHelper() { showAlertOnRoleChanging(kHeadHelperRole); }
    void onSetGeneral() { showAlertOnRoleChanging(kGeneralRole); }
    void showAlertOnRoleChanging(ClanRole role);
    void showAllertOnRoleChanged(ClanRole role);
    void showAllertOnFailClanSizeRoleChange(int least);
    void onSetHeadConfirm(int tag);
    void onSetHeadHelperConfirm(int tag);
    void onSetGeneralConfirm(int tag);

private:
    /// The player of the open menu, as the row showed him when the menu opened: a clan change may free the row.
    struct OpenRow {
        cm::ShortUserData player;
        bool request = false;
    };

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    ClanSummaryTableCell* rowFor(int64_t userId, int64_t clanId, bool foreign);
    /// The player's own row shows the level that his hall has now.
    static void showOwnHallLevel(cm::ShortUserData& own);
    void changeRole(int tag, pb::guild::GuildRole role);
    void showEditing(bool editing);
    /// Whether a gift can be sent now: an inconsistent count, as before the first load, leaves none.
    bool giftLeft() const { return giftsRemain_ >= 1 && giftsRemain_ <= giftsMax_; }

    ClanCallback joinCallback_;
    ClanCallback showMoreCallback_;
    ClanCallback leaveCallback_;
    pb::guild::Guild clan_;
    bool showMore_ = false;
    /// Whether the last `loadClan` showed another clan than the one before.
    bool freshClan_ = false;
    int giftsRemain_ = -1;
    int giftsMax_ = -1;
    std::optional<OpenRow> openRow_;
    engine::Ref<BuildingPopupMenuView> menu_;
    engine::Ref<GraphicUtils::ModalView> menuGuard_;
    engine::Ref<engine::TextField> publicInput_;
    engine::Ref<engine::TextField> privateInput_;
    engine::Ref<engine::EditBox> rateInput_;
    engine::Ref<stubEditBoxDelegate> rateProxy_;

    engine::Ref<TabardIconBig> tabardLayer_;
    engine::Ref<engine::Label> notAClan_;
    engine::Ref<ClanSummaryTable> tableLayer_;
    engine::Ref<engine::Label> clanName_;
    void layOutNameInCard(const std::string& name);
    bool nameInCard_ = false;
    /// Where the layout puts the name and the description, and the room it gives the description.
    struct CardLayout {
        engine::Point name;
        engine::Point description;
        engine::Size descriptionRoom;
    };
    std::optional<CardLayout> cardLayout_;
    engine::Ref<engine::Label> clanDescription_;
    engine::Ref<engine::Label> membersLabelHead_;
    engine::Ref<engine::Label> membersLabelHead2_;
    engine::Ref<engine::Label> valorLabelHead_;
    engine::Ref<engine::Label> valorLabelCount_;
    engine::Ref<engine::Label> labelValorRequestText_;
    engine::Ref<engine::Node> labelValorRequestImg_;
    engine::Ref<engine::Label> labelValorRequestValue_;
    engine::Ref<engine::Layer> joinLayer_;
    engine::Ref<engine::Layer> layerJoin_;
    engine::Ref<engine::Label> joinCost_;
    engine::Ref<engine::Label> joinValor_;
    engine::Ref<engine::Button> joinButton_;
    engine::Ref<engine::Layer> rateRestrictionLayer_;
    engine::Ref<engine::Label> needRateLabel_;
    engine::Ref<engine::Label> needRateCount_;
    engine::Ref<engine::Label> needRateRestriction_;
    engine::Ref<engine::Layer> leaveLayer_;
    engine::Ref<engine::Button> leaveButton_;
    engine::Ref<engine::Button> editButton_;
    engine::Ref<engine::Layer> saveLayer_;
    engine::Ref<engine::Button> saveButton_;
    engine::Ref<engine::Layer> guildDescInputLayer_;
    engine::Ref<engine::Layer> layerInputPublic_;
    engine::Ref<engine::Layer> layerInputPrivate_;
    engine::Ref<engine::Layer> rateInputLayer_;
    engine::Ref<engine::Button> openKeyboardButton_;
    engine::Ref<engine::Button> buttonInputPrivate_;
    engine::Ref<engine::Layer> layerMembers_;
    /// The clan's emblem, name and description, and its figures under them, beside the members.
    engine::Ref<engine::Layer> layerCard_;
    engine::Ref<engine::Layer> layerFigures_;
    engine::Ref<engine::Button> buttonBroadcast_;
    engine::Ref<engine::Button> buttonUpgrade_;
    engine::Ref<engine::Layer> giftsLayer_;
    engine::Ref<engine::Label> labelGiftHead_;
    engine::Ref<engine::Label> giftsLeftLabel_;
    engine::Ref<engine::Label> labelJoinOverflow_;
    engine::Ref<engine::Layer> layerBonus_;
    engine::Ref<engine::Label> labelBonusHead_;
    engine::Ref<engine::Label> labelBonusValue_;
    engine::Ref<engine::Layer> layerActivityScore_;
    engine::Ref<engine::Label> labelActivityScoreHeader_;
    engine::Ref<engine::Label> labelActivityScoreValue_;
    engine::Ref<engine::Layer> layerSeasonTime_;
    engine::Ref<engine::Label> labelSeasonTimeHeader_;
    engine::Ref<TimeLayer> timeLayerSeason_;
    engine::Ref<engine::Layer> layerSupportRequest_;
    engine::Ref<engine::Label> labelSupportRequestHeader_;
    engine::Ref<engine::Label> labelSupportRequestValue_;
    engine::Ref<engine::Layer> prizeLayer_;
    engine::Ref<engine::Node> backGround_;
    engine::Ref<engine::Label> labelDescPublicHead_;
    engine::Ref<engine::Label> labelDescPrivateHead_;
    engine::Ref<WindowHelpView> layerFastHelp_;
};
