#include "screens/post/UserInfo.h"

#include <algorithm>
#include <array>

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/rules/StaticData.h"
#include "ui/widget/GraphicUtils.h"

namespace {

constexpr std::array<const char*, 5> kKindPictures{"icon_target_treasure.png", nullptr, "icon_target_castle.png",
                                                   "icon_context_morwick_2.png", "icon_target_invasion.png"};

}  // namespace

void UserInfo::bind(engine::Binder& layout) {
    layout.member("labelNickname", labelNickname_);
    layout.member("rankIco", rankIco_);
    layout.member("labelGuild", labelGuild_);
    layout.member("campIco", campIco_);
}

void UserInfo::setShortUserData(const cm::ShortUserData& record) {
    record_ = record;
    setNick(record.nickname());
    labelGuild_->setText(record.guildid() > 0 ? record.guildname() : "");
    const go::RankLevel* rank = StaticData::find(StaticData::current().getRankMap(), record.rank());
    if (!rank || rank->baseresourcename().empty()) {
        return;
    }
    const std::string picture = rank->baseresourcename() + ".png";
    if (!ContentManager::current().spriteFrameInternal(picture)) {
        return;
    }
    engine::Sprite* sprite = ContentManager::current().sprite(picture);
    rankIco_->removeAllChildren();
    sprite->setAnchor({0.5f, 0.5f});
    sprite->setPosition({rankIco_->contentSize().width / 2, rankIco_->contentSize().height / 2});
    rankIco_->addChild(sprite);
}

void UserInfo::setNick(const std::string& nick) {
    labelNickname_->setText(nick);
    rankIco_->setPositionX(labelNickname_->position().x - labelNickname_->contentSize().width / 2);
}

void UserInfo::setName(const std::string& name) {
    rankIco_->setVisible(false);
    campIco_->setVisible(true);
    labelNickname_->setText(name);
}

void UserInfo::type(int kind) {
    if (kind < 0 || kind >= static_cast<int>(kKindPictures.size()) || !kKindPictures[kind]) {
        return;
    }
    if (engine::SpriteFrame* frame = ContentManager::current().spriteFrameInternal(kKindPictures[kind])) {
        campIco_->setFrame(frame);
        // The pictures of the kinds differ in size; each stands in the rank picture's place, before the name.
        const engine::Size picture = campIco_->contentSize();
        const engine::Size place = rankIco_->contentSize();
        const float larger = std::max(picture.width / place.width, picture.height / place.height);
        campIco_->setScale(larger > 1 ? 1 / larger : 1);
    }
}

void UserInfo::setAligment(int alignment) {
    alignment_ = alignment;
    if (alignment != kLeft && alignment != kRight) {
        return;
    }
    const bool left = alignment == kLeft;
    const float side = left ? 0.0f : 1.0f;
    rankIco_->setAnchor({side, 0.5f});
    rankIco_->setPositionX(left ? 0 : contentSize().width);
    campIco_->setAnchor(rankIco_->anchor());
    campIco_->setPositionX(rankIco_->position().x);
    const float nameX = left ? rankIco_->position().x + rankIco_->contentSize().width
                             : rankIco_->position().x - rankIco_->contentSize().width;
    labelNickname_->setAnchor({side, 0.5f});
    labelNickname_->setPositionX(nameX);
    labelGuild_->setAnchor({side, 0.5f});
    labelGuild_->setPositionX(nameX);
}

void UserInfo::onLayoutLoaded() {
    nicknameY_ = labelNickname_->position().y;
}

void UserInfo::setClanVisible(bool visible) {
    labelGuild_->setVisible(visible);
    // The name leaves room for the clan's line under it only while that line shows; alone it stands level with the
    // picture before it.
    labelNickname_->setPositionY(visible ? nicknameY_ : rankIco_->position().y);
}

void UserInfo::fitNameBefore(float rightEdge) {
    // Mends a camp's long name shrunk to half the size of a player's in the layout's narrow box: the name takes the
    // room the row has, and only what still does not fit is cut.
    const std::string name = getNick();
    const float room = std::max(0.f, rightEdge - labelNickname_->boundingBox().minX());
    labelNickname_->setShrinkToFit({room, 0});
    setTextCutToFit(*labelNickname_, name, room);
}

std::string UserInfo::getNick() const {
    return std::string(labelNickname_->text());
}
