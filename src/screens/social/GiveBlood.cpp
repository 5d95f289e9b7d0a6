/*
 * Shows a horizontal strip of five places for Facebook friends and, when the done button is
 * pressed, sends a command with their game ids. Once its layout is loaded, the window waits with
 * the spinner on and the button disabled. loadDetails then fills friends_, ends the wait and
 * creates the table, which reads friends_ back through the data source methods. A cell starts
 * vacant and turns into a friend's only through setModel, which asks for the picture and gets it
 * in retrieveUserAvatar.
 */
#include "screens/social/GiveBlood.h"

#include <algorithm>

#include "engine/base/Random.h"
#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/command/PlayerCommands.h"
#include "logic/content/AvatarContentManager.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/social/FriendsCenter.h"
#include "logic/platform/social/Facebook.h"
#include "logic/rules/LocString.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/MultiColumnTableView.h"
#include "ui/widget/progress/SpinnerComponent.h"

namespace {

constexpr TextId kSendText{31055843};
constexpr TextId kHeadText{31057927};
constexpr TextId kVacantText{40005799};
constexpr size_t kPlaces = 5;
constexpr int kDoneButtonPriority = kFirstTouchPriority + 89;
constexpr int kTablePriority = kFirstTouchPriority + 90;

}  // namespace

GiveBloodIcon* GiveBloodIcon::Load() {
    return loadLayout<GiveBloodIcon>("GiveBloodIcon");
}

void GiveBloodIcon::bind(engine::Binder& layout) {
    layout.member("avatarLayer", avatarLayer_);
    layout.member("emptyLayer", emptyLayer_);
    layout.member("labelNick", labelNick_);
}

// Gives the cell its vacant look. setModel replaces the text and the spinner, so a place without a
// friend stays like this.
void GiveBloodIcon::onLayoutLoaded() {
    labelNick_->setAlignment(engine::TextAlign::Center);
    labelNick_->setText(locString(kVacantText));
    SpinnerComponent* spinner = SpinnerComponent::Load();
    spinner->setPosition(avatarLayer_->contentSize().center());
    avatarLayer_->addChild(spinner);
    spinner->playAnimation();
}

void GiveBloodIcon::setModel(const cm::ShortUserData& user) {
    model_ = user;
    hasModel_ = true;
    // The spinner goes before the request is made, so a picture handed over during the call itself
    // would not be wiped out.
    avatarLayer_->removeAllChildren();
    Client::sharedInstance()->getAvatarContentManager()->getAvatarFromUrl(user.avatarurl(), this,
                                                                          &GiveBloodIcon::retrieveUserAvatar);
    labelNick_->setText(user.nickname());
    emptyLayer_->setVisible(false);
}

// A null sprite leaves the avatar layer as it is. Otherwise the centred square is cut out and
// scaled to the frame: a 200 by 100 picture has a side of 100, is cut from x = 50, and in a frame
// 50 high gets a scale of 0.5.
void GiveBloodIcon::retrieveUserAvatar(engine::Sprite* sprite) {
    if (!sprite) {
        return;
    }
    const auto [width, height] = sprite->contentSize();
    const engine::Size frame = avatarLayer_->contentSize();
    const float side = std::min(width, height);
    if (width != height) {
        sprite->setTextureRect({{(width - side) / 2, (height - side) / 2}, {side, side}});
    }
    sprite->setScale((width < height ? frame.width : frame.height) / side);
    sprite->setPosition(frame.center());
    avatarLayer_->removeAllChildren();
    avatarLayer_->addChild(sprite);
}

GiveBlood* GiveBlood::Load() {
    return loadLayout<GiveBlood>("GiveBlood");
}

void GiveBlood::bind(engine::Binder& layout) {
    layout.member("imageContainer", imageContainer_);
    layout.member("labelHead", labelHead_);
    layout.member("tableLayer", tableLayer_);
    layout.member("doneButton", doneButton_);
    layout.member("spinner", spinner_);
}

void GiveBlood::onLayoutLoaded() {
    doneButton_->setTouchPriority(kDoneButtonPriority);
    doneButton_->setTitleFont(fonts::kLargeShadow);
    doneButton_->setTitle(locString(kSendText));
    if (engine::Sprite* picture = ContentManager::current().sprite("pic_message_09.png")) {
        picture->setPosition(imageContainer_->contentSize().center());
        imageContainer_->addChild(picture);
    }
    labelHead_->setText(locString(kHeadText));
    showLoading(true);
}

// Call it once per window, because each call appends to friends_ and adds another table.
void GiveBlood::loadDetails() {
    auto profiles = FB::Facebook::getInstance()->getAppFriendProfiles();
    // Random profiles are dropped one at a time until five remain: of seven, two go and the rest
    // keep their order. With five or fewer nobody is dropped.
    while (profiles.size() > kPlaces) {
        profiles.erase(profiles.begin() + engine::Random::integer(0, static_cast<int>(profiles.size()) - 1));
    }
    for (const auto& profile : profiles) {
        cm::ShortUserData& user = friends_.emplace_back();
        user.set_nickname(profile->getName());
        user.set_avatarurl(profile->getPicture());
        user.set_socialid(profile->getUserId());
        user.set_thlevel(0);
        user.set_rank(0);
    }
    showLoading(false);

    // The table comes after friends_ is filled, as its cells are built from that list.
    auto* table = MultiColumnTableView::create(this, tableLayer_->contentSize());
    table->setDirection(engine::ScrollDirection::Horizontal);
    table->setColCount(1);
    table->setAnchor({0, 0});
    table->setTouchMode(engine::TouchMode::OneByOne);
    table->setTouchPriority(kTablePriority);
    tableLayer_->addChild(table);
}

void GiveBlood::showLoading(bool loading) {
    tableLayer_->setVisible(!loading);
    doneButton_->setEnabled(!loading);
    spinner_->setVisible(loading);
    if (loading) {
        spinner_->playAnimation();
    } else {
        spinner_->stopAnimation();
    }
}

void GiveBlood::onHelpButtonPress() {
    // The close callback may remove this window, which must outlive the rest of the method.
    keepUntilFrameEnd();
    const FriendsCenter* players = Client::sharedInstance()->getFriendsCenter();
    std::vector<int64_t> ids;
    for (const cm::ShortUserData& user : friends_) {
        ids.push_back(players->getGameIdBySocialId(user.socialid(), go::AP_FB));
    }
    gameCommand::SendDragonBlood::create(ids)->execute(false);
    closeCallback_.invoke(this);
}

size_t GiveBlood::numberOfCellsInTableView(engine::TableView*) {
    // The count stays at five however few friends there are; tableCellAtIndex leaves the surplus
    // cells vacant. With two friends, indexes 2 to 4 are vacant.
    return kPlaces;
}

engine::TableCell* GiveBlood::tableCellAtIndex(engine::TableView*, size_t index) {
    GiveBloodIcon* cell = GiveBloodIcon::Load();
    if (index < friends_.size()) {
        cell->setModel(friends_[index]);
    }
    return cell;
}

engine::Size GiveBlood::cellSizeForTable(engine::TableView*) {
    return {scaled(42), scaled(51)};
}
