/*
 * Draws one person of the glory hall, a player or a bot, as a picture with level, rank, glory
 * badge, lock and action button. Each init method first resets the avatar through initEmpty and
 * then shows only what its kind of person has, which lets a table reuse one avatar for different
 * people. A player's picture may arrive later from the avatar content manager through
 * retrieveUserAvatar, which also places bot pictures. The action callback is cleared by every
 * init, so it has to be set afterwards.
 */
#include "screens/glory/UserPanelAvatar.h"

#include "constants.pb.h"

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/AvatarContentManager.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/social/FriendsCenter.h"
#include "logic/rules/StaticData.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/progress/SpinnerComponent.h"

using pb::constants::GlobalConstants;

namespace {

constexpr int kActionButtonPriority = kFirstTouchPriority + 80;
constexpr engine::Color kGain{0, 255, 0};
constexpr engine::Color kLoss{255, 0, 0};
constexpr float kBadgeHeight = 20;
constexpr int64_t kMinuteMs = 60'000;
constexpr const char* kBadgeFont = "Tahoma36Bold5Shadow.fnt";

engine::Point centreOf(const engine::Node* node) {
    return node->contentSize().center();
}

void addCentred(engine::Node* parent, const std::string& picture) {
    // A missing picture adds nothing. The position is worked out from the parent's present size.
    if (engine::Sprite* sprite = ContentManager::current().sprite(picture)) {
        sprite->setPosition(centreOf(parent));
        parent->addChild(sprite);
    }
}

/// The glory that a friend of that hall level brings.
int gloryOfLevel(int level) {
    const StaticData& data = StaticData::current();
    // Hall levels fall into three bands: up to 5, 6 to 9, and 10 or more. Level 9 still takes the
    // middle value and level 10 the last.
    if (level < 6) {
        return static_cast<int>(data.getGlobalIntByKey(GlobalConstants::kGloryValue15FieldNumber));
    }
    if (level < 10) {
        return static_cast<int>(data.getGlobalIntByKey(GlobalConstants::kGloryValue69FieldNumber));
    }
    return static_cast<int>(data.getGlobalIntByKey(GlobalConstants::kGloryValue1012FieldNumber));
}

}  // namespace

bool UserPanelAvatar::isActivePlayer(const cm::ShortUserData& player) {
    const int64_t minutes = StaticData::current().getGlobalIntByKey(GlobalConstants::kBecameARatTimeMinsFieldNumber);
    // The limit is in minutes and the times in milliseconds. With a limit of 10, a login 599,999
    // ms ago is active and one 600,000 ms ago is not.
    return saturatedDifference(ProcessCenter::now(), player.lastlogintimems()) < saturatedProduct(minutes, kMinuteMs);
}

UserPanelAvatar* UserPanelAvatar::load() {
    return loadLayout<UserPanelAvatar>("UserPanelAvatar");
}

UserPanelAvatar::~UserPanelAvatar() {
    // A picture may still be on its way when the avatar goes, and its answer must not reach a
    // destroyed object.
    if (Client* client = Client::sharedInstance(); client && client->getAvatarContentManager()) {
        client->getAvatarContentManager()->removeListener(this);
    }
}

void UserPanelAvatar::bind(engine::Binder& layout) {
    layout.member("layerAvatar", layerAvatar_);
    layout.member("layerLocked", layerLocked_);
    layout.member("layerInfo", layerInfo_);
    layout.member("buttonAction", buttonAction_);
    layout.member("layerUserLevel", layerUserLevel_);
    layout.member("labelLevel", labelLevel_);
    layout.member("nodeRank", nodeRank_);
    layout.member("spriteFrame", spriteFrame_);
    layout.member("nodeLockPicture", nodeLockPicture_);
    layout.selector("onActionClick", &UserPanelAvatar::onButtonAction);
}

