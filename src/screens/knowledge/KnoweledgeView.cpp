#include "screens/knowledge/KnoweledgeView.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/text/Label.h"
#include "logic/core/Logger.h"
#include "logic/rules/LocString.h"
#include "screens/city/HudClearance.h"
#include "screens/city/TutorialStatus.h"
#include "screens/knowledge/KnoweledgeTableCell.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/MultiColumnTableView.h"
#include "ui/widget/window/WindowHelpView.h"

namespace {

constexpr engine::Size kRowSize{456, 126};
constexpr float kHelpLabelShare = 0.9f;
/// How far a hole of the quick help reaches beyond the parts that it shows, and how far the notes' board stands below
/// the row and its holes, in the layouts' points.
constexpr float kHoleMargin = 4;
constexpr float kNotesGap = 8;

/// What each hole of the quick help shows of the top row, in the holes' order: the picture with its levels, the
/// effects, the price with the button that pays it. A hole is cut round those of its parts that show, or round them
/// all where none does.
constexpr std::array<std::array<const char*, 3>, 3> kHoleParts{{
    {"pictureLayer", "labelLevelFrom", "labelLevelTo"},
    {"statsLayer", nullptr, nullptr},
    {"costLayer", "costLayerEnabled", nullptr},
}};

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
        placeHelpOverTopRow();
    }
}

void KnoweledgeView::placeHelpOverTopRow() {
    // The table fills from the bottom: the last row stands on top.
    KnoweledgeTableCell* row = cells_.empty() ? nullptr : cells_.back().get();
    auto* notes = findNamed<engine::Node>(*layerFastHelp_, "helpNotes");
    const auto* board = findNamed<engine::Node>(*layerFastHelp_, "notesBoard");
    if (!row || !row->parent() || !notes || !board) {
        return;
    }
    // A window that grew into a tall screen, or was made smaller for a short one, has its top row elsewhere than the
    // help's layout put its holes.
    const float unit = row->toWorld({1, 0}).x - row->toWorld({0, 0}).x;
    std::vector<engine::Rect> holes;
    for (const auto& parts : kHoleParts) {
        std::optional<engine::Rect> shown;
        std::optional<engine::Rect> all;
        for (const char* name : parts) {
            const engine::Node* part = name ? findNamed<engine::Node>(*row, name) : nullptr;
            if (!part) {
                continue;
            }
            // What it draws, which may stand out of its box, as the effects' icons do.
            const engine::Rect drawn = hudClearance::drawnBox(*part);
            const engine::Rect box =
                drawn.size.width > 0 ? drawn.united(part->worldBoundingBox()) : part->worldBoundingBox();
            all = all ? all->united(box) : box;
            if (part->isVisible() && drawn.size.width > 0 && drawn.size.height > 0) {
                shown = shown ? shown->united(box) : box;
            }
        }
        const engine::Rect box = shown ? *shown : all ? *all : row->worldBoundingBox();
        const float margin = kHoleMargin * unit;
        holes.push_back(
            {box.origin - engine::Point{margin, margin}, {box.size.width + 2 * margin, box.size.height + 2 * margin}});
    }
    // The notes' board just under the row and its holes, so that each note stands under the part that it speaks of;
    // in a window of the layout's height it hides the rows below to the list's foot.
    float lowest = row->worldBoundingBox().minY();
    for (const engine::Rect& hole : holes) {
        lowest = std::min(lowest, hole.minY());
    }
    const float lift = lowest - kNotesGap * unit - board->worldBoundingBox().maxY();
    const engine::Node& space = *notes->parent();
    notes->setPosition(notes->position() + (space.toLocal({0, lift}) - space.toLocal({0, 0})));
    layerFastHelp_->placeHoles(holes);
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
    hudClearance::growsIntoRoom(*table_);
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
