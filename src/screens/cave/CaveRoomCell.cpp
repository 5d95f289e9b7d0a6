/*
 * Draws one cave room and turns touches on it into taps. Load makes the cell and sets its place in
 * the touch order; setCaveRoomType then stores the room, and updateView redraws the picture, texts
 * and prize icons from it. A touch runs from touchBegan through touchMoved to touchEnded or
 * touchCancelled, with pressed_ and moved_ telling a tap from a drag. Both ends go through
 * release, which undoes the pressed look.
 */
#include "screens/cave/CaveRoomCell.h"

#include <algorithm>
#include <set>

#include "engine/action/Actions.h"
#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/badge/ElementReward.h"

namespace {

constexpr TextId kPrizeHead{1581922};
constexpr TextId kLevelFormat{1594450};
constexpr int kPressActionTag = 10;
constexpr float kPressedScale = 1.1f;
constexpr float kPressSeconds = 0.1f;
/// Beyond this a touch is a drag, in layout points.
constexpr float kTapSlop = 3;
/// The window's own touches come after these, so a cell never falls behind it.
constexpr int kLastCellPriority = kFirstTouchPriority + 99;
constexpr size_t kPrizesPerRow = 7;
constexpr size_t kPrizeRows = 2;
/// A prize icon's square, in the artwork's units.
constexpr float kPrizeSide = 16;
constexpr engine::Color kPressedTint{150, 150, 150};
constexpr engine::Color kPlainTint{255, 255, 255};

float layoutScale() {
    return GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor();
}

}  // namespace

CaveRoomCell* CaveRoomCell::Load(int index) {
    CaveRoomCell* cell = loadLayout<CaveRoomCell>("CaveRoomCell");
    if (cell) {
        cell->setTouchMode(engine::TouchMode::OneByOne);
        // Index 80 gives kFirstTouchPriority + 80, while index 99 and all higher ones share the
        // last priority.
        cell->setTouchPriority(std::min(kFirstTouchPriority + index, kLastCellPriority));
        cell->setTouchEnabled(true);
    }
    return cell;
}

void CaveRoomCell::bind(engine::Binder& layout) {
    layout.member("labelTitle", labelTitle_);
    layout.member("pictureLayer", pictureLayer_);
    layout.member("prizeHead", prizeHead_);
    layout.member("prizeLayer", prizeLayer_);
    layout.member("levelLabel", levelLabel_);
    layout.member("cellButton", cellButton_);
}

void CaveRoomCell::onLayoutLoaded() {
    // The cell takes the taps itself.
    cellButton_->setEnabled(false);
}

void CaveRoomCell::setCaveRoomType(const go::CaveRoom& room) {
    room_ = room;
    updateView();
}

