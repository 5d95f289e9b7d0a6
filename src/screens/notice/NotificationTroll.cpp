/*
 * Keeps a list of notices received from the notification centre and draws attention to those that
 * turn new. Notices come in through onAdd, onUpdate and onDelete, and each of these ends in
 * refreshTable, except for a blocked type, which onAdd drops at the door. A notice that goes from
 * seen to new also passes through alarm to showIcon, which fills the icon slots from the front.
 * The layout has to be loaded before any of this, and doSubscribe has to be called for notices to
 * arrive, since loading registers only with the task centre.
 */
#include "screens/notice/NotificationTroll.h"

#include <algorithm>
#include <tuple>

#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "screens/notice/NotificationsView.h"
#include "ui/layout/LayoutHelper.h"

namespace action = engine::action;

namespace {

constexpr float kBlinkSeconds = 0.1f;
constexpr int kShortestOpenMs = 2000;
constexpr int kOpenSpreadMs = 7000;

GameNotificationCenter& centre() {
    return *Client::sharedInstance()->getGameNotificationCenter();
}

void setPicture(engine::Sprite& sprite, const std::string& name) {
    sprite.setFrame(ContentManager::current().spriteFrame(name));
}

// Walks the whole subtree but fades only sprites and labels. The run lasts 0.3 + 0.1 + 1.5 + 2 =
// 3.9 seconds and ends faded out, so the arrow is gone from sight while its layer stays visible.
void flash(engine::Node& node) {
    if (dynamic_cast<engine::Sprite*>(&node) || dynamic_cast<engine::Label*>(&node)) {
        node.runAction(action::sequence(
            {action::fadeOut(0), action::delay(0.3f), action::fadeIn(0.1f), action::delay(1.5f), action::fadeOut(2)}));
    }
    for (engine::Node* child : node.children()) {
        flash(*child);
    }
}

void animateArrow(engine::Layer& arrow) {
    flash(arrow);
    // The first move starts at 0.4 seconds, just as the fade-in of flash ends. The steps add up to
    // -20 + 30 - 10 = 0, so the arrow comes to rest where it began.
    arrow.runAction(action::sequence({action::delay(0.4f), action::moveBy(0.3f, {-20, 0}),
                                      action::moveBy(0.15f, {30, 0}), action::moveBy(0.05f, {-10, 0})}));
}

}  // namespace

NotificationTroll* NotificationTroll::load() {
    return loadLayout<NotificationTroll>("NotificationTroll");
}

// The flag is negated because false sorts before true: a new notice of group 5 comes before a seen
// one of group 1.
bool NotificationTroll::compareNotifs(const GameNotification& a, const GameNotification& b) {
    return std::tuple(!a.isNew(), a.group, a.sorter) < std::tuple(!b.isNew(), b.group, b.sorter);
}

NotificationTroll::~NotificationTroll() {
    // Both centres were given a plain pointer to this object, so it must be withdrawn before the
    // object is gone.
    centre().removeListner(this);
    Client::sharedInstance()->getTaskCenter()->removeListener(this);
}

void NotificationTroll::bind(engine::Binder& layout) {
    layout.member("spriteBack", spriteBack_);
    layout.member("spriteAlarm", spriteAlarm_);
    layout.member("spriteEyes", spriteEyes_);
    layout.member("buttonOpenNotif", buttonOpenNotif_);
    for (size_t index = 0; index < icons_.size(); ++index) {
        // Slots count from 0 but the layout's names from 1: slot 0 takes layerIcon1,
        // spriteIcon1Back and so on.
        const std::string number = std::to_string(index + 1);
        NotifIcon& slot = icons_[index];
        layout.member("layerIcon" + number, slot.layer);
        layout.member("spriteIcon" + number + "Back", slot.back);
        layout.member("spriteIcon" + number, slot.icon);
        layout.member("layerArrow" + number, slot.arrowLayer);
        layout.member("spriteArrow" + number, slot.arrow);
        layout.member("labelArrow" + number, slot.title);
        layout.member("buttonIcon" + number, slot.button);
    }
    layout.selector("onIconPress", &NotificationTroll::onIconPress);
}

void NotificationTroll::onLayoutLoaded() {
    setPicture(*spriteBack_, "notice_normal.png");
    spriteBack_->setAnchor({1, 0.5f});
    spriteEyes_->setVisible(false);
    blinkAfter(1);
    // The state starts as TROLL_NONE, so this call is not dropped as a repeat and really hides the
    // alarm and the slots.
    setState(TROLL_QUIET);
    Client::sharedInstance()->getTaskCenter()->addListener(this);
}

void NotificationTroll::addInvocation(NoticeType type, Press press) {
    // An empty press is ignored and leaves an earlier entry in place, so it cannot be used to
    // remove one.
    if (press) {
        presses_[type] = std::move(press);
    }
}

void NotificationTroll::useInvocation(NoticeType type, engine::Object* sender) {
    if (const auto found = presses_.find(type); found != presses_.end()) {
        found->second(sender);
    }
}

void NotificationTroll::doSubscribe() {
    centre().removeListner(this);
    centre().addListener(this);
}

void NotificationTroll::setState(TrollState state) {
    // The exchange stores the new state and yields the old one. A second alarm therefore returns
    // here and keeps the icons already shown.
    if (std::exchange(state_, state) == state) {
        return;
    }
    spriteAlarm_->setVisible(state == TROLL_ALARM);
    if (state == TROLL_QUIET) {
        for (NotifIcon& slot : icons_) {
            slot.layer->setVisible(false);
        }
        shownIcons_ = 0;
    }
}

