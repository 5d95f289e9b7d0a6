/*
 * Shows the achievements window and its rows. loadDetails copies the listed types from the static
 * data, sorts them and redraws the table and the star total; the table asks tableCellAtIndex for
 * rows, each of which joins a type with the player's counter and draws itself in updateView. A
 * press on a row's button checks the stores for room, may wait for the player's answer, and then
 * sends a command to the server. The reply comes through the Router to onGetAchievementPrise,
 * which runs loadDetails again, so a row changes on the answer and not on the press.
 */
#include "screens/achievement/AchievementView.h"

#include <algorithm>

#include "engine/control/Button.h"
#include "engine/layout/LayoutRegistry.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/command/ProgressCommands.h"
#include "logic/core/FormatText.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/platform/social/AchievementsPlatform.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/city/storage/StorageRoomAlert.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/badge/ResCreator.h"
#include "ui/widget/control/CheckBox.h"

namespace {

constexpr TextId kHeaderText{40307075};
constexpr TextId kPlatformText{1303617};
constexpr TextId kTotalText{1440670};
constexpr TextId kCollectText{1264469};
constexpr TextId kDoneText{1303602};
constexpr TextId kPrizeHeadText{1581922};
constexpr TextId kShareText{25089};
constexpr int kButtonPriority = kFirstTouchPriority + 89;
constexpr int kTablePriority = kFirstTouchPriority + 90;
/// Below this share of the bar the fill is not drawn; above the other the glint is not.
constexpr float kLeastFill = 0.05f;
constexpr float kMostGlint = 0.95f;
constexpr int kCollectAnywayTag = 1;

// Both loadDetails and updateTotalCount filter with this, so the total counts exactly the types
// that have a row.
bool isListed(const go::AchievementType& type) {
    return type.achievementtype() != go::ACT_SOCIAL;
}

// Returns null for a type the player has no counter for. The pointer leads into the country's own
// map, so use it at once and do not keep it. A country must be present, as it is not checked here.
const go::AchievementCounter* counterOf(int64_t typeId) {
    const auto& counters = Client::sharedInstance()->getCountry()->getAchievementCounters();
    const auto found = counters.find(typeId);
    return found == counters.end() ? nullptr : &found->second;
}

}  // namespace

int AchievementTableCell::countSet(const google::protobuf::RepeatedField<int32_t>& entries) {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](int32_t entry) { return entry != 0; }));
}

AchievementTableCell* AchievementTableCell::LOAD() {
    return loadLayout<AchievementTableCell>("AchievementTableCell");
}

void AchievementTableCell::bind(engine::Binder& layout) {
    layout.member("labelAchivName", labelAchivName_);
    layout.member("labelDescription", labelDescription_);
    layout.member("labelProgress", labelProgress_);
    layout.member("collectPriceButton", collectPriceButton_);
    layout.member("prizeLayer", prizeLayer_);
    layout.member("bottomProgress", bottomProgress_);
    layout.member("yellowFill", yellowFill_);
    // The layout names its stars star0, star1 and star2, so kLevels and the layout have to change
    // together.
    for (int star = 0; star < kLevels; ++star) {
        layout.member("star" + std::to_string(star), stars_[star]);
    }
    layout.member("doneLabel", doneLabel_);
    layout.member("prizeHead", prizeHead_);
    layout.member("prizeHeadBg", prizeHeadBg_);
    layout.member("prizeNode1", prizeNode1_);
    layout.member("prizeNode2", prizeNode2_);
    layout.member("lighting", lighting_);
    layout.member("shareCheckBox", shareCheckBox_);
    layout.selector("onCollectButtonPress", &AchievementTableCell::onCollectButtonPress);
}