void CaveRoomCell::updateView() {
    labelTitle_->setText(room_.titleid() == 0 ? std::string{} : locString(TextId{room_.titleid()}));
    // The old picture goes first, as a cell can be given another room. Without a sprite for the
    // new one picture_ stays null, which the touch methods test.
    if (picture_) {
        picture_->removeFromParent();
        picture_ = nullptr;
    }
    if (engine::Sprite* picture = ContentManager::current().sprite(room_.baseresourcename() + ".png")) {
        const engine::Size area = pictureLayer_->contentSize();
        picture->setPosition({area.width / 2, area.height / 2});
        pictureLayer_->addChild(picture, -1);
        picture_ = picture;
    }
    prizeHead_->setText(locString(kPrizeHead));
    levelLabel_->setText(formatText(locString(kLevelFormat), room_.level()));

    prizeLayer_->removeAllChildren();
    // The set drops duplicate prizes and orders them by type and id, so the icons do not follow
    // the order of the drop's lines.
    std::set<StaticData::ObjectKey> prizes;
    const StaticData& data = StaticData::current();
    if (const go::Drop* drop = StaticData::find(data.getDropMap(), room_.cavedropid())) {
        for (const go::DropLine& line : drop->lines()) {
            StaticData::ObjectKey shown;
            if (StaticData::getIconDrop(line, shown) && shown.first != cm::OT_DROP) {
                prizes.insert(shown);
            }
        }
    }
    const size_t count = std::min(prizes.size(), kPrizesPerRow * kPrizeRows);
    const size_t rows = count > kPrizesPerRow ? 2 : 1;
    const engine::Size area = prizeLayer_->contentSize();
    const float side = kPrizeSide * layoutScale();
    size_t index = 0;
    for (const auto& [type, id] : prizes) {
        if (index == count) {
            break;
        }
        // With 9 prizes, row 0 holds 7 and row 1 holds 2. Each row is centred by its own length,
        // so the two sit at -0.5 and +0.5 sides from the middle, and the rows lie half a side
        // above and below it.
        const size_t row = index / kPrizesPerRow;
        const size_t inRow = std::min(count - row * kPrizesPerRow, kPrizesPerRow);
        const size_t column = index % kPrizesPerRow;
        // The prize's picture alone: the room promises no amount.
        const std::string name = ElementReward::getSpriteName(type, id);
        ContentManager& content = ContentManager::current();
        engine::Sprite* icon = name.empty() || !content.spriteFrameInternal(name) ? nullptr : content.sprite(name);
        // A prize without a picture does not use up a slot, since index moves on only after an
        // icon is added.
        if (!icon) {
            continue;
        }
        // The longer side is fitted to nine tenths of the square: at a layout scale of 1 an icon
        // 64 wide gets 16 * 0.9 / 64 = 0.225. An icon of no size keeps scale 1, which avoids a
        // division by zero.
        const float iconSide = std::max(icon->contentSize().width, icon->contentSize().height);
        icon->setScale(iconSide > 0 ? side * 0.9f / iconSide : 1);
        icon->setAnchor({0.5f, 0.5f});
        icon->setPosition({area.width / 2 + (static_cast<float>(column) - static_cast<float>(inRow - 1) / 2) * side,
                           area.height / 2 + (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * side});
        prizeLayer_->addChild(icon);
        ++index;
    }
}

bool CaveRoomCell::isInside(engine::Point world) const {
    const engine::Point local = toLocal(world);
    const engine::Size size = contentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

bool CaveRoomCell::touchBegan(engine::Touch& touch) {
    // A cell scrolled out of its table is clipped away there, and takes nothing.
    if (!isInside(touch.location()) || !isExposedAt(touch.location())) {
        return false;
    }
    pressed_ = true;
    moved_ = false;
    engine::Action* grow = engine::action::scaleTo(kPressSeconds, kPressedScale);
    grow->setTag(kPressActionTag);
    pictureLayer_->runAction(grow);
    if (picture_) {
        picture_->setColor(kPressedTint);
    }
    return true;
}

void CaveRoomCell::touchMoved(engine::Touch& touch) {
    const engine::Point shift = touch.location() - touch.startLocation();
    // Squares are compared, so no root is needed. At a layout scale of 2 the limit is 36: a shift
    // of 4 by 4 gives 32 and is still a tap, 5 by 4 gives 41 and is a drag. Moving back does not
    // clear moved_.
    if (shift.x * shift.x + shift.y * shift.y > kTapSlop * kTapSlop * layoutScale() * layoutScale()) {
        moved_ = true;
    }
}

void CaveRoomCell::touchEnded(engine::Touch& touch) {
    // Read before release, which clears both flags.
    const bool tapped = pressed_ && !moved_ && cellButton_ && isInside(touch.location());
    release();
    if (tapped && pressHandler_) {
        // The handler may take the cell out of its parent, so the cell is kept alive past the
        // call.
        keepUntilFrameEnd();
        pressHandler_(this);
    }
}

void CaveRoomCell::touchCancelled(engine::Touch&) {
    // As when its table takes a drag that began on it.
    release();
    moved_ = false;
}

void CaveRoomCell::release() {
    // A grow action still running would overwrite the scale set next.
    pictureLayer_->stopActionByTag(kPressActionTag);
    pictureLayer_->setScale(1);
    if (picture_) {
        picture_->setColor(kPlainTint);
    }
    pressed_ = false;
    moved_ = false;
}
