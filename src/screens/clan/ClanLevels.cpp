/*
 * Shows the clan's level, season score and progress over a scrolling table of what each level asks
 * and gives, and raises the level for purple crystals. openWindow loads the panel, puts it in a
 * frame and then stretches it to that frame, so the sizes set by the layout are only a starting
 * point. The table pulls its rows from the static level records, one ClanLevelCell for each. An
 * upgrade takes two steps: the button checks the player's role, the score and the crystals, and
 * the command goes out only from the handler of the confirmation. The clan's data is read from the
 * shared client each time and not kept in the panel.
 */
#include "screens/clan/ClanLevels.h"

#include <algorithm>
#include <optional>

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/text/Label.h"
#include "logic/command/ClanCommands.h"
#include "logic/core/FormatText.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/clan/ClanRules.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/inventory/InventoryModel.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/progress/TimeLayer.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

// The panel's controls all keep a number below the window's own, so these four values must be
// moved together.
constexpr int kWindowPriority = kFirstTouchPriority + 79;
constexpr int kCloseButtonPriority = kFirstTouchPriority + 75;
constexpr int kUpgradePriority = kFirstTouchPriority + 73;
constexpr int kTablePriority = kFirstTouchPriority + 74;
constexpr float kRowHeight = 66;
// Notices are shown with an empty handler, so this tag reaches no code; it still differs from
// kConfirmTag, the one tag that alertHandler acts on.
constexpr int kNoAnswerTag = -100;
constexpr int kOverWindowsZ = 100;

constexpr TextId kLevelHeadText{42092068};
constexpr TextId kActivityHeadText{42091024};
constexpr TextId kUpgradeText{11004};
constexpr TextId kLowScoreTitle{42095392};
constexpr TextId kLowScoreText{42095389};
constexpr TextId kConfirmTitle{42094741};
constexpr TextId kConfirmText{42094744};
constexpr TextId kNoCrystalsText{42095406};
constexpr TextId kNotLeaderTitle{44198401};  // "Not for you to raise"
constexpr TextId kNotLeaderText{44198402};   // "Only the clan's head and his helpers can raise its level."
constexpr TextId kOkText{40175125};
constexpr TextId kYesText{12407};

struct HeadText {
    const char* member;
    TextId text;
};
constexpr HeadText kTableHeads[] = {
    {"labelLevelTableHead", 42092071},    {"labelHelpsTableHead", 42092074},         {"labelBonusTableHead", 42092077},
    {"labelActivityTableHead", 42092080}, {"labelMemebersCountTableHead", 42092083},
};

MyGuild& myGuild() {
    return *Client::sharedInstance()->getMyGuild();
}

const pb::guild::Guild& myClan() {
    return myGuild().getGuild().guild();
}

/// The count of the first stack of purple crystals in the bag, or nothing without one.
std::optional<int> crystalsInBag() {
    for (const auto& [id, item] : Client::sharedInstance()->getInventory()->getItems()) {
        if (item->getTypeId() == ClanLevels::kPurpleCrystalItemType) {
            return item->getCount();
        }
    }
    return std::nullopt;
}

void showNotice(AlertBox::PicMessage picture, TextId title, TextId message) {
    AlertBoxView::showAlert(picture, locString(title), locString(message), {},
                            {AlertBox::button(locString(kOkText), AlertBox::GREEN, kNoAnswerTag)});
}

}  // namespace

ClanLevels* ClanLevels::load() {
    return loadLayout<ClanLevels>("ClanLevels");
}

AdvancedWindow* ClanLevels::openWindow() {
    ClanLevels* panel = load();
    AdvancedWindow* window = AdvancedWindow::createWindow(panel, kWindowPriority);
    // The handler is the panel's, not the window's, so the close button and a confirmed upgrade
    // leave by the same method.
    window->getCloseButton()->addHandler(panel, &ClanLevels::onButtonExitPress);
    window->getCloseButton()->setTouchPriority(kCloseButtonPriority);
    window->setHeaderIcon("icon_up_clans.png");
    WindowManagerOld::current().showWindow(window, true);
    // Mends the clan window's frame that showed around the levels as if it were theirs: they cover it whole.
    window->setZOrder(kOverWindowsZ);
    window->coverWindowsUnder();
    // Mends a panel that stood small in the middle of a frame grown over a tall clan window, showing a few levels of
    // its list: the panel takes the frame whole.
    panel->fillRoom({window->contentSize().width, window->contentSize().height - scaled(6)});
    // The frame is updated after fillRoom, because that call may have changed the size of the
    // panel inside it.
    window->updateWindow();
    // The panel holds its frame weakly: the frame carries the panel, and a strong reference back
    // would keep both alive.
    panel->window_ = window;
    return window;
}