// The result points into notices_, so adding, erasing or sorting makes it stale; use it at once.
GameNotification* NotificationTroll::getNotifByType(NoticeType type) {
    const auto found = std::find_if(notices_.begin(), notices_.end(), [&](auto& kept) { return kept.type == type; });
    return found == notices_.end() ? nullptr : &*found;
}

void NotificationTroll::showWhileKept(NoticeType type) {
    shownWhile_ = type;
    showIfKept();
}

void NotificationTroll::showIfKept() {
    if (shownWhile_) {
        setVisible(getNotifByType(*shownWhile_) != nullptr);
    }
}

void NotificationTroll::refreshTable() {
    showIfKept();
    std::sort(notices_.begin(), notices_.end(), compareNotifs);
    if (table_) {
        table_->reloadData();
    }
}

void NotificationTroll::setViewed() {
    // The types are copied first because the updates reorder notices_ while the second loop runs.
    std::vector<NoticeType> types;
    for (GameNotification& kept : notices_) {
        kept.setIsNew(false);
        types.push_back(kept.type);
    }
    // The centre answers each call with an update, which sorts the list.
    for (NoticeType type : types) {
        centre().setIsNewFor(type, false);
    }
    std::sort(notices_.begin(), notices_.end(), compareNotifs);
}

void NotificationTroll::onAdd(const GameNotification& notice) {
    if (blocked_.contains(notice.type)) {
        return;
    }
    GameNotification* kept = getNotifByType(notice.type);
    // Only a change to new raises the alarm: a notice that is kept and already new stays silent
    // when it is added again.
    if (notice.isNew() && !(kept && kept->isNew())) {
        alarm(notice);
    }
    if (kept) {
        kept->setIsNew(notice.isNew());
    } else {
        notices_.push_back(notice);
    }
    refreshTable();
}

void NotificationTroll::onUpdate(const GameNotification& notice) {
    for (GameNotification& kept : notices_) {
        // The id is tested first, so only the matching notice is overwritten. The exchange then
        // returns its former value, which lets a seen notice that comes back as new be told from
        // one that was new before.
        if (kept.id == notice.id && !std::exchange(kept, notice).isNew() && notice.isNew()) {
            alarm(notice);
        }
    }
    refreshTable();
}

void NotificationTroll::onDelete(int id) {
    const auto found = std::find_if(notices_.begin(), notices_.end(), [&](auto& kept) { return kept.id == id; });
    if (found != notices_.end()) {
        notices_.erase(found);
    }
    refreshTable();
}

void NotificationTroll::alarm(const GameNotification& notice) {
    setState(TROLL_ALARM);
    showIcon(notice);
}

// Icons count as equal when both pictures match, so two types with the same pictures share the
// slot of the first. Once every slot is taken, further icons are dropped until the state goes
// quiet.
void NotificationTroll::showIcon(const GameNotification& notice) {
    const std::string back = GameNotificationCenter::getIconBackByGroup(notice.group);
    const std::string icon = GameNotificationCenter::getIconByType(notice.type);
    const bool shown = std::any_of(icons_.begin(), icons_.begin() + shownIcons_, [&](const NotifIcon& slot) {
        return slot.backName == back && slot.iconName == icon;
    });
    if (shown || shownIcons_ == icons_.size()) {
        return;
    }

    NotifIcon& slot = icons_[shownIcons_++];
    slot.type = notice.type;
    slot.layer->setVisible(true);
    setPicture(*slot.back, slot.backName = back);
    setPicture(*slot.icon, slot.iconName = icon);
    setPicture(*slot.arrow, GameNotificationCenter::getArrowByGroup(notice.group));
    const std::string title = GameNotificationCenter::getTitleByType(notice.type);
    slot.arrowLayer->setVisible(!title.empty());
    if (!title.empty()) {
        slot.title->setText(title);
        animateArrow(*slot.arrowLayer);
    }
}

void NotificationTroll::onIconPress(engine::Object* sender) {
    // Only the slots in use are searched, as the others may still hold the type of an earlier
    // notice.
    const auto slot = std::find_if(icons_.begin(), icons_.begin() + shownIcons_,
                                   [&](const NotifIcon& each) { return each.button == sender; });
    if (slot == icons_.begin() + shownIcons_) {
        return;
    }
    if (presses_.contains(slot->type)) {
        useInvocation(slot->type, sender);
    } else {
        buttonOpenNotif_->sendEvents(engine::Control::kTouchUpInside);
    }
}

// The eyes sprite is the closed look, so each call flips it and plans the next call. Open eyes
// last from 2 to 8.999 seconds: a random 12345 gives 12345 % 7000 + 2000 = 7345 ms. The chain
// keeps itself going and needs to be started only once.
void NotificationTroll::doBlink() {
    const bool closing = !spriteEyes_->isVisible();
    spriteEyes_->setVisible(closing);
    blinkAfter(closing ? kBlinkSeconds : (engine::Random::next() % kOpenSpreadMs + kShortestOpenMs) / 1000.0f);
}

void NotificationTroll::blinkAfter(float seconds) {
    runAction(action::sequence({action::delay(seconds), action::call(this, &NotificationTroll::doBlink)}));
}
