#include "screens/speedup/SpeedupView.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/command/ItemCommands.h"
#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/inventory/InventoryModel.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/model/window/RootView.h"
#include "logic/rules/StaticData.h"
#include "screens/city/HudClearance.h"
#include "screens/speedup/SpeedupItemCell.h"
#include "screens/startup/LoadingView.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"
#include "screens/tutorial/TutorialView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/window/AdvancedWindow.h"
#include "ui/widget/window/FrameStack.h"

namespace {

constexpr int kGoToBankTag = 10;
constexpr float kShortestFill = 10;

void alertHandler(int tag, engine::Object*) {
    if (tag == kGoToBankTag) {
        LoadingView::switchState(loadingScreen::RESOURCE_SHOP);
    }
}

}  // namespace

SpeedupView* SpeedupView::Load(int touchPriority) {
    auto* view = loadLayout<SpeedupView>("SpeedupView");
    view->windowPriority_ = touchPriority;
    view->buttonSpeedup_->setTouchPriority(touchPriority);
    AdvancedWindow* window = AdvancedWindow::createWindow(view, touchPriority);
    // The window stands over the one whose work it speeds up: that one, its close button among the rest, reads as
    // behind it.
    window->darkenBackground();
    view->window_ = window;
    window->getCloseButton()->addHandler(view, &SpeedupView::onCloseButtonPress);
    window->setAnchor({0.5f, 0.5f});
    WindowManagerOld::current().showWindowCenterScreen(window);
    view->coverWindowUnder();
    return view;
}

SpeedupView::SpeedupView() {
    TutorialStream::getInstance()->nodeSignal.connect(this, &SpeedupView::passNodeToTutorial);
}

SpeedupView::~SpeedupView() {
    onSpeedUpPress(0);
}

void SpeedupView::bind(engine::Binder& layout) {
    layout.member("tableLayer", tableLayer_);
    layout.member("wellItems", wellItems_);
    layout.member("labelItemsHead", labelItemsHead_);
    layout.member("layerProgress", layerProgress_);
    layout.member("scaleProgressFill", scaleProgressFill_);
    layout.member("layerPrice", layerPrice_);
    layout.member("labelName", labelName_);
    layout.member("labelRemainTime", labelRemainTime_);
    layout.member("labelPrice", labelPrice_);
    layout.member("labelFree", labelFree_);
    layout.member("labelNoScrolls", labelNoScrolls_);
    layout.member("buttonSpeedup", buttonSpeedup_);
    layout.selector("onButtonSpeedupPress", &SpeedupView::onButtonSpeedupPress);
}

void SpeedupView::coverWindowUnder() {
    const std::optional<engine::Rect> under = FrameStack::coveredBox(*window_);
    if (!under) {
        return;
    }
    // Over a window that stands well out around it, as the research window grown on a tall screen, it keeps its own
    // size: grown to that window's, it would hold its rows in the middle of a bare board.
    const engine::Rect covered = under->intersection({{}, engine::Director::instance().visibleSize()});
    const engine::Rect own = window_->worldBoundingBox();
    if (!FrameStack::showsAsRim(covered, own)) {
        return;
    }
    // Its list takes the height that it grows by, its rows from the top, and what stands beside the list stays in the
    // middle of it.
    const engine::Rect view = worldBoundingBox();
    if (const float extra = std::ceil((covered.size.height - own.size.height) * contentSize().height /
                                      std::max(view.size.height, 1.0f));
        extra > 0) {
        growListBy(extra);
        window_->updateWindow();
    }
    window_->coverWindowsUnder();
}

void SpeedupView::growListBy(float extra) {
    const float wellLeft = wellItems_->boundingBox().minX();
    for (Node* part : children()) {
        if (part->boundingBox().maxX() <= wellLeft) {
            part->setPositionY(part->position().y + extra / 2);
        }
    }
    labelNoScrolls_->setPositionY(labelNoScrolls_->position().y + extra / 2);
    labelItemsHead_->setPositionY(labelItemsHead_->position().y + extra);
    const engine::Size well = wellItems_->contentSize();
    wellItems_->setPreferredSize({well.width, well.height + extra});
    const engine::Size list = tableLayer_->contentSize();
    tableLayer_->setContentSize({list.width, list.height + extra});
    if (table_) {
        table_->setViewSize({table_->viewSize().width, table_->viewSize().height + extra});
        table_->reloadData();
    }
    setContentSize({contentSize().width, contentSize().height + extra});
}

void SpeedupView::onLayoutLoaded() {
    GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStateSpeedup, this);
    TutorialLayer::sharedController()->playTutorial();
}