ClanLevels::~ClanLevels() = default;

void ClanLevels::bind(engine::Binder& layout) {
    layout.member("labelLevelHead", labelLevelHead_);
    layout.member("labelLevel", labelLevel_);
    layout.member("labelActivityHead", labelActivityHead_);
    layout.member("labelActivityValue", labelActivityValue_);
    layout.member("timeLayerRemain", timeLayerRemain_);
    layout.member("scaleProgressFill", scaleProgressFill_);
    layout.member("scaleProgressEdge", scaleProgressEdge_);
    layout.member("buttonUpgrade", buttonUpgrade_);
    layout.member("layerTable", layerTable_);
    layout.selector("onButtonUpgradePress", &ClanLevels::onButtonUpgradePress);
}

void ClanLevels::onLayoutLoaded() {
    // Taken before the first setProgress, which narrows the fill itself; read later, the width
    // would be that of the shortened bar and each call would shrink it further.
    fullFillWidth_ = scaleProgressFill_->contentSize().width;
    const pb::guild::Guild& clan = myClan();
    labelLevel_->setText(formatText("%d", clan.guildlevel()));
    labelActivityValue_->setText(formatText("%d", clan.currentseasonscore()));
    labelLevelHead_->setText(locString(kLevelHeadText));
    labelActivityHead_->setText(locString(kActivityHeadText));
    for (const HeadText& head : kTableHeads) {
        // A heading that the layout lacks is passed over, unlike the bound members, which are used
        // here without a test.
        if (engine::Label* label = findNamed<engine::Label>(*this, head.member)) {
            label->setText(locString(head.text));
        }
    }
    timeLayerRemain_->setLabel("");
    timeLayerRemain_->setTime(myGuild().getSeasonFinishTime(), TimeLayer::TimeType::Deadline);
    buttonUpgrade_->setTouchPriority(kUpgradePriority);
    buttonUpgrade_->setTitleFont(fonts::kLargeShadow);
    buttonUpgrade_->setTitle(locString(kUpgradeText));

    // The table gets the size of its holder as the layout drew it; fillRoom gives it a new size
    // and place when the frame is larger.
    table_ = engine::TableView::create(this, layerTable_->contentSize());
    table_->setDirection(engine::ScrollDirection::Vertical);
    table_->setAnchor({});
    table_->setPosition({});
    table_->setDelegate(this);
    layerTable_->addChild(table_);
    table_->setTouchMode(engine::TouchMode::OneByOne);
    table_->setTouchPriority(kTablePriority);
    table_->setTouchEnabled(true);

    const float level = static_cast<float>(clan.guildlevel());
    // Ten levels make nine steps, so level 1 stands at 0 and level 10 at 1. At level 3 with 50 of
    // 100 points the base is 2/9, half of the next ninth is added, and the bar stands at about
    // 0.28.
    float fraction = (level - 1) / (kLevels - 1);
    // Without a record, or with a record that asks for no score, there is nothing to divide by,
    // and the bar stays at the mark of the level itself.
    if (const pb::guild::GuildLevel* record = MyGuild::getLevel(clan.guildlevel());
        record && record->scorestoupgrade() > 0) {
        fraction += (level / (kLevels - 1) - (level - 1) / (kLevels - 1)) *
                    static_cast<float>(clan.currentseasonscore()) / static_cast<float>(record->scorestoupgrade());
    }
    setProgress(fraction);
}

