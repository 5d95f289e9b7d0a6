/*
 * Shows the context menu of a selected object with its texts, an info button and a column of
 * action buttons, all taken from one state. Each button carries a tag that leads back to its own
 * state, and a click hands that state the visitor given at rendering. A size change of the button
 * layer starts the layout, which first measures the menu and then finds a place for it clear of
 * the HUD and the building.
 */
#include "screens/building/menu/BuildingContextMenu.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/scene/Director.h"
#include "logic/core/TimerNew.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "screens/building/menu/BuildingContextMenuState.h"
#include "screens/city/CityHud.h"
#include "screens/city/CityView.h"
#include "screens/city/HudClearance.h"
#include "screens/hud/Hud.h"
#include "screens/hud/HudButtons.h"
#include "screens/hud/ResourcePanelView.h"
#include "screens/hud/UserPanel.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/window/button/LabelButton.h"

namespace {

// The animation and the timer share this length, so the tutorial hears of the menu when the menu
// has reached its full size.
constexpr int kShowMs = 200;
constexpr float kShowSeconds = kShowMs / 1000.f;
constexpr float kStartScale = 0.2f;

constexpr float kBodyWidthShare = 0.8f;
constexpr engine::Size kButtonSize{180, 40};
constexpr float kButtonGap = 4;

// Heights, from the top down.
constexpr float kTitleBand = 44;
// Added to the height of the body text to give the height of its background.
constexpr float kDescriptionPadding = 37;
constexpr float kGapAboveButtons = 10;
constexpr float kBottomMargin = 30;
/// Between the menu and the bottom bar, in the artwork's units.
constexpr float kBarGap = 4;
/// What a menu on its building's left leaves free beyond its far edge, in the artwork's units: room for a lesson's
/// arrow that points at one of its buttons from there.
constexpr float kFarSideRoom = 40;

// Distances from the top.
constexpr float kTitleDrop = 16;
constexpr float kInfoButtonDrop = 22;
constexpr float kDescriptionDrop = 47;

}  // namespace

void BuildingContextMenu::bind(engine::Binder& layout) {
    layout.member("background", background_);
    layout.member("titleLabel", titleLabel_);
    layout.member("infoButton", infoButton_);
    layout.member("descriptionLayer", descriptionLayer_);
    layout.member("descriptionBackground", descriptionBackground_);
    layout.member("descriptionHeaderLabel", descriptionHeaderLabel_);
    layout.member("descriptionBodyLabel", descriptionBodyLabel_);
    layout.member("mineLayer", mineLayer_);
    layout.member("actionButtonLayer", actionButtonLayer_);
}

void BuildingContextMenu::onLayoutLoaded() {
    // The wrap width decides how many lines the body takes, and `updateSize` reads the height that
    // results, so it is set before any text arrives.
    descriptionBodyLabel_->setWrapWidth(kBodyWidthShare * descriptionLayer_->contentSize().width);
    descriptionBodyLabel_->setAlignment(engine::TextAlign::Center);
    actionButtonLayer_->setGap(kButtonGap);
    actionButtonLayer_->contentSizeChangedSignal.connect(this, &BuildingContextMenu::refreshLayout);
    TutorialStream::getInstance()->nodeSignal.connect(this, &BuildingContextMenu::passNodeToSignal);
    runShowAnimation();
}

void BuildingContextMenu::runShowAnimation() {
    setScale(kStartScale);
    runAction(engine::action::backOut(engine::action::scaleTo(kShowSeconds, 1)));
    background_->setOpacity(0);
    background_->runAction(engine::action::fadeIn(kShowSeconds));
    timer_ = std::make_shared<TimerNew>(kShowMs, 1)->establishObservation();
    timer_->completeSignal.connect(this, &BuildingContextMenu::emitTutorialSignal);
}

void BuildingContextMenu::emitTutorialSignal() {
    TutorialStream::post(TutorialEventType::BUILDING_MENU_SHOWN);
}

// The position taken from the state is only the wanted one; `updatePosition` reads it later and
// corrects it.
void BuildingContextMenu::renderContextMenuState(const ContextMenuState& state,
                                                 std::shared_ptr<ContextMenuButtonVisitor> visitor) {
    visitor_ = std::move(visitor);
    // A state of another kind brings no box, and without a box the menu is not moved aside for a
    // building.
    if (const auto* building = dynamic_cast<const BuildingContextMenuState*>(&state)) {
        buildingBox_ = building->getBuildingBox();
    }
    setPosition({static_cast<float>(state.getPosition().x), static_cast<float>(state.getPosition().y)});
    titleLabel_->setText(state.getTitle());
    descriptionHeaderLabel_->setText(state.getDescriptionHeader());
    descriptionBodyLabel_->setText(state.getDescriptionBody());
    mineLayer_->setVisible(state.getContextMenuProductionState() != nullptr);
    assignStateControllerToButton(*infoButton_, state.getInfoState());
    for (const auto& button : state.getButtonStateVector()) {
        addActionButton(button);
    }
    // Comes after the texts and buttons, because a size change of this layer starts
    // `refreshLayout`, which measures them.
    actionButtonLayer_->refresh();
}