void SpeedupView::setProgressSettings(std::string name, int64_t objectId, cm::ObjectType objectType, int64_t startTime,
                                      int64_t finishTime, int64_t blockTime, int fixedPrice) {
    setProgressSettings({.objectId = objectId,
                         .objectType = objectType,
                         .name = std::move(name),
                         .finishTime = finishTime,
                         .startTime = startTime,
                         .blockTime = blockTime,
                         .fixedPrice = fixedPrice});
}

void SpeedupView::setProgressSettings(const SpeedupModel& model) {
    model_ = model;
    labelName_->setText(model.name);
    for (const auto& [id, item] : Client::sharedInstance()->getInventory()->getItems()) {
        if (item->isCanUse() && item->getCmdObjectType() == model.objectType) {
            items_.push_back(item);
        }
    }
    labelNoScrolls_->setVisible(items_.empty());
    updateTable();
    Client::sharedInstance()->getProcessCenter()->addListner(this, ProcessCenter::EVERY_UPDATE);
    onServerTime(ProcessCenter::now());
}

void SpeedupView::updateTable() {
    if (table_) {
        table_->reloadData();
    } else if (!items_.empty()) {
        table_ = engine::TableView::create(this, tableLayer_->contentSize());
        table_->setFillOrder(engine::FillOrder::TopDown);
        table_->setTouchPriority(windowPriority_);
        tableLayer_->addChild(table_);
        hudClearance::growsIntoRoom(*table_);
        // The window came up before its items: it is placed again with them, where a tall screen may give its list
        // the room to show them all, and over the window under it again.
        if (RootView* scene = RootView::current(); scene && window_ && window_->parent()) {
            scene->placeWindow(*window_.get());
            coverWindowUnder();
        }
    }
}

engine::TableCell* SpeedupView::tableCellAtIndex(engine::TableView* table, size_t index) {
    auto* row = table->dequeueCell<SpeedupItemCell>();
    if (!row) {
        row = SpeedupItemCell::Load();
    }
    row->setModel(items_[index], timesUsed(*items_[index]));
    row->setUseCallback({this, &SpeedupView::onItemUse});
    return row;
}

void SpeedupView::onServerTime(int64_t serverTimeMs) {
    model_.currentTime = serverTimeMs;
    const int64_t remaining = saturatedDifference(model_.finishTime, serverTimeMs);
    if (remaining <= 0) {
        onCloseButtonPress();
        return;
    }
    labelRemainTime_->setText(GraphicUtils::makeTimeFormatString(remaining, true, 2, false));
    labelPrice_->setText(GraphicUtils::makeMoneyFormatString(getDiamondsPrice()));
    layerPrice_->setContentSize({labelPrice_->boundingBox().maxX(), layerPrice_->contentSize().height});

    const int64_t freeSeconds =
        StaticData::current().getGlobalIntByKey(pb::constants::GlobalConstants::kFreeTimeSecFieldNumber);
    if (model_.objectType == cm::OT_BUILDING && remaining <= freeSeconds * 1000) {
        labelFree_->setVisible(true);
        layerPrice_->setVisible(false);
    }

    const auto total = static_cast<float>(std::max<int64_t>(model_.finishTime - model_.startTime, 1));
    const float track = layerProgress_->contentSize().width;
    const float fill = std::max((total - static_cast<float>(remaining)) / total * track, scaled(kShortestFill));
    scaleProgressFill_->setContentSize({std::min(fill, track), scaleProgressFill_->contentSize().height});
    followLessonItem();
}

int SpeedupView::getDiamondsPrice() const {
    const float seconds = static_cast<float>(model_.finishTime - model_.currentTime) / 1000;
    return model_.objectType == cm::OT_GENERAL ? static_cast<int>(model_.fixedPrice)
                                               : StaticData::current().calculateSpeedUpPrice(seconds);
}

int SpeedupView::timesUsed(const InventoryModel& item) const {
    return static_cast<int>(std::count(usedItemIds_.begin(), usedItemIds_.end(), item.getId()));
}

bool SpeedupView::refusesPvpMarch() const {
    const bool refused = model_.isPvp && !StaticData::current().canSpeedupPvpArmy(model_.startTime, model_.finishTime);
    if (refused) {
        AlertBoxView::showAlertDefault(AlertPreset::MarchTooClose);
    }
    return refused;
}

void SpeedupView::onItemUse(SpeedupItemCell* row) {
    if (refusesPvpMarch()) {
        return;
    }
    InventoryModel* item = row->getModel();
    usedItemIds_.push_back(item->getId());
    row->setModel(item, timesUsed(*item));

    const int64_t savedMs = item->getIntByKey(go::ICK_TIME_SEC) * 1000;
    model_.finishTime -= savedMs;
    model_.startTime -= savedMs;
    if (model_.objectType == cm::OT_ARMY) {
        model_.blockTime -= savedMs;
    }
    onServerTime(ProcessCenter::now());
}