void AchievementTableCell::onLayoutLoaded() {
    collectPriceButton_->setTouchPriority(kButtonPriority);
    collectPriceButton_->setTitleFont("Tahoma36Bold5Shadow.fnt");
    collectPriceButton_->setTitle(locString(kCollectText));
    doneLabel_->setText(locString(kDoneText));
    prizeHead_->setText(locString(kPrizeHeadText));
    shareCheckBox_->setLabelTitle(locString(kShareText));
    shareCheckBox_->setChecked(false);
    shareCheckBox_->setTouchPriority(kButtonPriority);
}

// Resets the counter as well, so call it before setAchievementCounter. A type without a counter
// then reads as zero progress instead of keeping the numbers of the row's last type.
void AchievementTableCell::setAchievementType(const go::AchievementType& type) {
    type_ = type;
    counter_.Clear();
    counter_.set_achievementid(type.id());
    counter_.set_counter(0);
}

void AchievementTableCell::updateView() {
    delivered_ = true;
    doneLabel_->setVisible(false);
    prizeHead_->setVisible(false);
    labelProgress_->setText("");
    // Rows are reused, and an earlier achievement may have hidden these nodes, so they are shown
    // first and hidden again as this one needs.
    for (engine::Node* node : {static_cast<engine::Node*>(prizeLayer_), static_cast<engine::Node*>(collectPriceButton_),
                               static_cast<engine::Node*>(yellowFill_), static_cast<engine::Node*>(lighting_)}) {
        node->setVisible(true);
    }
    shareCheckBox_->setVisible(false);
    for (engine::Sprite* star : stars_) {
        star->setVisible(false);
    }
    labelAchivName_->setText(type_.titleid() ? locString(TextId{type_.titleid()}) : "");
    // Without this a reused row would pile the new prize on the old one.
    prizeNode1_->removeAllChildren();
    prizeNode2_->removeAllChildren();

    const int delivered = countSet(counter_.prizedelivered());
    const int complete = countSet(counter_.complete());
    // The current level is the number of prizes taken, but at most one past the number of levels
    // completed. With 1 taken and 2 complete it is min(1, 3) = 1, the second step; with 3 taken
    // and 3 complete it is 3, past the last step, and the row is done.
    const int level = std::min(delivered, complete + 1);
    // Data with fewer steps shows the last one there is.
    const int stepIndex = std::min({level, kLevels - 1, type_.steps_size() - 1});
    // A type with no steps gives index -1 and a null step, so the description is empty and the
    // goal is 0.
    const go::AchievementLevelStep* step = stepIndex >= 0 ? &type_.steps(stepIndex) : nullptr;
    labelDescription_->setWrapWidth(labelDescription_->parent()->contentSize().width);
    labelDescription_->setAlignment(engine::TextAlign::Center);
    labelDescription_->setText(step && step->titleid() ? locString(TextId{step->titleid()}) : "");
    const int maxValue = step ? step->maxvalue() : 0;
    labelProgress_->setText(formatText("%i/%i", std::min(counter_.counter(), maxValue), maxValue));

    if (level >= kLevels || !step) {
        doneLabel_->setVisible(level >= kLevels);
        prizeLayer_->setVisible(false);
        collectPriceButton_->setVisible(false);
    } else {
        const int64_t diamonds = step->prize_size() > 0 ? step->prize(0).count() : 0;
        engine::Node* shownIn = prizeNode1_;
        // The button stays when the counter has reached the goal, the step has a prize, and the
        // prizes taken are at most one ahead of the levels complete. Otherwise the prize moves to
        // the second node, under its heading: a counter of 40 with a goal of 100 ends here.
        if (delivered - 1 > complete || counter_.counter() < maxValue || step->prize_size() == 0) {
            collectPriceButton_->setVisible(false);
            shownIn = prizeNode2_;
            prizeHead_->setVisible(true);
        } else {
            delivered_ = false;
        }
        if (step->prize_size() > 0) {
            shownIn->addChild(ResCreator::create(cm::DIAMOND, diamonds, engine::kWhite));
        }
    }
    showProgress(counter_.counter(), maxValue);
    for (int star = 0; star < std::min(delivered, kLevels); ++star) {
        stars_[star]->setVisible(true);
    }
}

