/*
 * Opens a popup menu beside a row of the clan list and turns its buttons into game commands.
 * onMemberEdit stores the row's player in openRow_, looks up what the viewer's role allows and
 * lets updateEditMenu build the popup. The button handlers shown here read openRow_, send their
 * command or open another view, and end in closeInfo. Role changes take a longer way: an alert
 * asks first, and its answer arrives in one of the confirm methods, which share changeRole.
 * openRow_ stays set after the menu closes, so a late answer still finds its player.
 */
#include <array>

#include "engine/control/Button.h"
#include "logic/command/ClanCommands.h"
#include "logic/command/MapCommands.h"
#include "logic/core/FormatText.h"
#include "logic/model/Client.h"
#include "logic/model/clan/ClanRules.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/rules/LocString.h"
#include "screens/clan/ClanSummary.h"
#include "screens/clan/ClanSummaryTable.h"
#include "screens/clan/ClanSummaryTableCell.h"
#include "screens/post/NewLetterView.h"
#include "screens/startup/LoadingView.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"
#include "ui/widget/window/ModalView.h"

namespace {

constexpr int kMenuButtonPriority = kFirstTouchPriority + 84;
constexpr int kMenuPriority = kFirstTouchPriority + 85;
constexpr int kLetterPriority = kFirstTouchPriority + 75;
constexpr int kTopButton = 6;
constexpr int kConfirmTag = 1;
constexpr float kRowPointY = 13;

constexpr TextId kApproveText{1413137};
// The ids of the three role captions are the ones the rows use for HEAD, HEAD_HELPER and GENERAL,
// so a button reads the same as the role it gives.
constexpr TextId kHeadText{728717};
constexpr TextId kHeadHelperText{728726};
constexpr TextId kGeneralText{728723};
constexpr TextId kRemoveText{1413134};
constexpr TextId kLookText{40503864};
constexpr TextId kMailText{25066};
constexpr TextId kUnignoreText{40347244};
constexpr TextId kAttentionText{1694298};
constexpr TextId kTooFewText{40331546};
constexpr TextId kOkText{40175125};

using Handler = void (ClanSummary::*)();
using Confirmation = void (ClanSummary::*)(int);

// Pairs the alert that asks about a role with the method that receives the answer. The position in
// kRoleChanges is the numeric value of a ClanRole, so the rows must keep the order of that enum.
struct RoleChange {
    AlertPreset preset;
    Confirmation confirm;
};

constexpr std::array<RoleChange, 3> kRoleChanges{{
    {AlertPreset::RolePromoted, &ClanSummary::onSetHeadConfirm},
    {AlertPreset::RoleDemoted, &ClanSummary::onSetHeadHelperConfirm},
    {AlertPreset::RoleLeader, &ClanSummary::onSetGeneralConfirm},
}};

// One rule of the menu: the viewer's role, the role of the player in the row, and which buttons
// that pair may see. The four flags stand in the order of updateEditMenu's parameters.
struct Permissions {
    pb::guild::GuildRole own;
    pb::guild::GuildRole row;
    bool head;
    bool headHelper;
    bool general;
    bool remove;
};

// A pair that is not listed gets no role button and no remove button. A viewer who is a plain
// MEMBER has no entry at all, so his menu offers only the look, mail and unignore buttons. Each
// pair occurs once; onMemberEdit does not stop at the first match, so a second entry for a pair
// would override the first.
constexpr Permissions kPermissions[] = {
    {pb::guild::HEAD, pb::guild::HEAD_HELPER, true, false, true, true},
    {pb::guild::GENERAL, pb::guild::HEAD_HELPER, false, false, true, false},
    {pb::guild::HEAD, pb::guild::GENERAL, true, true, false, true},
    {pb::guild::HEAD_HELPER, pb::guild::GENERAL, false, true, false, true},
    {pb::guild::HEAD, pb::guild::MEMBER, true, true, true, true},
    {pb::guild::HEAD_HELPER, pb::guild::MEMBER, false, true, true, true},
    {pb::guild::GENERAL, pb::guild::MEMBER, false, false, true, false},
    {pb::guild::HEAD, pb::guild::NOTINGUILD, false, false, false, true},
    {pb::guild::HEAD_HELPER, pb::guild::NOTINGUILD, false, false, false, true},
};

}  // namespace

