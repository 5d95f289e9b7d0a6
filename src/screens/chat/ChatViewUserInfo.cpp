/*
 * Shows one name in a chat row's header, with an optional badge before it. The caller sets the
 * color and the greatest width first, then the user or the bare nick; setUserData finds the flags
 * for the tab and hands over to setNickName, which places the badge, cuts the nick and sizes the
 * node. A press on the name goes to the row's handler, and a press on the badge opens an alert
 * that explains it.
 */
#include "screens/chat/ChatViewUserInfo.h"

#include <algorithm>
#include <array>

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/rules/LocString.h"
#include "screens/chat/ChatView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"

namespace {

constexpr TextId kOwnNickText{837352};
constexpr TextId kOkText{40175125};
constexpr int kBadgePriority = kFirstTouchPriority + 89;

// Single bits that can be set together: a status of 9 is both administrator and moderator.
constexpr int kAdministratorStatus = 8;
constexpr int kModeratorStatus = 1;
constexpr int kTesterStatus = 256;

// The tag ties a badge's button to its entry, so a press can find the title and text again.
struct Badge {
    int tag;
    const char* picture;
    TextId title;
    TextId text;
};

constexpr std::array kBadges{
    Badge{1, "admin.png", 40930044, 40930107},  Badge{2, "moder.png", 40930047, 40930110},
    Badge{3, "tester.png", 40930050, 40930113}, Badge{4, "icon_lider.png", 728717, 42106924},
    Badge{5, "icon_zam.png", 728726, 42106927}, Badge{6, "icon_general.png", 728723, 42106921},
};

// Null for a tag outside the table, such as the 0 that badgeTag returns for no badge.
const Badge* badgeByTag(int tag) {
    for (const Badge& badge : kBadges) {
        if (badge.tag == tag) {
            return &badge;
        }
    }
    return nullptr;
}

// In the clan tab the flags are one role and are compared whole; elsewhere they are status bits,
// and the first match wins: 9 gives tag 1, the administrator's, and not 2.
int badgeTag(int tab, int flags) {
    if (tab == ChatView::kClanTab) {
        switch (flags) {
        case pb::guild::HEAD:
            return 4;
        case pb::guild::HEAD_HELPER:
            return 5;
        case pb::guild::GENERAL:
            return 6;
        default:
            return 0;
        }
    }
    if ((flags & kAdministratorStatus) != 0) {
        return 1;
    }
    if ((flags & kModeratorStatus) != 0) {
        return 2;
    }
    return (flags & kTesterStatus) != 0 ? 3 : 0;
}

}  // namespace

ChatViewUserInfo* ChatViewUserInfo::LOAD() {
    return loadLayout<ChatViewUserInfo>("ChatViewUserInfo");
}

void ChatViewUserInfo::bind(engine::Binder& layout) {
    layout.member("labelNick", labelNick_);
    layout.member("reButton", reButton_);
    layout.selector("onReButtonPress", &ChatViewUserInfo::onReButtonPress);
}

void ChatViewUserInfo::onLayoutLoaded() {
    reButton_->setTouchPriority(kBadgePriority);
}

void ChatViewUserInfo::setFontPrefs(engine::Color color) {
    labelNick_->setColor(color);
}

void ChatViewUserInfo::setUserData(const cm::ShortUserData& user, int tab) {
    tab_ = tab;
    int flags = 0;
    if (tab == ChatView::kClanTab) {
        const MyGuild& clan = *Client::sharedInstance()->getMyGuild();
        // Without a guild and a role the flags stay 0.
        if (clan.HasGuildAndRole()) {
            flags = clan.getRole(user.id());
        }
    } else {
        flags = static_cast<int>(user.status());
    }
    setNickName(user.nickname(), tab, flags);
}

void ChatViewUserInfo::setNickName(const std::string& nick, int tab, int flags) {
    nick_ = nick;
    // The player's own name is replaced on screen only; nick_ keeps the real one for the check in
    // onReButtonPress.
    const std::string shown = nick == Client::sharedInstance()->getUser().nickname() ? locString(kOwnNickText) : nick;
    if (const Badge* badge = badgeByTag(badgeTag(tab, flags))) {
        // If the picture can't be found the badge is left out and the name keeps its place.
        if (engine::SpriteFrame* frame = ContentManager::current().spriteFrameInternal(badge->picture)) {
            auto* button = engine::create<engine::Button>(engine::create<engine::NineSlice>(frame));
            button->setPreferredSize(frame->originalSize());
            button->setTouchPriority(kBadgePriority);
            button->setIgnoresAnchor(false);
            button->setAnchor({0, 0.5f});
            button->setPosition(labelNick_->position());
            button->setTag(badge->tag);
            button->addHandler(this, &ChatViewUserInfo::onButtonRolePress);
            labelNick_->parent()->addChild(button);
            // Makes room for the badge, which also narrows the nick: in a width of 150, a label
            // moved from 0 to 30 has 120 left.
            labelNick_->setPosition({labelNick_->position().x + button->contentSize().width, labelNick_->position().y});
        }
    }
    // A long nick would run out of the row: it is cut, and the whole one still goes to the row when pressed.
    const float room = maxWidth_ > 0 ? std::max(0.f, maxWidth_ - labelNick_->position().x) : 0;
    setTextCutToFit(*labelNick_, shown, room);
    // Covers badge and nick together; the row subtracts this width to find the room for the next
    // name.
    const engine::Size size{labelNick_->position().x + labelNick_->contentSize().width, contentSize().height};
    setContentSize(size);
    reButton_->setPreferredSize(size);
    reButton_->setPosition({size.width / 2, size.height / 2});
}

void ChatViewUserInfo::onReButtonPress() {
    // A press on the player's own name does nothing.
    if (nickHandler_ && nick_ != Client::sharedInstance()->getUser().nickname()) {
        // Hands over a copy, which lasts through the call even if the handler leads to this node
        // being freed.
        nickHandler_(std::string(nick_));
    }
}

void ChatViewUserInfo::onButtonRolePress(engine::Node* sender) {
    if (const Badge* badge = badgeByTag(sender->tag())) {
        AlertBoxView::showAlert(AlertBox::PIC_ALERT_03, locString(badge->title), locString(badge->text), {},
                                {AlertBox::button(locString(kOkText), AlertBox::GREEN, 0)});
    }
}