void UserPanelAvatar::onLayoutLoaded() {
    buttonAction_->setTouchPriority(kActionButtonPriority);
    // Gives a new avatar the same defined state as a reset one. It needs the members that bind has
    // filled.
    initEmpty();
}

void UserPanelAvatar::initEmpty() {
    // Drops a picture still awaited for the former person; otherwise it could land on whoever the
    // avatar shows next.
    Client::sharedInstance()->getAvatarContentManager()->removeListener(this);
    setActionCallback({});
    // The casts bring the different pointer types to Node*, which a braced list in a range loop
    // needs to have a single type.
    for (engine::Node* node : {nodeRank_, static_cast<engine::Node*>(layerUserLevel_),
                               static_cast<engine::Node*>(buttonAction_), static_cast<engine::Node*>(layerInfo_),
                               static_cast<engine::Node*>(layerLocked_), static_cast<engine::Node*>(spriteFrame_)}) {
        node->setVisible(false);
    }
    userId_ = kNone;
    botTypeId_ = kNone;
    gloryPersonId_ = kNone;
    userData_.Clear();
    layerAvatar_->removeAllChildren();
    addCentred(layerAvatar_, "icon_empty_slot.png");
    nodeLockPicture_->removeAllChildren();
    addCentred(nodeLockPicture_, "resource_gem.png");
}

void UserPanelAvatar::initMinimal(const cm::ShortUserData& player) {
    // Must run before the fields are set, as it clears them. It also clears userData_ before the
    // copy below, so player must not refer to this avatar's own data.
    initEmpty();
    userId_ = player.id();
    userData_ = player;
    nodeRank_->setVisible(true);
    setLevel(player.thlevel());
    setRank(player.rank());
    if (player.avatarurl().empty()) {
        // With no address to load from, null goes straight to the method that places pictures,
        // which then shows the no-avatar icon.
        retrieveUserAvatar(nullptr);
        return;
    }
    SpinnerComponent* spinner = SpinnerComponent::Load();
    spinner->setPosition(centreOf(layerAvatar_));
    spinner->playAnimation();
    layerAvatar_->removeAllChildren();
    // The spinner is in place before the request, so an answer replaces it however soon it comes.
    layerAvatar_->addChild(spinner);
    Client::sharedInstance()->getAvatarContentManager()->getAvatarFromUrl(player.avatarurl(), this,
                                                                          &UserPanelAvatar::retrieveUserAvatar);
}

void UserPanelAvatar::initUserGlory(const cm::ShortUserData& player) {
    initMinimal(player);
    // An inactive friend shows the same amount as a loss, in red with a minus sign.
    setGloryEffect(gloryOfLevel(player.thlevel()), isActivePlayer(player));
}

void UserPanelAvatar::initGloryBot(int64_t botTypeId) {
    initEmpty();
    botTypeId_ = botTypeId;
    const go::GloryBotType* bot = StaticData::find(StaticData::current().getGloryBotTypes(), botTypeId);
    // An unknown type keeps the look of an empty slot, but its botTypeId_ stays set.
    if (!bot) {
        return;
    }
    layerUserLevel_->setVisible(true);
    setLevel(bot->level());
    setGloryEffect(bot->gloryvalue(), true);
    retrieveUserAvatar(ContentManager::current().sprite(bot->baseresourcename() + ".png"));
    // The lock marks a bot that has not been bought yet, the same test by which GloryView's action
    // asks for payment.
    layerLocked_->setVisible(!Client::sharedInstance()->getFriendsCenter()->getBuyedBots().contains(botTypeId));
}

void UserPanelAvatar::initGloryPerson(const go::GloryPerson& person) {
    if (person.botid() != 0) {
        initGloryBot(person.botid());
    } else {
        initUserGlory(person.sud());
    }
    // Set last, because both init methods above reset it to kNone.
    gloryPersonId_ = person.id();
}