void BuildingContextMenu::addActionButton(const std::shared_ptr<ContextMenuActionButtonState>& state) {
    // A button that cannot be loaded is left out, and the others are still added.
    if (auto* button = loadLayout<LabelButton>("LabelButton")) {
        button->setBackground(LabelButtonManager::kBlueBackground);
        button->setText(state->getText());
        button->setSize(kButtonSize);
        assignStateControllerToButton(*button, state);
        actionButtonLayer_->addChild(button);
    }
}

void BuildingContextMenu::assignStateControllerToButton(SkinnableButton& button,
                                                        std::shared_ptr<ContextMenuButtonState> state) {
    // The tag is the key that `passControllerToState` looks up, so it has to be set before the
    // state is stored under it.
    button.setTag(generateTag());
    buttonStates_.emplace(button.tag(), std::move(state));
    button.senderClickSignal.connect(this, &BuildingContextMenu::passControllerToState);
}

void BuildingContextMenu::passControllerToState(vestra::shared_ptr<SkinnableButton> button) {
    if (const auto found = buttonStates_.find(button->tag()); found != buttonStates_.end()) {
        found->second->accept(visitor_);
    }
}

void BuildingContextMenu::passNodeToSignal(TutorialNodeFilter filter, engine::Ref<engine::Node>& node) {
    using enum TutorialGetNodeName;
    // A hidden menu lives to the end of the frame, and must not answer for its successor.
    if (parent() && filter.name >= CONTEXT_MENU_UPGRADE_BUTTON && filter.name <= CONTEXT_MENU_RESEARCH_BUTTON) {
        // Each name in the range gets the first button, whatever that button does, and a menu
        // without buttons answers null.
        node = actionButtonLayer_->childCount() > 0 ? actionButtonLayer_->children().front() : nullptr;
    }
}

// The counter is shared by all menus, so the buttons of a new menu do not repeat the tags of an
// earlier one.
int BuildingContextMenu::generateTag() {
    static int lastTag = 0;
    return ++lastTag;
}

void BuildingContextMenu::refreshLayout() {
    // The size goes first, since the placing reads the new width and height.
    updateSize();
    updatePosition();
}

void BuildingContextMenu::updateSize() {
    const float description = descriptionBodyLabel_->contentSize().height + kDescriptionPadding;
    descriptionBackground_->setPreferredSize({descriptionLayer_->contentSize().width, description});
    // A body 40 high gives a description of 77, and with a button layer of 84 the menu is 44 + 77
    // + 10 + 84 + 30 = 245 high. The width stays as it is.
    setContentSize({contentSize().width, kTitleBand + description + kGapAboveButtons +
                                             actionButtonLayer_->contentSize().height + kBottomMargin});
    background_->setPreferredSize(contentSize());
}