void ClanSummary::onMemberEdit(ClanSummaryTableCell* row) {
    // Keeps the player's data and the request flag instead of the row pointer, so the handlers do
    // not depend on the row still being in the table when a button is pressed.
    openRow_ = OpenRow{row->getUserData(), row->getIsNeofit()};
    const MyGuild& mine = *Client::sharedInstance()->getMyGuild();
    const pb::guild::GuildRole own = mine.getRole();
    const pb::guild::GuildRole theirs = mine.getRole(row->getUserData().id());
    Permissions allowed{own, theirs, false, false, false, false};
    for (const Permissions& entry : kPermissions) {
        if (entry.own == own && entry.row == theirs) {
            allowed = entry;
        }
    }
    updateEditMenu(allowed.head, allowed.headHelper, allowed.general, allowed.remove);
    // The popup may have failed to load, and it must be complete before its size is read, so it is
    // placed only after updateEditMenu. The start is a point at the table's right edge, in the
    // row's own coordinates. With local at (600, 300), a menu of 200 by 160 and a row 68 high, the
    // position becomes (500, 186).
    if (menu_) {
        const engine::Point point = row->toWorld({tableLayer_->contentSize().width, scaled(kRowPointY)});
        const engine::Point local = toLocal(point);
        const engine::Size size = menu_->contentSize();
        menu_->setPosition({local.x - size.width / 2, local.y - size.height / 2 - row->contentSize().height / 2});
    }
}

// Builds a new popup on each call and drops the previous one, so buttons and handlers of an
// earlier player cannot linger. Without an open row it does nothing; if the layout does not load,
// menu_ stays empty and callers must check it.
void ClanSummary::updateEditMenu(bool head, bool headHelper, bool general, bool remove) {
    if (!openRow_) {
        return;
    }
    if (menu_) {
        menu_->removeFromParent();
        menu_.reset();
    }
    BuildingPopupMenuView* menu = BuildingPopupMenuView::Load();
    if (!menu) {
        return;
    }
    menu_ = menu;
    addChild(menu);
    WindowManagerOld::current().registerWindow(this);
    menu->resetClickHandlers();
    for (int index = 1; index <= kTopButton; ++index) {
        menu->getButtonByIndex(index)->setTouchPriority(kMenuButtonPriority);
    }
    menu->setHeaderLabel(openRow_->player.nickname());
    menu->setMineLayerVisiable(false);
    menu->showInfoNode(false);
    menu->showInfoIcon(false);

    // Buttons are filled from slot 6 downwards, and n is the next free slot. A HEAD opening a
    // MEMBER uses 6, 5, 4 and 3 for the three roles and removal, which leaves 2 for look and 1 for
    // mail. A request with removal allowed uses 6 and 5, then look takes 4 and mail 3.
    int n = kTopButton;
    const auto place = [&](int index, const std::string& icon, BuildingPopupMenuView::IconColor colour, TextId text,
                           Handler handler) {
        engine::Button* button = menu->getButtonByIndex(index, icon, colour);
        button->setTitleFont(fonts::kBodyShadow);
        button->setTitle(locString(text));
        button->setVisible(true);
        button->setTouchPriority(kMenuButtonPriority);
        button->addHandler(this, handler);
    };
    using Colour = BuildingPopupMenuView::IconColor;
    if (openRow_->request) {
        place(n--, "icon_context_army.png", Colour::Green, kApproveText, &ClanSummary::onApprove);
    } else {
        if (head) {
            place(n--, "icon_context_lider.png", Colour::Green, kHeadText, &ClanSummary::onSetHead);
        }
        if (headHelper) {
            place(n--, "icon_context_zam.png", Colour::Green, kHeadHelperText, &ClanSummary::onSetHeadHelper);
        }
        if (general) {
            place(n--, "icon_context_general.png", Colour::Green, kGeneralText, &ClanSummary::onSetGeneral);
        }
    }
    if (remove) {
        place(n--, "icon_context_cancel.png", Colour::Blue, kRemoveText, &ClanSummary::onDelete);
    }
    place(n, "icon_context_look.png", Colour::Green, kLookText, &ClanSummary::onUserShow);
    place(n - 1, "icon_context_mail.png", Colour::Green, kMailText, &ClanSummary::onUserMail);
    // Look and mail do not lower n, so the next slot is n - 2. With all four optional buttons
    // shown that would be slot 0, which does not exist, and the unignore button is left out.
    if (n - 2 >= 1 && Client::sharedInstance()->getPostOffice()->isIgnoreMailFrom(openRow_->player.id())) {
        place(n - 2, "", Colour::Green, kUnignoreText, &ClanSummary::onIgnore);
    }

    // A guard left from the previous popup is resumed and released before the new one is created,
    // since menuGuard_ holds only one.
    if (menuGuard_) {
        menuGuard_->resume();
        menuGuard_.reset();
    }
    menuGuard_ = GraphicUtils::ModalView::create(menu, kMenuPriority);
    menuGuard_->setOnOut({this, &ClanSummary::closeInfo});
    menu->updateView(kTopButton);
    menu->setVisible(true);
}