// The fill's width is its share of the bar, so 30 of 120 on a bar 400 wide gives 100. A goal of 0
// counts as no progress, which avoids a division by zero, and the clamp keeps a counter beyond the
// goal within the bar.
void AchievementTableCell::showProgress(int counter, int maxValue) {
    const float width = bottomProgress_->contentSize().width;
    const float share = maxValue > 0 ? static_cast<float>(std::clamp(counter, 0, maxValue)) / maxValue : 0;
    const float fill = share * width;
    yellowFill_->setVisible(share >= kLeastFill);
    yellowFill_->setContentSize({std::min(width, fill), yellowFill_->contentSize().height});
    // The glint sits at the end of the fill, so it is placed after the fill has its new width. At
    // a share of 0.03 neither is drawn; at 0.97 the fill is, but not the glint.
    lighting_->setPositionX(yellowFill_->position().x + yellowFill_->contentSize().width);
    lighting_->setVisible(share >= kLeastFill && share <= kMostGlint);
}

// The level sent is the number of prizes already taken, which is also the index of the next step.
// All of that step's prizes are checked against the stores, though the row shows just the first.
void AchievementTableCell::onCollectButtonPress() {
    const int level = countSet(counter_.prizedelivered());
    std::vector<ResourceAmount> prizes;
    if (level >= 0 && level < type_.steps_size()) {
        for (const cm::Account& prize : type_.steps(level).prize()) {
            prizes.push_back({prize.resource(), prize.count()});
        }
    }
    // The row may have been given another type by the time the player answers, so onStorageAnswer
    // uses these stored values and does not read type_ again.
    askedLevel_ = level;
    askedTypeId_ = type_.id();
    // False means that no question was put to the player, so the prize is collected at once.
    if (!StorageRoomAlert::ask(prizes, {this, &AchievementTableCell::onStorageAnswer}, kCollectAnywayTag)) {
        collect(level, type_.id());
    }
}

void AchievementTableCell::onStorageAnswer(int tag) {
    switch (StorageRoomAlert::answer(tag, kCollectAnywayTag)) {
    case StorageRoomAlert::Answer::Take:
        collect(askedLevel_, askedTypeId_);
        break;
    case StorageRoomAlert::Answer::Upgrade:
        // The prize waits in its row while the player makes room; the window would stand over the store's upgrade.
        for (engine::Node* holder = parent(); holder; holder = holder->parent()) {
            if (auto* window = dynamic_cast<AchievementView*>(holder)) {
                window->closeSignal();
                break;
            }
        }
        break;
    case StorageRoomAlert::Answer::Wait:
        break;
    }
}

void AchievementTableCell::collect(int level, int64_t typeId) {
    // The prizes are announced when the server has granted them.
    gameCommand::GetAchievementPrise::create(level, static_cast<int>(typeId))->execute(false);
    prizeDelivered_.invoke(this);
}

AchievementView* AchievementView::load() {
    // The layout's nodes have to be bound first, since loadDetails uses the table layer and the
    // total label. The result is null when the layout could not be loaded.
    AchievementView* view = loadLayout<AchievementView>("AchievementView");
    if (view) {
        view->loadDetails();
    }
    return view;
}

// Undoes the addListener of onLayoutLoaded, so that the Router does not call a destroyed window.
AchievementView::~AchievementView() {
    Router::sharedInstance()->removeListener(this);
}

void AchievementView::bind(engine::Binder& layout) {
    layout.member("textureWindow", textureWindow_);
    layout.member("tableLayer", tableLayer_);
    layout.member("labelTotal", labelTotal_);
    layout.member("platformAchivButton", platformAchivButton_);
    layout.member("googleIco", googleIco_);
    layout.selector("onCloseButtonPress", &AchievementView::onCloseButtonPress);
    layout.selector("onPlatformAchivButtonPress", &AchievementView::onPlatformAchivButtonPress);
}

