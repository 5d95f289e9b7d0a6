/*
 * Shows one spell in a window, with its bonus now and after the next level, and lets the player
 * learn it or speed up the learning. The view keeps the spell id and a SpellChecker, and
 * refreshView rebuilds the whole display from them, both when the id is set and on the periodic
 * server time call. Its layers act as states: they are all hidden first, then those that fit are
 * shown. Button presses lead to a popup, a command or another screen, and onLeave takes the view
 * down.
 */
#include "screens/spell/SpellInfoView.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/command/CityCommands.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/speedup/SpeedupView.h"
#include "screens/spell/MagicTowerTable.h"
#include "screens/spell/SpellChecker.h"
#include "screens/startup/LoadingView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/progress/TextureProgressBar.h"
#include "ui/widget/window/TextureWindow.h"

namespace {

constexpr TextId kBonusNowText{42243335};
constexpr TextId kBonusAfterText{42243340};
constexpr TextId kCompleteText{42254152};
constexpr TextId kProgressText{159345};
constexpr TextId kLearnText{11016};
constexpr TextId kSpeedUpText{11007};
constexpr TextId kBlockedText{40112750};
// Takes a name and then a level; used for the tower's requirement as well as the parent spell's.
constexpr TextId kRequirementFormat{42245916};
constexpr TextId kTowerName{42216881};
constexpr TextId kNoStonesText{42243350};
// Takes the title of the spell that is being learned.
constexpr TextId kLearningOtherFormat{42243345};
constexpr engine::Color kButtonTitleColor{208, 189, 134};
constexpr engine::Color kPopupColor{209, 34, 0};
constexpr int kSpeedupPriority = -2147483559;
// The period handed to addListner, so the view follows changes in the model about once a second.
constexpr int64_t kRefreshMs = 1000;

// A text id of 0 means that there is no text, and gives an empty string instead of a lookup. Used
// for descriptions too.
std::string titleOf(int64_t id) {
    return id == 0 ? std::string() : locString(TextId{id});
}

}  // namespace

SpellInfoView* SpellInfoView::load() {
    return loadLayout<SpellInfoView>("MagicTowerSpell");
}

SpellInfoView* SpellInfoView::openWindow(int64_t spellTypeId) {
    SpellInfoView* view = load();
    view->setSpellTypeId(spellTypeId);
    view->setIgnoresAnchor(false);
    // Possible only after load, which binds textureWindow_. onLeave undoes this connection.
    view->textureWindow_->closeRequested.connect(view, &SpellInfoView::onLeave);
    return view;
}

// The checker starts without a spell; refreshView gives it the id before asking it anything.
SpellInfoView::SpellInfoView() : checker_(SpellChecker::createSpellChecker()) {}

SpellInfoView::~SpellInfoView() {
    // Pairs with addListner in onLayoutLoaded, so that the process center doesn't call a destroyed
    // view. The center itself may already be gone by then.
    if (ProcessCenter* center = Client::sharedInstance()->getProcessCenter()) {
        center->removeListner(this);
    }
}

void SpellInfoView::bind(engine::Binder& layout) {
    layout.member("textureWindow", textureWindow_);
    layout.member("magicTowerSpellIcon", magicTowerSpellIcon_);
    layout.member("labelText", labelText_);
    layout.member("layerBonusUpdate", layerBonusUpdate_);
    layout.member("labelBonusBeforeHead", labelBonusBeforeHead_);
    layout.member("labelBonusBeforeValue", labelBonusBeforeValue_);
    layout.member("labelBonusAfterHead", labelBonusAfterHead_);
    layout.member("labelBonusAfterValue", labelBonusAfterValue_);
    layout.member("layerBonusComplete", layerBonusComplete_);
    layout.member("labelBonusCompleteHead", labelBonusCompleteHead_);
    layout.member("labelBonusCompleteValue", labelBonusCompleteValue_);
    layout.member("layerControls", layerControls_);
    layout.member("layerEnabled", layerEnabled_);
    layout.member("labelEnabledTime", labelEnabledTime_);
    layout.member("buttonLearn", buttonLearn_);
    layout.member("layerDisabled", layerDisabled_);
    layout.member("labelDisabled", labelDisabled_);
    layout.member("layerInProgress", layerInProgress_);
    layout.member("buttonSpeedUp", buttonSpeedUp_);
    layout.member("textureProgressBar", textureProgressBar_);
    layout.member("layerComplete", layerComplete_);
    layout.member("labelComplete", labelComplete_);
    layout.selector("onButtonLearnPress", &SpellInfoView::onButtonLearnPress);
    layout.selector("onButtonSpeedUpPress", &SpellInfoView::onButtonSpeedUpPress);
}