// Also runs when the guard reports an out event. Both parts test their pointer first, so a
// repeated call changes nothing. openRow_ is left alone on purpose of changeRole, which may need
// it later.
void ClanSummary::closeInfo() {
    if (menuGuard_) {
        menuGuard_->resume();
        menuGuard_.reset();
    }
    if (menu_) {
        menu_->removeFromParent();
        menu_.reset();
        WindowManagerOld::current().unregisterWindow(this);
    }
}

void ClanSummary::onApprove() {
    if (openRow_) {
        gameCommand::GRequestApprove::create(openRow_->player.id())->execute(false);
    }
    closeInfo();
}

void ClanSummary::onDelete() {
    if (openRow_) {
        // The same button serves both kinds of row: a request is declined, while a member is
        // removed from the clan.
        if (openRow_->request) {
            gameCommand::GRequestDecline::create(openRow_->player.id())->execute(false);
        } else {
            gameCommand::GMemberDelete::create(openRow_->player.id())->execute(false);
        }
    }
    closeInfo();
}

void ClanSummary::onUserShow() {
    if (openRow_) {
        LoadingView::showLoading(loadingScreen::GUEST_CITY_ANONYM, loadingScreen::LOOK,
                                 gameCommand::GetGuestCity::create(openRow_->player.id(), nullptr), {0, 0},
                                 LoadingView::kNoResource);
    }
    closeInfo();
}

void ClanSummary::onUserMail() {
    if (openRow_) {
        NewLetterView::createWithId(openRow_->player.id(), kLetterPriority);
    }
    closeInfo();
}

void ClanSummary::onIgnore() {
    PostOffice& mail = *Client::sharedInstance()->getPostOffice();
    // The ignore state is read again at the press, because it may have changed since the menu was
    // built.
    if (openRow_ && mail.isIgnoreMailFrom(openRow_->player.id())) {
        mail.unIgnoreMailFrom(openRow_->player.id(), openRow_->player.nickname().c_str());
    }
    closeInfo();
}

// Checks the clan's size before asking anything, so a clan that is too small gets an explanation
// instead of a confirmation alert.
void ClanSummary::showAlertOnRoleChanging(ClanRole role) {
    const int members = Client::sharedInstance()->getMyGuild()->getGuild().guild().members__size();
    const int least = clanRules::minMembersForRoles();
    if (members > least) {
        showAllertOnRoleChanged(role);
    } else {
        showAllertOnFailClanSizeRoleChange(least);
    }
}

void ClanSummary::showAllertOnRoleChanged(ClanRole role) {
    // The role is used directly as an index: value 0 leads to onSetHeadConfirm. A value past the
    // third entry makes at() throw rather than read beyond the array.
    const RoleChange& change = kRoleChanges.at(static_cast<size_t>(role));
    AlertBoxView::showAlertDefault(change.preset, {this, change.confirm}, kConfirmTag, 0);
}

// Only informs: the alert has no callback, so closing it changes no role. The number is made into
// text first and then put into the localized sentence.
void ClanSummary::showAllertOnFailClanSizeRoleChange(int least) {
    AlertBoxView::showAlert(AlertBox::PIC_ALERT_06, locString(kAttentionText),
                            formatText(locString(kTooFewText), formatText("%d", least)), {},
                            {AlertBox::button(locString(kOkText), AlertBox::GREEN, 0)});
}

// Common end of the three confirm methods. Only the answer tagged kConfirmTag sends the command;
// any other tag returns at once and leaves an open menu as it is.
void ClanSummary::changeRole(int tag, pb::guild::GuildRole role) {
    if (tag != kConfirmTag || !openRow_) {
        return;
    }
    gameCommand::GMemberUpdate::create(openRow_->player.id(), role)->execute(false);
    closeInfo();
}

void ClanSummary::onSetHeadConfirm(int tag) {
    changeRole(tag, pb::guild::HEAD);
}

void ClanSummary::onSetHeadHelperConfirm(int tag) {
    changeRole(tag, pb::guild::HEAD_HELPER);
}

void ClanSummary::onSetGeneralConfirm(int tag) {
    changeRole(tag, pb::guild::GENERAL);
}