void AchievementView::onLayoutLoaded() {
    assignTextureWindow(textureWindow_);
    textureWindow_->setTextHeader(locString(kHeaderText));
    platformAchivButton_->setTouchPriority(kButtonPriority);
    setMessageFilter(true);
    Router::sharedInstance()->addListener(this);
    setSelector(proto::GetAchievementPrise, &AchievementView::onGetAchievementPrise);
    platformAchivButton_->setTitleFont("Tahoma30Bold.fnt");
    platformAchivButton_->setTitle(locString(kPlatformText));
    platformAchivButton_->setVisible(false);
    googleIco_->setVisible(false);
}

// Runs on opening and again on each server reply, so the list is emptied first; otherwise every
// row would appear twice.
void AchievementView::loadDetails() {
    clearTable();
    for (const auto& [id, type] : StaticData::current().getAchievementMap()) {
        if (isListed(type)) {
            types_.push_back(type);
        }
    }
    // Highest sorter first. Types with an equal sorter keep the order in which the static data's
    // map gave them.
    std::stable_sort(types_.begin(), types_.end(),
                     [](const auto& a, const auto& b) { return a.sorter() > b.sorter(); });
    updateTable();
    updateTotalCount();
}

void AchievementView::updateTable() {
    if (types_.empty()) {
        return;
    }
    // Later calls reuse the table and its offset, so the player stays at the same place in the
    // list after collecting.
    if (table_) {
        table_->reloadDataKeepingOffset();
        return;
    }
    table_ = engine::TableView::create(this, tableLayer_->contentSize());
    table_->setDelegate(this);
    table_->setDirection(engine::ScrollDirection::Vertical);
    // The list is sorted for reading from the top.
    table_->setFillOrder(engine::FillOrder::TopDown);
    table_->setTouchEnabled(false);
    table_->setTouchMode(engine::TouchMode::OneByOne);
    table_->setTouchPriority(kTablePriority);
    table_->setTouchEnabled(true);
    table_->setIgnoresAnchor(false);
    table_->setPosition(tableLayer_->contentSize().center());
    tableLayer_->addChild(table_);
}

void AchievementView::updateTotalCount() {
    int types = 0;
    int stars = 0;
    for (const auto& [id, type] : StaticData::current().getAchievementMap()) {
        if (!isListed(type)) {
            continue;
        }
        ++types;
        if (const go::AchievementCounter* counter = counterOf(type.id())) {
            // Capped so that a type adds no more than kLevels stars, as the total on the label
            // assumes: 20 types make 60.
            stars += std::min(AchievementTableCell::countSet(counter->prizedelivered()), AchievementTableCell::kLevels);
        }
    }
    labelTotal_->setText(formatText(locString(kTotalText), stars, AchievementTableCell::kLevels * types));
}

engine::TableCell* AchievementView::tableCellAtIndex(engine::TableView* table, size_t index) {
    AchievementTableCell* cell = table->dequeueCell<AchievementTableCell>();
    if (!cell) {
        cell = AchievementTableCell::LOAD();
        cell->setPrizeDeliveredCallback({this, &AchievementView::onPrizeDelivered});
    }
    if (index < types_.size()) {
        cell->setAchievementType(types_[index]);
        if (const go::AchievementCounter* counter = counterOf(types_[index].id())) {
            cell->setAchievementCounter(*counter);
        }
        cell->updateView();
    }
    return cell;
}

void AchievementView::onCloseButtonPress() {
    if (closeCallback_) {
        // The callback may let go of the window, which has to outlive this method while it is
        // still running.
        keepUntilFrameEnd();
        closeCallback_.invoke(this);
    }
}

void AchievementView::onPlatformAchivButtonPress() {
    AchievementsPlatform::showAchievements();
}

// The names must match those that load and LOAD ask for, and have to be registered before either
// is called.
void registerAchievementScreens() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<AchievementView>("AchievementView");
    registry.add<AchievementTableCell>("AchievementTableCell");
}
