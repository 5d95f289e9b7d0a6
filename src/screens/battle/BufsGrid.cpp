/*
 * Lays out buffs as rows of small cells, taken either from the player's active buffs or from a
 * list filled by the caller. On loading, the grid fills models_ from the player and listens for
 * changes; clearBufs ends the listening and empties it, after which a caller such as the battle
 * replay adds buffs by type id. Changes to models_ reach the screen through updateView.
 */
#include "screens/battle/BufsGrid.h"

#include <algorithm>

#include "engine/control/Button.h"
#include "logic/model/Client.h"
#include "logic/rules/StaticData.h"
#include "screens/inventory/BufInfoView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"

namespace {

/// The grid's step between cells, in layout units; the cells are drawn to fit it.
constexpr float kStep = 21;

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

// Safe to call repeatedly, as listening_ lets only the first call unsubscribe. The destructor
// needs it so that the player's buffs keep no pointer to a dead grid; they may themselves be gone
// by then, hence the inner test.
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
    // Higher sorters come first; the strict comparison is what std::sort requires for equal
    // values.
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

// Reuses the cells that exist, creates those that are short and removes the surplus. Buffs beyond
// kMostCells stay in models_ but are not drawn.
void BufsGrid::updateView() {
    if (!container_) {
        return;
    }
    const size_t shown = std::min(models_.size(), kMostCells);
    const float step = kStep * GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor();
    for (size_t i = 0; i < shown; ++i) {
        engine::Ref<BufCell>& cell = cells_[i];
        if (!cell) {
            cell = BufCell::Load();
            if (!cell) {
                // The lookup above has already inserted an empty entry, which the clean-up loop
                // below would later dereference.
                cells_.erase(i);
                return;
            }
            if (cell->contentSize().width > 0) {
                // Fits the cell to one step: at scale factor 1, a cell 42 wide is scaled by 21 /
                // 42 = 0.5.
                cell->setScale(step / cell->contentSize().width);
            }
            cell->setAnchor({0, 1});
            cell->getButtonCell()->setTouchPriority(touchPriority());
            container_->addChild(cell);
        }
        cell->setModel(models_[i]);
        cell->setPosition(
            {step * static_cast<float>(i % kPerRow), contentSize().height - step * static_cast<float>(i / kPerRow)});
    }
    // Keys are cell indices, so going from five buffs to three removes cells 3 and 4.
    for (auto it = cells_.lower_bound(shown); it != cells_.end();) {
        it->second->removeFromParent();
        it = cells_.erase(it);
    }
}

void BufsGrid::onAddBuf(mclient::BufModel* buff) {
    if (buff && isShow(*buff)) {
        // Appended at the end; only loadDetails sorts.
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
    // Matches by id, not by pointer, so each entry with that id goes.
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