void SpeedupView::onButtonSpeedupPress() {
    const int price = getDiamondsPrice();
    if (price > 0 && refusesPvpMarch()) {
        onSpeedUpPress(0);
        return;
    }
    onSpeedUpPress(price);
    onCloseButtonPress();
}

void SpeedupView::onSpeedUpPress(int diamonds) {
    if (usedItemIds_.empty() && diamonds <= 0) {
        return;
    }
    if (Client::sharedInstance()->getUser().diamonds() < diamonds) {
        // The alert outlives the view, so its handler must not belong to it.
        AlertBoxView::showAlertDefault(AlertPreset::NotEnoughDiamonds, std::function(alertHandler), kGoToBankTag);
        return;
    }
    gameCommand::ItemsUse::create(std::exchange(usedItemIds_, {}), model_.objectType, go::ICI_SPEEDUP, model_.objectId,
                                  diamonds, 0, -1)
        ->execute(false);
    endedTheWork_ = endedTheWork_ || diamonds > 0 || model_.finishTime <= ProcessCenter::now();
}

void SpeedupView::onCloseButtonPress() {
    if (const engine::Ref<AdvancedWindow> window = std::exchange(window_, nullptr).lock()) {
        // The items used go out as the window closes, before the lessons hear of it, so that a lesson's step that
        // follows can wait for what they bring.
        onSpeedUpPress(0);
        onClose_.invoke(this);
        window->removeFromParent();
        TutorialStream::post(
            TutorialEvent::create(TutorialEventType::WINDOW_HIDDEN)->setWindowName(tutorialWindow::kSpeedup));
    }
}

std::vector<engine::Ref<InventoryModel>>::const_iterator SpeedupView::lessonItem(int64_t offeredTypeId) const {
    // The lesson names the item that it handed out for the work, which may hold far more time than is left: the
    // smallest item that the player has left and that ends the work alone is the one to spend. Where none does, the
    // lesson's own item is.
    const int64_t remaining = saturatedDifference(model_.finishTime, model_.currentTime);
    auto best = items_.end();
    int64_t bestMs = 0;
    for (auto each = items_.begin(); each != items_.end(); ++each) {
        const int64_t savesMs = (*each)->getIntByKey(go::ICK_TIME_SEC) * 1000;
        const bool left = (*each)->getCount() > timesUsed(**each);
        const bool smaller =
            best == items_.end() || savesMs < bestMs || (savesMs == bestMs && (*each)->getTypeId() == offeredTypeId);
        if (left && savesMs >= remaining && smaller) {
            best = each;
            bestMs = savesMs;
        }
    }
    return best != items_.end() ? best : std::find_if(items_.begin(), items_.end(), [&](const auto& item) {
        return item->getTypeId() == offeredTypeId;
    });
}

void SpeedupView::followLessonItem() {
    // The work runs on while the player reads, and a smaller item may come to end it alone: the arrow moves on to
    // it, so that the item spent is still the smallest that does the work.
    TutorialView& overlay = *TutorialView::sharedInstance();
    if (lessonOffer_ == 0 || !table_ || !overlay.getTarget()) {
        return;
    }
    const auto best = lessonItem(lessonOffer_);
    if (best == items_.end()) {
        return;
    }
    const auto index = static_cast<size_t>(best - items_.begin());
    bool pointsAtAnother = false;
    for (size_t each = 0; each < items_.size(); ++each) {
        const auto* row = dynamic_cast<SpeedupItemCell*>(table_->cellAtIndex(each));
        if (row && row->getButtonUse() == overlay.getTarget()) {
            pointsAtAnother = each != index;
        }
    }
    if (!pointsAtAnother) {
        return;
    }
    table_->scrollToShow(index);
    if (auto* row = dynamic_cast<SpeedupItemCell*>(table_->cellAtIndex(index))) {
        const TutorialArrowLocation side = overlay.getArrowLocation();
        overlay.takeArrowAway();
        overlay.highlightArrow(row->getButtonUse(), side);
    }
}

void SpeedupView::passNodeToTutorial(TutorialNodeFilter filter, engine::Ref<engine::Node>& node) {
    if (filter.name == TutorialGetNodeName::SPEEDUP_BUTTON) {
        node = buttonSpeedup_;
    } else if (filter.name == TutorialGetNodeName::SPEEDUP_ITEM_USE_BUTTON && table_) {
        lessonOffer_ = filter.id;
        // A lesson points at an item's button while every other touch is locked, so the player could not scroll to it.
        const auto found = lessonItem(filter.id);
        if (found != items_.end()) {
            const auto index = static_cast<size_t>(found - items_.begin());
            table_->scrollToShow(index);
            // A row that has only now come into view has not heard this request.
            if (const auto* row = dynamic_cast<SpeedupItemCell*>(table_->cellAtIndex(index))) {
                node = row->getButtonUse();
            }
        }
    }
}