void ClanLevels::fillRoom(engine::Size room) {
    const engine::Size own = contentSize();
    const float wider = std::max(0.0f, room.width - own.width);
    const float taller = std::max(0.0f, room.height - own.height);
    // A frame no larger than the panel changes nothing, and the list stays as onLayoutLoaded built
    // it. A frame larger in one direction only still goes on, with the other difference held at
    // zero.
    if (wider <= 0 && taller <= 0) {
        return;
    }
    auto* parchment = findNamed<engine::Node>(*this, "parchment");
    auto* well = findNamed<engine::Node>(*this, "well");
    for (const engine::Ref<engine::Node>& child : children()) {
        // The parchment keeps its corner, since it is resized below to cover the whole panel.
        if (child.get() == parchment) {
            continue;
        }
        const bool underTheHeads = child.get() == well || child.get() == layerTable_;
        // For a panel of 600 by 400 in a room of 700 by 500, each child moves 50 to the right. The
        // heads also rise by 100 to stay at the top, while the well and the list keep their foot
        // and grow up by that 100 below.
        child->setPosition(child->position() + engine::Point{wider / 2, underTheHeads ? 0 : taller});
    }
    setContentSize({own.width + wider, own.height + taller});
    parchment->setContentSize(contentSize());
    for (engine::Node* grows : {well, static_cast<engine::Node*>(layerTable_)}) {
        grows->setContentSize({grows->contentSize().width, grows->contentSize().height + taller});
    }

    // Every level under the heads where the room holds them, the rest of the well dark under the last; else the list
    // takes the whole well and its foot cuts a row, which tells that it scrolls.
    const float space = layerTable_->contentSize().height;
    const float all = static_cast<float>(numberOfCellsInTableView(table_.get())) * kRowHeight;
    // Ten rows of 66 need 660. In a space of 700 the view is 660 high and stands at 40, under the
    // heads; in a space of 500 it is 500 high, stands at 0 and scrolls.
    const float height = all > 0 && all <= space ? all : space;
    table_->setViewSize({layerTable_->contentSize().width, height});
    table_->setPosition({0, space - height});
    // The rows are built again for the new view size before the list is sent to its top.
    table_->reloadData();
    table_->scrollToTop();
}

void ClanLevels::setProgress(float fraction) {
    // Scores can pass what a level asks, so the share is held between 0 and 1. The test is written
    // so that a value that is not a number also becomes 0.
    const float f = fraction > 0 ? std::min(fraction, 1.0f) : 0.0f;
    const float height = scaleProgressFill_->contentSize().height;
    // A fill narrower than it is high is not drawn at all. With a height of 20 and a full width of
    // 200, any share below 0.1 hides both the fill and its edge; the first test keeps a zero width
    // out of the division.
    if (fullFillWidth_ <= 0 || f < height / fullFillWidth_) {
        scaleProgressFill_->setVisible(false);
        scaleProgressEdge_->setVisible(false);
        return;
    }
    scaleProgressFill_->setVisible(true);
    scaleProgressFill_->setContentSize({f * fullFillWidth_, height});
    if (f < 1) {
        // The edge follows the right end of the fill, so it is placed after the fill has its new
        // width, with the fill's scale counted in. A full bar has no edge.
        scaleProgressEdge_->setPosition(
            {scaleProgressFill_->position().x + scaleProgressFill_->contentSize().width * scaleProgressFill_->scaleX(),
             scaleProgressEdge_->position().y});
        scaleProgressEdge_->setVisible(true);
    } else {
        scaleProgressEdge_->setVisible(false);
    }
}

size_t ClanLevels::numberOfCellsInTableView(engine::TableView*) {
    return StaticData::current().getGuildLevels().size();
}

engine::Size ClanLevels::cellSizeForTable(engine::TableView*) {
    return {layerTable_->contentSize().width, kRowHeight};
}

engine::TableCell* ClanLevels::tableCellAtIndex(engine::TableView* table, size_t index) {
    // Rows count from 0 and levels from 1, so row 0 asks for the record of level 1.
    const int level = static_cast<int>(index) + 1;
    const pb::guild::GuildLevel* record = MyGuild::getLevel(level);
    LOG_DEBUG("ClanLevels::tableCellAtIndex idx=%u, %d", static_cast<unsigned>(index), record ? 1 : 0);
    if (!record) {
        return nullptr;
    }
    // A row that scrolled out is used again where there is one; reinitWithClanLevel writes every
    // label and the highlight, so nothing of its former level stays.
    auto* row = table->dequeueCell<ClanLevelCell>();
    if (!row) {
        row = ClanLevelCell::load();
    }
    row->reinitWithClanLevel(*record);
    return row;
}