void BuildingContextMenu::updatePosition() {
    const float width = contentSize().width;
    const float height = contentSize().height;
    titleLabel_->setPositionY(height - kTitleDrop);
    infoButton_->setPositionY(height - kInfoButtonDrop);
    descriptionLayer_->setPositionY(height - kDescriptionDrop);
    actionButtonLayer_->setPositionY(actionButtonLayer_->contentSize().height + kBottomMargin);

    // The whole menu stays on the screen, above the city's bottom bar and under its counters and the player's plate
    // where it would reach them, and beside the columns of buttons at the screen's sides rather than over them.
    const engine::Size screen = engine::Director::instance().visibleSize();
    // These bound the anchor point, not an edge: on a screen 800 wide, a menu 200 wide with its
    // anchor in the middle may stand from 100 to 700.
    const float rightmost = screen.width - width * (1 - anchor().x);
    const float leftmost = width * anchor().x;
    const CityView* city = CityView::current();
    // Gives the height for a menu standing at `x`: the wanted one, held between limits that depend
    // on which HUD parts share its width there.
    const auto heightAt = [&](float x) {
        float highest = screen.height - height * (1 - anchor().y);
        float lowest = height / 2;
        if (!city) {
            return std::max(std::min(position().y, highest), std::min(lowest, highest));
        }
        const float left = x - width * anchor().x;
        const float right = left + width;
        const auto across = [left, right](const engine::Node* part, const engine::Rect& box) {
            // Hidden parts and parts that only touch the menu's side do not count.
            return part && part->isVisible() && box.minX() < right && left < box.maxX();
        };
        const CityHud& hud = city->getHud();
        if (const Hud* bar = hud.getBar(); bar) {
            if (const engine::Rect box = hudClearance::drawnBox(*bar); across(bar, box)) {
                lowest = std::max(lowest, box.maxY() + scaled(kBarGap) + height * anchor().y);
            }
        }
        // The casts give the three pointers one type, which the list needs. A null counter gets an
        // empty box and is then refused by `across`.
        for (const engine::Node* counter : {static_cast<const engine::Node*>(hud.getResourcePanel()),
                                            static_cast<const engine::Node*>(hud.getShieldBar()),
                                            static_cast<const engine::Node*>(hud.getUserPanel())}) {
            if (const engine::Rect box = counter ? hudClearance::drawnBox(*counter) : engine::Rect{};
                across(counter, box)) {
                highest = std::min(highest, box.minY() - scaled(kBarGap) - height * (1 - anchor().y));
            }
        }
        // When the limits cross, the upper one wins: with a highest of 300 and a lowest of 340 the
        // result is 300.
        return std::max(std::min(position().y, highest), std::min(lowest, highest));
    };
    // Where the menu comes when its owner wants it at `wanted` across.
    const auto placeNear = [&](float wanted) {
        // The left limit is applied last, so a menu wider than the screen keeps its left edge in
        // view.
        float x = std::max(std::min(wanted, rightmost), leftmost);
        float y = heightAt(x);
        if (city) {
            // A side's buttons push the menu towards the middle, where the screen leaves it room there.
            for (const engine::Node* part : city->getHud().sideButtons()) {
                const engine::Rect box = hudClearance::drawnBox(*part);
                const float left = x - width * anchor().x;
                const float bottom = y - height * anchor().y;
                if (!part->isVisible() || box.size.width <= 0 || box.minX() >= left + width || left >= box.maxX() ||
                    box.minY() >= bottom + height || bottom >= box.maxY()) {
                    continue;
                }
                // The half of the screen that holds the button's middle decides the direction. A
                // button from 700 to 780 on a screen 800 wide, with a gap of 4, sends a centred
                // menu 200 wide to 700 - 4 - 100 = 596.
                const float moved = box.midX() > screen.width / 2
                                        ? box.minX() - scaled(kBarGap) - width * (1 - anchor().x)
                                        : box.maxX() + scaled(kBarGap) + width * anchor().x;
                // A move that would leave the screen is dropped and the overlap stays. A move that
                // is taken counts for the buttons after it, so their order matters.
                if (moved >= leftmost && moved <= rightmost) {
                    x = moved;
                    // At the new place other counters may lie above the menu, so the height is
                    // worked out again.
                    y = heightAt(x);
                }
            }
        }
        return engine::Point{x, y};
    };
    const auto overBuilding = [&](engine::Point at) {
        const engine::Rect menu{{at.x - width * anchor().x, at.y - height * anchor().y}, {width, height}};
        const engine::Rect common = buildingBox_ ? menu.intersection(*buildingBox_) : engine::Rect{};
        // An overlap of one unit or less in either direction counts as none, so a menu that just
        // touches the building stays.
        return common.size.width > 1 && common.size.height > 1;
    };
    engine::Point at = placeNear(position().x);
    if (overBuilding(at)) {
        // A building wider than the layout's offset, or one that the HUD pushed the menu back onto: the menu stands
        // beside it, on its own side where there is room there, else on the other.
        const float gap = scaled(kBarGap);
        // Asked for only on the building's left; a menu on its right needs no such room.
        const float room = scaled(kFarSideRoom);
        // Beyond the far edge of a menu on the building's left: the screen's edge and the side's buttons.
        const auto roomBeyond = [&](engine::Point beside) {
            const float left = beside.x - width * anchor().x;
            const engine::Rect beyond{{left - room, beside.y - height * anchor().y}, {room, height}};
            const auto inTheWay = [&](const engine::Node* part) {
                return part->isVisible() && hudClearance::drawnBox(*part).intersects(beyond);
            };
            return left - room >= 0 && (!city || std::ranges::none_of(city->getHud().sideButtons(), inTheWay));
        };
        // The overlap just found proves that there is a box to read. The right side is tried
        // first, and each side is tested again, since the screen's limits or the side buttons may
        // push the menu back over the building.
        if (const engine::Point right = placeNear(buildingBox_->maxX() + gap + width * anchor().x);
            !overBuilding(right)) {
            at = right;
        } else if (const engine::Point left = placeNear(buildingBox_->minX() - gap - width * (1 - anchor().x));
                   !overBuilding(left) && roomBeyond(left)) {
            at = left;
        }
    }
    // Set once, at the end, because `heightAt` reads the wanted height from the position during
    // the search. If neither side will do, the first place stands, over the building. A later
    // refresh starts from the place set here.
    setPosition(at);
}
