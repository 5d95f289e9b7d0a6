/*
 * Holds what the activity and battles tabs share: the role check, the report request, the table
 * and the notice text. A tab binds the two layout members first, then asks through updateData()
 * and shows the reply with refreshTable() or showNotice().
 */
#include "screens/clan/battles/ClanReportTab.h"

#include "engine/text/Label.h"
#include "logic/command/ClanCommands.h"
#include "logic/core/FormatText.h"
#include "logic/model/Client.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr int kTablePriority = kFirstTouchPriority + 90;
constexpr float kNoticeWidthShare = 0.7f;
constexpr engine::Size kRowSize{427, 33};

}  // namespace

// The tabs register themselves as listeners and the table calls back into this object, so all
// three ties are cut here.
ClanReportTab::~ClanReportTab() {
    Client::sharedInstance()->getProcessCenter()->removeListner(this);
    Router::sharedInstance()->removeListener(this);
    if (table_) {
        table_->removeFromParent();
    }
}

// Dereferenced unchecked: the guild object must exist, even for a player without a clan.
const MyGuild& ClanReportTab::clan() {
    return *Client::sharedInstance()->getMyGuild();
}

bool ClanReportTab::isGeneral() {
    return clan().HasGuild() && clan().getRole() == pb::guild::GENERAL;
}

int64_t ClanReportTab::minActiveMembers() {
    return StaticData::current().getGlobalIntByKey(pb::constants::GlobalConstants::kMinActiveMembersInGuildFieldNumber);
}

void ClanReportTab::updateData() {
    if (isGeneral()) {
        gameCommand::GTactikReport::create()->execute(false);
    }
}

void ClanReportTab::bindTable(engine::Binder& layout) {
    layout.member("tableLayer", tableLayer_);
    layout.member("tableEmpty", tableEmpty_);
}

void ClanReportTab::refreshTable(bool hasRows) {
    // The table is created with the first rows. After that an empty list must reload as well, or
    // old rows would stay.
    if (table_) {
        table_->reloadDataKeepingOffset();
        return;
    }
    if (!hasRows) {
        return;
    }
    table_ = engine::TableView::create(this, tableLayer_->contentSize());
    table_->setDirection(engine::ScrollDirection::Vertical);
    table_->setPosition({0, 0});
    table_->setAnchor({0, 0});
    table_->setDelegate(this);
    tableLayer_->addChild(table_);
    table_->setTouchMode(engine::TouchMode::OneByOne);
    table_->setTouchPriority(kTablePriority);
}

void ClanReportTab::showNotice(const std::string& text) {
    tableEmpty_->setText(text);
    // On a layer 400 wide the text wraps at 280.
    tableEmpty_->setWrapWidth(kNoticeWidthShare * tableLayer_->contentSize().width);
    tableEmpty_->setVisible(true);
}

void ClanReportTab::showGeneralNotice(TextId forGeneral, TextId forOthers) {
    showNotice(isGeneral() ? formatText(locString(forGeneral), minActiveMembers()) : locString(forOthers));
}

engine::Size ClanReportTab::cellSizeForTable(engine::TableView*) {
    return {scaled(kRowSize.width), scaled(kRowSize.height)};
}
