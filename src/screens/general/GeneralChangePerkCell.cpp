/*
 * Shows one perk as an icon and two text blocks, names and values, and reports a press on the icon
 * or on the button through the same perkCellSelectedSignal. The perk data is kept only in
 * generalPerk_, which also draws the selection frame.
 */
#include "screens/general/GeneralChangePerkCell.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"

GeneralChangePerkCell* GeneralChangePerkCell::load() {
    return loadLayout<GeneralChangePerkCell>("GeneralChangePerkCell");
}

GeneralChangePerkCell::~GeneralChangePerkCell() {
    // Empty if the layout was never bound.
    if (generalPerk_) {
        generalPerk_->perkPressedSignal.disconnect(this, &GeneralChangePerkCell::selectPerk);
    }
}

void GeneralChangePerkCell::bind(engine::Binder& layout) {
    layout.member("generalPerk", generalPerk_);
    layout.member("titleLabel", titleLabel_);
    layout.member("valueLabel", valueLabel_);
    layout.member("selectButton", selectButton_);
    layout.selector("onSelectButtonPress", &GeneralChangePerkCell::onSelectButtonPress);
}

void GeneralChangePerkCell::onLayoutLoaded() {
    selectButton_->setTouchPriority(kFirstTouchPriority);
    for (engine::Label* label : {titleLabel_.get(), valueLabel_.get()}) {
        label->setText("");
        label->setAlignment(engine::TextAlign::Left);
    }
    generalPerk_->perkPressedSignal.connect(this, &GeneralChangePerkCell::selectPerk);
}

void GeneralChangePerkCell::setPerkData(const GeneralPerkData& data) {
    generalPerk_->setPerkData(data);
    std::string names;
    std::string values;
    // Names and values break at the same places, so they stay level: ("Attack", "+5") and
    // ("Defence", "+3") give "Attack\nDefence" and "+5\n+3".
    for (const auto& [name, value] : data.statLines) {
        if (!names.empty()) {
            names += '\n';
            values += '\n';
        }
        names += name;
        values += value;
    }
    titleLabel_->setText(names);
    valueLabel_->setText(values);
    const float middle = contentSize().height / 2;
    titleLabel_->setPositionY(middle);
    valueLabel_->setPositionY(middle);
}

const GeneralPerkData& GeneralChangePerkCell::getPerkData() const {
    return generalPerk_->getPerkData();
}

void GeneralChangePerkCell::setVisibleSelectedFrame(bool visible) {
    generalPerk_->setVisibleSelectedFrame(visible);
}

bool GeneralChangePerkCell::isSelectedFrameVisible() const {
    return generalPerk_->isSelectedFrameVisible();
}

// The argument is unused: it is there to match perkPressedSignal. Listeners get the row and read
// its data from getPerkData.
void GeneralChangePerkCell::selectPerk(const GeneralPerkData&) {
    perkCellSelectedSignal(this);
}

void GeneralChangePerkCell::onSelectButtonPress() {
    selectPerk(getPerkData());
}
