#include "screens/battle/BufsGrid.h"

#include <algorithm>

#include "engine/control/Button.h"
#include "logic/model/Client.h"
#include "logic/rules/StaticData.h"
#include "screens/inventory/BufInfoView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"

namespace {

/// The cells stand edge to edge at three quarters of their size, still large enough for a finger.
constexpr float kCellScale = 0.7f;

Bufs& playerBufs() {
    return *Client::sharedInstance()->getBufs();
}

}  // namespace

BufsGrid* BufsGrid::Load() {
    return loadLayout<BufsGrid>("BufsGrid");
}

BufsGrid::~BufsGrid() {
    detach();
}

void BufsGrid::onLayoutLoaded() {
    container_ = engine::create<engine::Layer>();
    container_->setContentSize(contentSize());
    container_->setAnchor({0, 0});
    container_->setPosition({0, 0});
    addChild(container_);
    loadDetails();
    if (Client::sharedInstance()->getBufs()) {
        playerBufs().addListener(this);
        listening_ = true;
    }
}

void BufsGrid::detach() {
    if (listening_) {
        if (Client::sharedInstance()->getBufs()) {
            playerBufs().removeListener(this);
        }
        listening_ = false;
    }
}

bool BufsGrid::isShow(const mclient::BufModel& buff) const {
    if (buff.isHidden()) {
        return false;
    }
    return !inFight_ || buff.isInFight();
}

bool BufsGrid::modelsSort(const mclient::BufModel* a, const mclient::BufModel* b) {
    return a->getSorter() > b->getSorter();
}

void BufsGrid::loadDetails() {
    models_.clear();
    if (Client::sharedInstance()->getBufs()) {
        for (const auto& buff : playerBufs().getActiveBufs()) {
            if (isShow(*buff)) {
                models_.push_back(buff);
            }
        }
    }
    std::sort(models_.begin(), models_.end(),
              [](const auto& a, const auto& b) { return modelsSort(a.get(), b.get()); });
    updateView();
}

void BufsGrid::updateView() {
    if (!container_) {
        return;
    }
    const size_t shown = std::min(models_.size(), kMostCells);
    for (size_t i = 0; i < shown; ++i) {
        engine::Ref<BufCell>& cell = cells_[i];
        if (!cell) {
            cell = BufCell::Load();
            if (!cell) {
                cells_.erase(i);
                return;
            }
            cell->setScale(kCellScale);
            cell->setAnchor({0, 1});
            cell->getButtonCell()->setTouchPriority(touchPriority());
            container_->addChild(cell);
        }
        cell->setModel(models_[i]);
        const float step = cell->contentSize().width * kCellScale;
        cell->setPosition(
            {step * static_cast<float>(i % kPerRow), contentSize().height - step * static_cast<float>(i / kPerRow)});
    }
    for (auto it = cells_.lower_bound(shown); it != cells_.end();) {
        it->second->removeFromParent();
        it = cells_.erase(it);
    }
}

void BufsGrid::onAddBuf(mclient::BufModel* buff) {
    if (buff && isShow(*buff)) {
        models_.emplace_back(buff);
        updateView();
    }
}

void BufsGrid::onRemoveBuf(mclient::BufModel* buff) {
    if (!buff) {
        return;
    }
    const int64_t id = buff->getId();
    const size_t before = models_.size();
    std::erase_if(models_, [id](const auto& listed) { return listed->getId() == id; });
    if (models_.size() != before) {
        updateView();
    }
}

void BufsGrid::onAddBuf(int64_t buffTypeId) {
    const pb::buf::BufType* type = StaticData::find(StaticData::current().getBufTypeMap(), buffTypeId);
    if (type) {
        engine::Ref<mclient::BufModel> buff = mclient::BufModel::create(*type);
        onAddBuf(buff.get());
    }
}

void BufsGrid::setInFight(bool inFight) {
    if (inFight != inFight_) {
        inFight_ = inFight;
        updateView();
    }
}

void BufsGrid::clearBufs() {
    detach();
    models_.clear();
    updateView();
}