void ClanLevels::onButtonUpgradePress() {
    LOG_DEBUG("ClanLevels::onButtonUpgradePress");
    const pb::guild::GuildLevel* next = myGuild().getNextLevel();
    // With no next level, or one that states no score, the press ends without a notice.
    if (!next || !next->has_scorestoupgrade()) {
        return;
    }
    // The server refuses anyone else without a word, and a confirmation would ask for crystals that stay put.
    if (!clanRules::mayRaiseLevel(myGuild().getRole())) {
        showNotice(AlertBox::PIC_ALERT_05, kNotLeaderTitle, kNotLeaderText);
        return;
    }
    // A score equal to the demand is enough. The score is tested before the crystals, so a player
    // short of both hears about the score first.
    if (myClan().currentseasonscore() < next->scorestoupgrade()) {
        showNotice(AlertBox::PIC_ALERT_10, kLowScoreTitle, kLowScoreText);
        return;
    }
    if (!next->has_purplecrystals() || !next->purplecrystals().has_count()) {
        return;
    }
    const int64_t price = next->purplecrystals().count();
    const std::optional<int> owned = crystalsInBag();
    // No stack in the bag and a stack too small end in the same notice. Only the first stack found
    // is counted, not the sum of several.
    if (!owned || *owned < price) {
        showNotice(AlertBox::PIC_ALERT_04, kLowScoreTitle, kNoCrystalsText);
        return;
    }
    // Nothing is spent yet: the button carries the price and kConfirmTag, and alertHandler does
    // the rest.
    AlertBoxView::showAlert(AlertBox::PIC_ALERT_05, locString(kConfirmTitle), locString(kConfirmText),
                            {this, &ClanLevels::alertHandler},
                            {AlertBox::button(locString(kYesText), AlertBox::GREEN, kConfirmTag,
                                              static_cast<int>(price), "mini_gem_purple.png")});
}

void ClanLevels::alertHandler(int tag) {
    if (tag != kConfirmTag) {
        return;
    }
    // The next level is looked up again, because the clan's data may have changed while the alert
    // stood open. The command therefore takes its resource and count from the record as it is now.
    const pb::guild::GuildLevel* next = myGuild().getNextLevel();
    if (!next || !next->has_purplecrystals() || !next->purplecrystals().has_count()) {
        return;
    }
    gameCommand::GuildUpgradeLevel::create(next->purplecrystals().resource(), next->purplecrystals().count())
        ->execute(false);
    onButtonExitPress();
}

void ClanLevels::onButtonExitPress() {
    if (const engine::Ref<AdvancedWindow> window = window_.lock()) {
        window->removeFromParent();
    }
    window_.reset();
}

ClanLevelCell* ClanLevelCell::load() {
    return loadLayout<ClanLevelCell>("ClanLevelCell");
}

void ClanLevelCell::bind(engine::Binder& layout) {
    layout.member("labelLevel", labelLevel_);
    layout.member("labelActivity", labelActivity_);
    layout.member("labelClanMembers", labelClanMembers_);
    layout.member("labelHelpCount", labelHelpCount_);
    layout.member("labelHelpValue", labelHelpValue_);
    layout.member("spriteHightlight", spriteHightlight_);
}

// Needs the labels bound, so it is called on a row that load has made. Each call sets the
// highlight on or off, which a reused row depends on.
void ClanLevelCell::reinitWithClanLevel(const pb::guild::GuildLevel& level) {
    labelLevel_->setText(formatText("%d", level.level()));
    labelActivity_->setText(formatText("%d", level.scorestoupgrade()));
    labelHelpCount_->setText(formatText("%d", level.buffslimit()));
    // The bonus is stored as a share: 0.05 is shown as +5%, rounded to a whole percent.
    labelHelpValue_->setText(formatText("+%.0f%%", static_cast<double>(level.helperbonus()) * 100));
    labelClanMembers_->setText(formatText("%d", level.guildcapacity()));
    // Compared with the clan's level at the time the row is filled; a later change shows only when
    // the row is filled again.
    spriteHightlight_->setVisible(level.level() == myClan().guildlevel());
}

bool ClanLevelCell::isHighlighted() const {
    return spriteHightlight_->isVisible();
}