void SpellInfoView::onLayoutLoaded() {
    // The wrap width is taken from the size the label has in the layout, before refreshView puts
    // the description into it.
    labelText_->setWrapWidth(labelText_->contentSize().width);
    labelText_->setAlignment(engine::TextAlign::Center);
    labelBonusBeforeHead_->setText(locString(kBonusNowText));
    labelBonusCompleteHead_->setText(locString(kBonusNowText));
    labelBonusAfterHead_->setText(locString(kBonusAfterText));
    labelComplete_->setText(locString(kCompleteText));
    textureProgressBar_->setLabel(locString(kProgressText));
    const std::pair<engine::Button*, TextId> buttons[] = {{buttonLearn_, kLearnText}, {buttonSpeedUp_, kSpeedUpText}};
    for (const auto& [button, title] : buttons) {
        button->setTouchPriority(0);
        button->setTitleFont(fonts::kBody);
        button->setTitle(locString(title));
        button->setTitleColor(kButtonTitleColor);
    }
    // This label wraps at its parent's width, since its text grows by a line for each unmet
    // requirement.
    labelDisabled_->setWrapWidth(labelDisabled_->parent()->contentSize().width);
    labelDisabled_->setAlignment(engine::TextAlign::Center);
    Client::sharedInstance()->getProcessCenter()->addListner(this, ProcessCenter::PERIODIC, kRefreshMs);
}

void SpellInfoView::setSpellTypeId(int64_t id) {
    spellTypeId_ = id;
    refreshView();
}

// The time passed in isn't needed, because refreshView reads the model again.
void SpellInfoView::onServerTime(int64_t) {
    refreshView();
}

// A zero bonus, which is also what the checker returns when it finds none, is shown as dashes.
// Otherwise %g drops trailing zeros: 2.5 with the percent flag becomes "2.5%", and 5.0 without it
// becomes "5".
void SpellInfoView::updateModifierLabel(engine::Label* label, std::pair<float, bool> bonus) {
    if (bonus.first == 0) {
        label->setText("---");
    } else {
        label->setText(formatText(bonus.second ? "%g%%" : "%g", static_cast<double>(bonus.first)));
    }
}

