/*
 * Builds the banner of an epic find, plays it and takes it down. showNext() checks the hall,
 * fetches a waiting event and adds the banner to the scene; load() creates the view and hands the
 * event to fill(). fill() writes the player, clan and rank, lays out the text of the find and
 * starts the timed sequence that ends in closePopup(). Because fill() shifts nodes from their
 * current positions and adds a text, it is meant to run once for a banner.
 */
#include "screens/notice/EpicDropNotificationView.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/text/LabelExtension.h"
#include "ui/widget/text/TextColors.h"

namespace action = engine::action;

namespace {

constexpr TextId kFoundText{40516225};    // "has found"
constexpr TextId kFoundInText{42137245};  // "%s in %s"
constexpr engine::Color kGold{246, 215, 93};
constexpr float kLightTurnSeconds = 10;

// Type 3 with spec 1200 gives "[OT=3,spec=1200,count=-1]". The cast makes the argument match %lld
// on platforms where int64_t is another type.
std::string objectTag(int type, int64_t spec) {
    return stringFormat("[OT=%d,spec=%lld,count=-1]", type, static_cast<long long>(spec));
}

// Starts a separate fade on the node and, by recursion, on every descendant, so that labels and
// sprites fade along with the banner.
void fadeAll(engine::Node& node, float seconds) {
    node.runAction(action::fadeOut(seconds));
    for (engine::Node* child : node.children()) {
        fadeAll(*child, seconds);
    }
}

}  // namespace

EpicDropNotificationView* EpicDropNotificationView::load(const go::GameEvent& event) {
    auto* view = loadLayout<EpicDropNotificationView>("EpicDropNotificationView");
    if (view) {
        view->fill(event);
    }
    return view;
}

void EpicDropNotificationView::showNext(engine::Node* bottomCentre) {
    const Building* hall = Client::sharedInstance()->getCurCity()->getHall();
    go::GameEvent event;
    // The event is asked for last: with no hall, or one below the required level, the condition
    // stops early and getNextEpicDropEvent() is not called.
    if (!hall || hall->getLevel() < kHallLevel ||
        !Client::sharedInstance()->getCountry()->getNextEpicDropEvent(event)) {
        return;
    }
    if (EpicDropNotificationView* banner = load(event)) {
        banner->setPosition({bottomCentre->contentSize().width / 2,
                             engine::Director::instance().visibleSize().height * kScreenHeightShare});
        bottomCentre->addChild(banner);
    }
}

EpicDropNotificationView::EpicDropNotificationView() {
    // Registration spans the object's whole life and is undone in the destructor.
    WindowManagerOld::current().registerWindow(this);
}

EpicDropNotificationView::~EpicDropNotificationView() {
    WindowManagerOld::current().unregisterWindow(this);
}

void EpicDropNotificationView::bind(engine::Binder& layout) {
    layout.member("spriteBackLight", spriteBackLight_);
    layout.member("labelLevel", labelLevel_);
    layout.member("labelClan", labelClan_);
    layout.member("labelNick", labelNick_);
    layout.member("labelAction", labelAction_);
    layout.member("nodeRank", nodeRank_);
    layout.member("layerDrop", layerDrop_);
    layout.member("nodeUser", nodeUser_);
}

void EpicDropNotificationView::onLayoutLoaded() {
    labelAction_->setText(locString(kFoundText));
    labelAction_->setColor(kGold);
    // The label stays hidden; the same words reach the player through dropText() when the drop
    // names no source.
    labelAction_->setVisible(false);
    // Half a turn in ten seconds, repeated, makes a full turn every twenty.
    spriteBackLight_->runAction(action::repeatForever(action::rotateBy(kLightTurnSeconds, 180)));
}

std::string EpicDropNotificationView::dropText(const cm::RobData& drop) {
    const std::string found = objectTag(drop.type(), drop.spec());
    // The source is named only when both its type and id are present, as its tag needs the two of
    // them. Otherwise the text is the "found" words followed by the object's tag.
    if (drop.has_epicfrom() && drop.epicfrom().has_objecttype() && drop.epicfrom().has_id()) {
        return formatText(locString(kFoundInText), found,
                          objectTag(drop.epicfrom().objecttype(), drop.epicfrom().id()));
    }
    return locString(kFoundText) + " " + found;
}

void EpicDropNotificationView::fill(const go::GameEvent& event) {
    const cm::ShortUserData& user = event._sud();
    labelLevel_->setText(std::to_string(user.thlevel()));

    nodeRank_->removeAllChildren();
    // The rank node stays empty when the rank is unknown, has no resource name or its sprite frame
    // is not found.
    if (const go::RankLevel* rank = StaticData::find(StaticData::current().getRankMap(), int64_t{user.rank()});
        rank && !rank->baseresourcename().empty()) {
        const std::string picture = rank->baseresourcename() + ".png";
        if (ContentManager::current().spriteFrameInternal(picture)) {
            nodeRank_->addChild(ContentManager::current().sprite(picture));
        }
    }

    labelNick_->setText(user.nickname());
    // Tracks the wider of the two lines, nickname and clan, for centring the user block below.
    float width = labelNick_->contentSize().width;
    const bool me = user.id() == Client::sharedInstance()->getUser().id();
    if (user.has_guildid() && !user.guildname().empty()) {
        labelClan_->setText(user.guildname());
        width = std::max(width, labelClan_->contentSize().width);
        const int64_t ownClan = Client::sharedInstance()->getMyGuild()->getGuild().guild().id();
        // The player's own find counts as friendly even if the clan ids differ. Others are
        // friendly only with the same clan id.
        const bool friendly = user.guildid() == ownClan || me;
        labelClan_->setColor(friendly ? kGold : kRedText);
        labelNick_->setColor(friendly ? engine::kWhite : kRedText);
    } else {
        labelNick_->setColor(me ? engine::kWhite : kRedText);
        labelClan_->setVisible(false);
        // With no clan line the nickname moves halfway between the two: lines at 40 and 20 put it
        // at 30.
        labelNick_->setPosition({labelNick_->position().x, (labelNick_->position().y + labelClan_->position().y) / 2});
    }
    // Moves the block left by half the text width, less a small scaled offset: a width of 100
    // means 50 to the left before the offset is added.
    nodeUser_->setPosition(nodeUser_->position() + engine::Point{scaled(2) - width / 2, 0});

    LabelExtension* text = LabelExtension::create();
    text->setContentSize(layerDrop_->contentSize());
    text->setPosition({0, layerDrop_->contentSize().height / 1.5f});
    text->setFontColor(kGold);
    text->setAlignment(engine::TextAlign::Center);
    text->setFont(fonts::kBodyShadow);
    text->setString(dropText(event.data()));
    layerDrop_->addChild(text);

    // The fade starts at 5 seconds and its call returns at once, so the second delay waits out the
    // 3 seconds of fading. closePopup() runs at 8 seconds.
    runAction(
        action::sequence({action::delay(kShownSeconds), action::call(this, [this] { fadeAll(*this, kFadeSeconds); }),
                          action::delay(kFadeSeconds), action::call(this, &EpicDropNotificationView::closePopup)}));
}

void EpicDropNotificationView::closePopup() {
    // The callback or removeFromParent() may drop the last other reference, so this one keeps the
    // banner alive until the method ends.
    const engine::Ref<EpicDropNotificationView> self = this;
    if (closeCallback_) {
        closeCallback_.invoke(nullptr);
    }
    removeFromParent();
}