void UserPanelAvatar::setLevel(int level) {
    // Hides only the number. The level layer is left as the caller set it: hidden for a player,
    // visible for a bot.
    if (level < 1) {
        labelLevel_->setVisible(false);
        return;
    }
    layerUserLevel_->setVisible(true);
    labelLevel_->setVisible(true);
    labelLevel_->setText(formatText("%d", level));
}

void UserPanelAvatar::setRank(int rank) {
    // Cleared before the lookup, so an unknown rank or a missing picture leaves the node empty
    // instead of showing the previous rank.
    nodeRank_->removeAllChildren();
    const go::RankLevel* level = StaticData::find(StaticData::current().getRankMap(), rank);
    if (level && !level->baseresourcename().empty()) {
        if (engine::Sprite* sprite = ContentManager::current().sprite(level->baseresourcename() + ".png")) {
            nodeRank_->addChild(sprite);
        }
    }
}

void UserPanelAvatar::setGloryEffect(int value, bool positive) {
    layerInfo_->setVisible(true);
    layerInfo_->removeAllChildren();
    auto* badge = engine::create<engine::Node>();
    engine::Sprite* icon = ContentManager::current().sprite("icon_fame.png");
    // Without an icon the width is 0 and the label starts at the left edge. With an icon 24 wide
    // and a label 30 wide, the badge is 54 by 20 and is centred as one piece.
    const float iconWidth = icon ? icon->contentSize().width : 0;
    auto* label = engine::create<engine::Label>(formatText(positive ? "+%d" : "-%d", value), kBadgeFont);
    label->setColor(positive ? kGain : kLoss);
    label->setAnchor({0, 0.5f});
    label->setPosition({iconWidth, kBadgeHeight / 2});
    if (icon) {
        icon->setAnchor({0, 0.5f});
        icon->setPosition({0, kBadgeHeight / 2});
        badge->addChild(icon);
    }
    badge->addChild(label);
    badge->setContentSize({iconWidth + label->contentSize().width, kBadgeHeight});
    badge->setAnchor({0.5f, 0.5f});
    badge->setIgnoresAnchor(false);
    badge->setPosition(centreOf(layerInfo_));
    layerInfo_->addChild(badge);
}

void UserPanelAvatar::setActionCallback(engine::Invocation callback) {
    actionCallback_ = std::move(callback);
    // The button shows exactly when there is something to call, so an empty callback hides it.
    buttonAction_->setVisible(static_cast<bool>(actionCallback_));
}

void UserPanelAvatar::onButtonAction() {
    if (actionCallback_) {
        // The hold comes before the call, so that the avatar lasts through a handler that lets go
        // of it.
        keepUntilFrameEnd();
        actionCallback_.invoke(this);
    }
}

void UserPanelAvatar::retrieveUserAvatar(engine::Sprite* sprite) {
    layerAvatar_->removeAllChildren();
    if (!sprite) {
        spriteFrame_->setVisible(false);
        addCentred(layerAvatar_, "icon_no_avatar.png");
        return;
    }
    spriteFrame_->setVisible(true);
    const engine::Size room = layerAvatar_->contentSize();
    const engine::Rect rect = sprite->textureRect();
    const float w = rect.size.width;
    const float h = rect.size.height;
    // Crops the longer side evenly to a square, then scales that to the layer. A 100 by 160
    // picture loses 30 at the top and 30 at the bottom, and its scale is the layer's width over
    // 100.
    if (w < h) {
        sprite->setTextureRect({{rect.origin.x, rect.origin.y + (h - w) / 2}, {w, w}});
        sprite->setScale(room.width / w);
    } else if (w > h) {
        sprite->setTextureRect({{rect.origin.x + (w - h) / 2, rect.origin.y}, {h, h}});
        sprite->setScale(room.height / h);
    } else if (h > 0) {
        sprite->setScale(room.height / h);
    }
    sprite->setPosition(centreOf(layerAvatar_));
    layerAvatar_->addChild(sprite);
}
