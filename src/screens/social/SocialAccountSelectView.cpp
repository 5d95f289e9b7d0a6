/*
 * Fills one card with a kingdom's level, rank and name, and logs in with that kingdom once the
 * player has confirmed an alert. setParams must come before a press, because it stores the
 * provider, the social id and the action that alertHandler later sends. The same code serves the
 * local and the remote card; only the action tells them apart.
 */
#include "screens/social/SocialAccountSelectView.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/command/AccountCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/platform/Settings.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/social/SocialWindows.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/alert/AlertBoxView.h"

namespace {

constexpr TextId kChooseText{40146738};
constexpr TextId kThisDeviceText{40146721};
constexpr TextId kLocalDescriptionText{41967774};
constexpr TextId kRemoteDescriptionText{41967777};
constexpr int kConfirmTag = 5;

// A picture that is not found is left out without an error.
void addPicture(engine::Node& parent, const std::string& name) {
    if (engine::Sprite* sprite = ContentManager::current().sprite(name)) {
        parent.addChild(sprite);
    }
}

}  // namespace

void SocialAccountSelectView::bind(engine::Binder& layout) {
    layout.member("iconNode", iconNode_);
    layout.member("descLabel", descLabel_);
    layout.member("userInfoLayer", userInfoLayer_);
    layout.member("userRankIco", userRankIco_);
    layout.member("userNickName", userNickName_);
    layout.member("userInfoLevel", userInfoLevel_);
    layout.member("loginButton", loginButton_);
    layout.selector("onLoginButtonPress", &SocialAccountSelectView::onLoginButtonPress);
}

void SocialAccountSelectView::onLayoutLoaded() {
    loginButton_->setTouchPriority(kSocialButtonPriority);
    loginButton_->setTitleFont(fonts::kLargeShadow);
    loginButton_->setTitleAnchor({0.485f, 0.35f});
    loginButton_->setTitle(locString(kChooseText));
}

void SocialAccountSelectView::setParams(const cm::ShortUserData& user, go::AuthProvider provider,
                                        const std::string& socialUserId, go::WhatToDo whatToDo) {
    provider_ = provider;
    socialUserId_ = socialUserId;
    whatToDo_ = whatToDo;

    const SocialNetwork network = SocialNetwork::of(provider);
    const bool local = whatToDo == go::WTD_KEEP_CURRENT;
    // The alert names the place of the other kingdom, the one given up: the local card names the
    // network, and the remote card names this device.
    confirmationText_ = local ? network.name : locString(kThisDeviceText);
    // Pictures are added and earlier ones are not removed, so setParams is meant to run once per
    // card.
    addPicture(*iconNode_, local ? "notice_android.png" : network.picture);
    descLabel_->setText(formatText(locString(local ? kLocalDescriptionText : kRemoteDescriptionText), network.name));
    descLabel_->setWrapWidth(descLabel_->parent()->contentSize().width);
    setUser(user.thlevel(), user.rank(), user.nickname());
}

void SocialAccountSelectView::setUser(int level, int rank, const std::string& nickName) {
    userNickName_->setText(nickName);
    // The layer is resized after the name is set, because its width ends where the name does: a
    // label at x = 40 that is 120 wide makes it 160. The height is kept.
    userInfoLayer_->setContentSize(
        {userNickName_->position().x + userNickName_->contentSize().width, userInfoLayer_->contentSize().height});
    const go::RankLevel* rankLevel = StaticData::find(StaticData::current().getRankMap(), rank);
    // A rank that is not in the static data, or has no resource name, simply shows no badge.
    if (rankLevel && !rankLevel->baseresourcename().empty()) {
        addPicture(*userRankIco_, rankLevel->baseresourcename() + ".png");
    }
    userInfoLevel_->setText(std::to_string(level));
}

void SocialAccountSelectView::onLoginButtonPress() {
    AlertBoxView::showAlertDefault(AlertPreset::SwitchAccount, {this, &SocialAccountSelectView::alertHandler},
                                   kConfirmTag, 0, engine::box(confirmationText_));
}

void SocialAccountSelectView::alertHandler(int tag) {
    // Any answer but the confirming one leaves the settings and the login untouched.
    if (tag != kConfirmTag) {
        return;
    }
    // The social id is stored only for providers that do not sign in through the web; the command
    // carries it in either case.
    if (!isWebSignIn(provider_)) {
        Settings::sharedInstance()->setSocialId(socialUserId_);
    }
    createLoginAs("", socialUserId_, provider_, whatToDo_)->execute(false);
}