void SpellInfoView::refreshView() {
    // The checker must get the id first, as every later decision here asks it.
    checker_->initWithSpellTypeId(spellTypeId_);
    magicTowerSpellIcon_->initWithSpellTypeID(spellTypeId_);
    // Hiding all six layers first means each branch below only has to show its own, and nothing is
    // left over from the previous refresh.
    for (engine::Layer* layer :
         {layerBonusUpdate_, layerBonusComplete_, layerDisabled_, layerEnabled_, layerInProgress_, layerComplete_}) {
        layer->setVisible(false);
    }
    pb::spell::SpellType type;
    if (!SpellChecker::findSpellTypeById(spellTypeId_, type)) {
        // Without static data the layers stay hidden, and the header and description keep their
        // earlier text.
        return;
    }
    textureWindow_->setTextHeader(titleOf(type.titleid()));
    labelText_->setText(titleOf(type.descriptionid()));
    // Has to come before isAvailable, which is false at the last level for want of a next step; a
    // finished spell would otherwise appear as blocked.
    if (checker_->isMaxUpgraded()) {
        layerBonusComplete_->setVisible(true);
        layerComplete_->setVisible(true);
        updateModifierLabel(labelBonusCompleteValue_, checker_->getCurrentModifierPercent());
        return;
    }
    layerBonusUpdate_->setVisible(true);
    if (checker_->isAvailable()) {
        if (checker_->isProgressUpgrade()) {
            layerInProgress_->setVisible(true);
            const SpeedupModel model = checker_->getSpeedUpModel();
            textureProgressBar_->setTime(model.startTime, model.finishTime);
        } else {
            layerEnabled_->setVisible(true);
            labelEnabledTime_->setText(
                GraphicUtils::makeTimeFormatString(checker_->getUpgradeTimeSeconds(), false, 2, false));
        }
    } else {
        layerDisabled_->setVisible(true);
        // Starts with the general notice and adds one line per unmet requirement, so both the
        // tower and the parent spell may be listed.
        std::string text = locString(kBlockedText);
        int level = 0;
        if (!checker_->checkRequiredBuildingLevel(level)) {
            text += "\n" + formatText(locString(kRequirementFormat), locString(kTowerName), formatText("%d", level));
        }
        int64_t parentId = 0;
        pb::spell::SpellType parent;
        // Reset so that the tower's required level can't carry over into the parent's line, as the
        // check doesn't always write it.
        level = 0;
        if (!checker_->checkRequiredParentSpellLevel(level) && checker_->findParentSpellTypeId(parentId) &&
            SpellChecker::findSpellTypeById(parentId, parent)) {
            text +=
                "\n" + formatText(locString(kRequirementFormat), titleOf(parent.titleid()), formatText("%d", level));
        }
        labelDisabled_->setText(text);
    }
    // Reached by available and blocked spells alike, so the player sees the next level's bonus
    // even while it can't be learned.
    updateModifierLabel(labelBonusBeforeValue_, checker_->getCurrentModifierPercent());
    updateModifierLabel(labelBonusAfterValue_, checker_->getUpgradeModifierPercent());
}

// Serves the window's close request and the button handlers. keepUntilFrameEnd comes before
// removeFromParent because the removal may drop the last reference while a handler of this view is
// still running.
void SpellInfoView::onLeave() {
    textureWindow_->closeRequested.disconnect(this, &SpellInfoView::onLeave);
    keepUntilFrameEnd();
    removeFromParent();
}

void SpellInfoView::onButtonLearnPress() {
    Client* client = Client::sharedInstance();
    // Learning needs at least one magic stone in the current city. With none, the player gets a
    // popup and is sent to the shop section, and this view closes.
    if (static_cast<int>(client->getCurCity()->getCurrentAmount(cm::OT_RESOURCE, cm::magic_stone)) < 1) {
        client->getPopupMessageCenter()->showPopupLocString(kNoStonesText, kPopupColor);
        LoadingView::switchState(loadingScreen::SHOP_SECTION);
        onLeave();
        return;
    }
    int64_t learning = 0;
    // The tower learns one spell at a time, so any learning process stops the request here, even
    // when the popup can't be shown because the other spell has no static data.
    if (SpellChecker::isAlreadyLearningSpell(learning)) {
        pb::spell::SpellType other;
        if (SpellChecker::findSpellTypeById(learning, other)) {
            client->getPopupMessageCenter()->showPopupString(
                formatText(locString(kLearningOtherFormat), titleOf(other.titleid())), kPopupColor);
        }
        return;
    }
    // The view stays open after the command; a later refresh switches to the progress layer once
    // the model holds the process.
    gameCommand::SpellUpgrade::create(spellTypeId_, 0)->execute(false);
}

void SpellInfoView::onButtonSpeedUpPress() {
    // The model is taken from the checker before onLeave, while the view is still in place.
    SpeedupView::Load(kSpeedupPriority)->setProgressSettings(checker_->getSpeedUpModel());
    onLeave();
}
