#include "screens/knowledge/KnoweledgeView.h"

#include <algorithm>

#include "engine/text/Label.h"
#include "logic/core/Logger.h"
#include "logic/rules/LocString.h"
#include "screens/city/TutorialStatus.h"
#include "screens/knowledge/KnoweledgeTableCell.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/MultiColumnTableView.h"
#include "ui/widget/window/WindowHelpView.h"

namespace {

constexpr engine::Size kRowSize{456, 126};
constexpr float kHelpLabelShare = 0.9f;

struct HelpText {
    const char* label;
    TextId text;
};
constexpr HelpText kHelpTexts[] = {
    {"labelHelpHead", TextId{42154077}},
    {"labelHelpIcon", TextId{42154082}},
    {"labelHelpStat", TextId{42154087}},
    {"labelHelpPrice", TextId{42154092}},
};

}  // namespace

KnoweledgeView::~KnoweledgeView() {
    LOG_WARNING("[CG] KnoweledgeView released");
}

void KnoweledgeView::bind(engine::Binder& layout) {
    layout.member("tableLayer", tableLayer_);
    layout.member("layerFastHelp", layerFastHelp_);
    layout.selector("onButtonHelpClosePress", &KnoweledgeView::onButtonHelpClosePress);
}

void KnoweledgeView::onLayoutLoaded() {
    // The help's texts stand in its own file, beside its holes.
    for (const HelpText& help : kHelpTexts) {
        if (engine::Label* label = findNamed<engine::Label>(*layerFastHelp_, help.label)) {
            label->setText(locString(help.text));
            label->setWrapWidth(kHelpLabelShare * label->parent()->contentSize().width);
        }
    }
    if (TutorialStatus::areAllCompleted()) {
        layerFastHelp_->autoshow(pb::client::TECHNOLOGY, engine::Invocation(this, &KnoweledgeView::showWindowHelp));
    }
}

void KnoweledgeView::showWindowHelp() {
    layerFastHelp_->setVisible(true);
    if (table_) {
        table_->setBounces(false);
        table_->scrollToTop();
        table_->setBounces(true);
    }
}

void KnoweledgeView::onButtonHelpClosePress() {
    layerFastHelp_->onButtonHelpClosePress();
}

void KnoweledgeView::addCell(KnoweledgeTableCell* cell) {
    const auto before = std::find_if(cells_.begin(), cells_.end(),
                                     [&](const auto& each) { return each->getSorter() < cell->getSorter(); });
    cells_.emplace(before, cell);
}

KnoweledgeTableCell* KnoweledgeView::getCellById(int64_t knowledgeId) const {
    const auto found = std::find_if(cells_.begin(), cells_.end(),
                                    [&](const auto& cell) { return cell->getKnowledgeId() == knowledgeId; });
    return found == cells_.end() ? nullptr : found->get();
}

void KnoweledgeView::updateTable() {
    if (table_ || cells_.empty()) {
        return;
    }
    table_ = MultiColumnTableView::create(this, tableLayer_->contentSize());
    table_->setDirection(engine::ScrollDirection::Vertical);
    table_->setColCount(1);
    table_->setPosition({});
    table_->setAnchor({});
    table_->setDelegate(this);
    tableLayer_->addChild(table_);
    table_->setTouchEnabled(false);
    table_->setTouchMode(engine::TouchMode::OneByOne);
    table_->setTouchPriority(kTableTouchPriority);
    table_->setTouchEnabled(TutorialStatus::areAllCompleted());
}

float KnoweledgeView::getCellY(const KnoweledgeTableCell& cell) {
    const auto found =
        std::find_if(cells_.begin(), cells_.end(), [&](const auto& each) { return each.get() == &cell; });
    // The table fills from the bottom: the first row lies lowest.
    return static_cast<float>(found - cells_.begin()) * cellSizeForTable(table_).height;
}

MultiColumnTableView* KnoweledgeView::getTableView() const {
    return table_;
}

void KnoweledgeView::setTableView(MultiColumnTableView* table) {
    table_ = table;
}

void KnoweledgeView::clearTable() {
    setVisible(false);
    cells_.clear();
}

engine::TableCell* KnoweledgeView::tableCellAtIndex(engine::TableView*, size_t index) {
    return index < cells_.size() ? cells_[index].get() : nullptr;
}

engine::Size KnoweledgeView::cellSizeForTable(engine::TableView*) {
    return {scaled(kRowSize.width), scaled(kRowSize.height)};
}
