#include "screens/fortress/MorwickClanViewFaq.h"

#include <iterator>

#include "logic/rules/LocString.h"
#include "screens/city/HudClearance.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/description/BaseDescriptionTable.h"

namespace {

struct HelpRow {
    TextId header;
    TextId message;
    const char* icon;
};

constexpr HelpRow kHelpRows[] = {
    {TextId{99711}, TextId{40345937}, "icon_clan_value.png"},
    {TextId{40345941}, TextId{40345944}, "icon_morwick_room.png"},
    {TextId{40345947}, TextId{40345950}, "icon_morwick_supply.png"},
    {TextId{40307075}, TextId{40345953}, "icon_morwick_scrolls.png"},
};

}  // namespace

MorwickClanViewFaq* MorwickClanViewFaq::Load() {
    return loadLayout<MorwickClanViewFaq>("MorwickClanViewFaq");
}

void MorwickClanViewFaq::bind(engine::Binder& layout) {
    layout.member("descriptionTable", descriptionTable_);
}

void MorwickClanViewFaq::loadDetails() {
    if (filled_) {
        return;
    }
    filled_ = true;
    // The table fills from the bottom, so the first row goes in last to stand on top.
    for (auto row = std::rbegin(kHelpRows); row != std::rend(kHelpRows); ++row) {
        descriptionTable_->addCellModel(locString(row->header), locString(row->message), row->icon);
    }
    descriptionTable_->updateTable();
    // The window's size is fixed for a phone's height; on a taller screen the rows grow into the room that the HUD
    // leaves rather than cut the last of them.
    if (engine::TableView* table = descriptionTable_->getTableView()) {
        hudClearance::growsIntoRoom(*table);
        hudClearance::placeAgainWithRows(*this);
    }
}
