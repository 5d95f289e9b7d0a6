/*
 * Builds the garrison window, fills it from an army and works out the cost limit. LOAD binds the
 * layout and sets the fixed texts, and then the opener calls setArmy or setArmyForCamp, both of
 * which end in updateView. That empties the columns, rebuilds the table of troops, puts the
 * garrison's troops into the columns and computes the limit, in this order because each step reads
 * what the one before left. Signals from the general and booster views lead back to updateLimits,
 * and costLimit_ is what the price checks and the suggested troop counts work with.
 */
#include "screens/army/defence/ArmyDefenceView.h"

#include <cmath>

#include "static.pb.h"

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/text/Label.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/controllers/ModifierController.h"
#include "logic/rules/models/GeneralModel.h"
#include "logic/rules/models/TutorialModel.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/attack/ArmyViewColumnCell2.h"
#include "screens/army/booster/BoostAddToArmy.h"
#include "screens/army/booster/BoosterSelectionPanel.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/general/GeneralAddToArmy.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/control/PlusMinusBar.h"

namespace {

constexpr TextId kHeaderText{42504252};       // "Garrison"
constexpr TextId kDeleteText{24683};          // "Delete"
constexpr TextId kRestrictionText{42037500};  // "The garrison costs more than its limit."
constexpr TextId kEmptyTableText{113127};     // "You have no troops"
constexpr TextId kPriceHeaderText{113168};    // "Ore per day"
constexpr TextId kTimeHeaderText{125843};     // "Ends in"
constexpr TextId kSaveText{147195};           // "Save"
constexpr TextId kNotPaidText{1197743};       // "Not garrisoned"
constexpr TextId kNoArmyText{35649};          // "You have no free troops. Train some in the barracks."
constexpr TextId kTrainText{11013};           // "Train"
// Taken whole from the width of the help button and by half from its height: a button of 200 by 60
// leaves its title 184 by 52.
constexpr float kTitleMargin = 16;
// Given to initButton for the save and help buttons; the save button gets its title later, in
// loadInterface.
constexpr TextId kNoText{0};
constexpr int64_t kGarrisonBoosterGroup = 43829041;

constexpr const char* kCoordinatesFormat = "X: %04d Y: %04d";
// Shown for a limit below 1, which calculateMoney treats as the greatest 32-bit int and not as a
// limit of nothing.
constexpr const char* kNoLimitText = "- - -";
constexpr const char* kDeleteFont = "Tahoma36Bold5Shadow.fnt";
constexpr engine::Color kNotPaidColour{152, 5, 13};

constexpr int kButtonPriority = kFirstTouchPriority + 89;
constexpr int kBackPriority = kFirstTouchPriority + 95;
// Column indices count from zero, so 1 is the second column and 2 the third.
constexpr int kSecondColumn = 1;
constexpr int kThirdColumn = 2;
// Must match the number of points, p1 to p3, that loadCannons lists for each defence point.
constexpr int kCannonsPerPoint = 3;

// Dereferences the shared instance unchecked, so the client must exist before this window does any
// work with it.
Client& client() {
    return *Client::sharedInstance();
}

}  // namespace

// The timer can outlive the window's interest in it: after forget() view_ is null and a late tick
// does nothing.
void ArmyDefenceView::TimeProtocol::onTimeChange(float time) {
    if (view_) {
        view_->onTimeChange(time);
    }
}

// Returns null when the layout yields no view, so the caller has to check. The view comes back
// with its texts set but without an army; setArmy has to follow.
ArmyDefenceView* ArmyDefenceView::LOAD() {
    auto* view = loadLayout<ArmyDefenceView>("ArmyDefenceView2");
    if (view) {
        view->loadInterface();
    }
    return view;
}

// Both registrations happen before the layout is bound, and the destructor undoes them in reverse
// order.
ArmyDefenceView::ArmyDefenceView() {
    Router::sharedInstance()->addListener(this);
    TutorialStream::getInstance()->nodeSignal.connect(this, &ArmyDefenceView::passNodeToTutorial);
}

// Takes this window out of everything that would otherwise call it after its end: the tutorial
// signal, the router, the slider's polling, the timer, the columns, the table rows and the two
// child views. Each new connection made elsewhere in the class needs its counterpart here.
ArmyDefenceView::~ArmyDefenceView() {
    TutorialStream::getInstance()->nodeSignal.disconnect(this, &ArmyDefenceView::passNodeToTutorial);
    Router::sharedInstance()->removeListener(this);
    unschelduleSlider();
    stopTimer();
    // The members are null until bind has run, so a window whose layout did not load reaches this
    // point with empty columns, table and views; hence the checks.
    for (auto& column : defenceColumns_) {
        if (column) {
            column->setArmyDelegate(nullptr);
        }
    }
    // loadUnits made the window a delegate of each row it added, and a row must not keep a pointer
    // to a window that is gone.
    if (tableLayer_) {
        for (const ArmyCellInfo& model : tableLayer_->getCellsInfos()) {
            const_cast<ArmyCellInfo&>(model).delDelegate(this);
        }
    }
    if (generalView_) {
        generalView_->generalSelectedSignal.disconnect(this, &ArmyDefenceView::updateGeneralInArmy);
    }
    if (boosterSelectionPanel_) {
        boosterSelectionPanel_->boostersChangedSignal.disconnect(this, &ArmyDefenceView::updateLimits);
    }
    engine::Texture::dropUnused();
}

void ArmyDefenceView::bind(engine::Binder& layout) {
    // Comes from the base editor. The slider, the table and the delete and back buttons, which
    // onLayoutLoaded uses, are not among the names bound below.
    bindEditor(layout);
    layout.member("textureWindow", textureWindow_);
    layout.member("backgroundSprite", backgroundSprite_);
    layout.member("selectLayer", selectLayer_);
    layout.member("actionButton", actionButton_);
    layout.member("buttonHelp", buttonHelp_);
    // The place in this array is the column's number everywhere: the same index picks the army's
    // column in loadArmy and matches the defence point's id in loadCannons. Swapping two names
    // here would move troops and cannons to the wrong column.
    layout.member("column20", defenceColumns_[0]);
    layout.member("column21", defenceColumns_[1]);
    layout.member("column22", defenceColumns_[2]);
    layout.member("column23", defenceColumns_[3]);
    layout.member("resBg0", resourceBackgrounds_[0]);
    layout.member("resBg1", resourceBackgrounds_[1]);
    layout.member("resBg2", resourceBackgrounds_[2]);
    layout.member("resBg3", resourceBackgrounds_[3]);
    layout.member("priceLabel", priceLabel_);
    layout.member("pastTime", pastTime_);
    layout.member("restrictionLabel", restrictionLabel_);
    layout.member("labelEmptyTable", labelEmptyTable_);
    layout.member("priceHeader", priceHeader_);
    layout.member("labelHeadTimeRemaining", labelHeadTimeRemaining_);
    layout.member("labelProgressCoordinates", labelProgressCoordinates_);
    layout.member("labelNoArmy", labelNoArmy_);
    layout.member("buttonBarrack", buttonBarrack_);
    layout.member("labelLimitValue", labelLimitValue_);
    layout.member("layerWalls", layerWalls_);
    layout.member("generalView", generalView_);
    layout.member("boosterSelectionPanel", boosterSelectionPanel_);
    // The strings are the names by which the layout refers to these handlers, so renaming one here
    // alone breaks the link to its button.
    layout.selector("onCloseButtonPress", &ArmyDefenceView::onCloseButtonPress);
    layout.selector("onActionButtonPress", &ArmyDefenceView::onActionButtonPress);
    layout.selector("onButtonDeletePress", &ArmyDefenceView::onButtonDeletePress);
    layout.selector("onButtonBackPress", &ArmyDefenceView::onButtonBackPress);
    layout.selector("onButtonHelpPress", &ArmyDefenceView::onButtonHelpPress);
    layout.selector("onButtonBarrackPress", &ArmyDefenceView::onButtonBarrackPress);
}

void ArmyDefenceView::onLayoutLoaded() {
    assignTextureWindow(textureWindow_);
    textureWindow_->setTextHeader(locString(kHeaderText));
    setMessageFilter(true);
    setSelector(proto::GuildGetArmyHelp, &ArmyDefenceView::onGuildGetArmyHelp);
    // Choosing another general changes the cost limit at once, before anything is saved.
    generalView_->generalSelectedSignal.connect(this, &ArmyDefenceView::updateGeneralInArmy);

    countSlider_->setValues(0, 1);
    countSlider_->setTouchPriority(kButtonPriority);
    GraphicUtils::initButton(actionButton_, kNoText, kButtonPriority);
    GraphicUtils::initButton(buttonHelp_, kNoText, kButtonPriority);
    // Once the clan is asked, the title says so in more words than one line of the button holds.
    const engine::Size room{buttonHelp_->contentSize().width - kTitleMargin,
                            buttonHelp_->contentSize().height - kTitleMargin / 2};
    engine::Label& helpTitle = *buttonHelp_->titleLabel();
    helpTitle.setAlignment(engine::TextAlign::Center);
    helpTitle.setWrapWidth(room.width);
    helpTitle.setShrinkToFit(room);
    GraphicUtils::initButton(buttonBarrack_, kTrainText, kButtonPriority);
    buttonDelete_->setTitleFont(kDeleteFont);
    buttonDelete_->setTouchPriority(kButtonPriority);
    buttonBack_->setTouchPriority(kBackPriority);
    textureWindow_->setTouchPriorityCloseButton(kButtonPriority);

    sliderHome_ = countSlider_->position();
    isShowSlider(false);
    isShowUnits(true);
    // Stands until loadPaidTime runs. Without an army loadArmy returns before that call, so an
    // empty garrison goes on reading as not paid for.
    pastTime_->setText(locString(kNotPaidText));
    pastTime_->setColor(kNotPaidColour);

    // The second column is chosen by hand and not through selectColumn, which would also run the
    // price and restriction checks before any army is set. loadArmy may drop this choice again.
    defenceColumns_[kSecondColumn]->doSelect();
    selectedColumn_ = defenceColumns_[kSecondColumn];
    for (auto& column : defenceColumns_) {
        // From here on the columns report to this window; the destructor sets the delegate back to
        // null.
        column->setArmyDelegate(this);
        column->setHelpIconVisible(false);
        column->setCannonsVisible(true);
    }
    tableLayer_->updateTable();
    initHelpButton();

    labelEmptyTable_->setVisible(false);
    layerReserve_->setVisible(true);
    layerBarrack_->setVisible(false);
    labelNoArmy_->setText(locString(kNoArmyText));

    for (engine::Node* node :
         {static_cast<engine::Node*>(backgroundSprite_.get()), static_cast<engine::Node*>(selectLayer_.get())}) {
        // Holds a reference of its own while the node has no parent, between leaving the old one
        // and joining the window.
        const engine::Ref<engine::Node> held = node;
        node->removeFromParent(false);
        textureWindow_->addChild(node);
    }
    // The greatest order lifts the window above its siblings, and the two nodes just moved rise
    // with it as its children.
    textureWindow_->setZOrder(std::numeric_limits<int>::max());

    boosterSelectionPanel_->setDefaultBoostGroupId(kGarrisonBoosterGroup);
    boosterSelectionPanel_->boostersChangedSignal.connect(this, &ArmyDefenceView::updateLimits);
}

void ArmyDefenceView::loadInterface() {
    buttonDelete_->setTitle(locString(kDeleteText));
    // Taken while the label still has the layout's colour. calculateMoney turns the label red over
    // the limit and restores this value below it, so reading it after such a change would make red
    // the normal colour.
    normalPriceColour_ = priceLabel_->color();
    restrictionLabel_->setText(locString(kRestrictionText));
    labelEmptyTable_->setText(locString(kEmptyTableText));
    priceHeader_->setText(locString(kPriceHeaderText));
    labelHeadTimeRemaining_->setText(locString(kTimeHeaderText));
    actionButton_->setTitle(locString(kSaveText));
}

void ArmyDefenceView::onEnter() {
    Layer::onEnter();
    // While any tutorial is unfinished the window opens on the third column, whatever column was
    // chosen before. The columns must be bound by then, as selectColumn also works out the price.
    const auto& tutorials = client().getModelsFacade()->getTutorialModel();
    if (tutorials && !tutorials->isAllTutorialsCompleted()) {
        selectColumn(*defenceColumns_[kThirdColumn]);
    }
}

void ArmyDefenceView::setArmy(mclient::Army* army) {
    defenceArmy_ = army;
    updateView();
}

// Visibility is set before the other checks, so null hides the window and news of any army shows
// it. Troops are compared by type and count for each column; a change of the general or the
// boosters alone causes no reload.
void ArmyDefenceView::updateArmy(mclient::Army* army) {
    setVisible(army != nullptr);
    if (!army || army != defenceArmy_ || orderedTroops() == loadedTroops_) {
        return;
    }
    // Mends columns that kept troops a fight had killed, which turned the running order into a changed one to pay
    // for: the window takes what stands as its base, and unsaved changes made against troops that are gone drop.
    ArmyViewColumnCell2* sliding = selectedColumn_ && !acceptUnitPresses_ ? selectedColumn_ : nullptr;
    updateView();
    // The column being edited was noted before the reload because loadArmy can move the choice:
    // for a camp it ends on the second column. Choosing it again lets the player go on where they
    // were.
    if (sliding) {
        selectColumn(*sliding);
    }
}

void ArmyDefenceView::setArmyForCamp(mclient::Army* army, int64_t campId) {
    // Has to be set before setArmy, since loadArmy reads it to hide the ore backgrounds and choose
    // a column.
    campId_ = campId;
    setArmy(army);
}

void ArmyDefenceView::setTargetPrefs(int x, int y) {
    // Numbers are padded to four digits: 7 and 123 give "X: 0007 Y: 0123".
    labelProgressCoordinates_->setText(formatText(kCoordinatesFormat, x, y));
}

void ArmyDefenceView::setWalls(const std::vector<go::Building>& buildings) {
    const auto& types = StaticData::current().getBuildingTypes();
    for (const go::Building& building : buildings) {
        // A wall of a type that the static data lacks has no picture to draw.
        if (!StaticData::find(types, building.buildingtypeid())) {
            continue;
        }
        CityBuildingView* view = CityBuildingView::create(building, true);
        // The tag carries the building's id, so a wall's view can be found again by it.
        view->setTag(building.id());
        layerWalls_->addChild(view, view->zOrder());
    }
}

// Discards unsaved edits in the columns. The table must be filled before loadArmy, which looks up
// a row for each unit, and the limit comes last because it depends on the general and boosters
// that loadArmy puts in place.
void ArmyDefenceView::updateView() {
    // The columns hold rows of the table: they let go of them before the table is built anew.
    for (auto& column : defenceColumns_) {
        column->clear();
    }
    loadUnits();
    tableLayer_->updateTable();
    loadArmy();
    updateLimits();
}

void ArmyDefenceView::loadArmy() {
    // With no army the cleared columns stay empty, and the price works out as 0.
    if (!defenceArmy_) {
        onColumnPriceChanged();
        return;
    }
    generalView_->setGeneralId(defenceArmy_->getGeneralId());
    boosterSelectionPanel_->loadFromArmy(*defenceArmy_);
    for (int index = 0; index < kColumns; ++index) {
        const mclient::Column* column = defenceArmy_->getColumn(index);
        if (!column) {
            continue;
        }
        for (const mclient::Unit* unit : column->getUnits()) {
            // A unit whose type has no row is left out of the columns. loadUnits gives no row to a
            // type that the city or the country's technologies lack.
            if (ArmyCellInfo* row = tableLayer_->getCellById(unit->getTypeID())) {
                // Troops of the order go in with the id of their column on the army; troops that
                // the player adds by a tap get -1 instead.
                defenceColumns_[static_cast<size_t>(index)]->setUnit(*row, unit->getCount(), column->getID(), true);
            }
        }
    }
    // Taken from the army and not from the columns, so units left out for want of a row still
    // count. updateArmy compares later news with this copy.
    loadedTroops_ = orderedTroops();
    loadCannons();
    // Also a garrison without troops shows its price per day: none.
    onColumnPriceChanged();
    loadPaidTime();
    // Mends a save refused for a booster shown at work once its order had run out: put back, it takes a new piece from
    // the bag, and its last piece went into the garrison.
    if (!paidTimeRuns()) {
        for (BoostAddToArmy* slot :
             {boosterSelectionPanel_->getFirstBoost(), boosterSelectionPanel_->getSecondBoost()}) {
            // Empties only a slot that shows a booster type with no item chosen; a slot with a
            // chosen item stays as it is.
            if (slot->getSelectedItemId() == 0 && slot->getBoostTypeId() != 0) {
                slot->selectBoost(0);
            }
        }
    }
    // A camp hides the ore backgrounds and opens on the second column, even when that column
    // already holds troops.
    if (campId_ != kNoCamp) {
        for (auto& background : resourceBackgrounds_) {
            background->setVisible(false);
        }
        selectColumn(*defenceColumns_[kSecondColumn]);
    } else if (selectedColumn_ && !selectedColumn_->isEmpty() && acceptUnitPresses_) {
        // Mends a tap on a troop that replaced the troops of the column chosen at opening: that column shows no
        // choice while it holds troops, so the tap finds the first empty column instead.
        selectedColumn_->doUnselect();
        selectedColumn_ = nullptr;
    }
}

// Finds the cannons of each column by position: a building counts when it stands exactly on one of
// the three points that the city's type lists for that column. A city type that the static data
// lacks leaves the cannons as they are.
void ArmyDefenceView::loadCannons() {
    const City& city = *client().getCurCity();
    const go::CityType* cityType = StaticData::find(StaticData::current().getCityTypes(), city.getTypeID());
    if (!cityType) {
        return;
    }
    for (const go::DefencePoint& point : cityType->defencepoints()) {
        // The id comes from static data and is used as an array index next, so anything outside
        // the columns is skipped: with four columns, -1 and 4 are passed over.
        if (point.id() < 0 || point.id() >= kColumns) {
            continue;
        }
        ArmyViewColumnCell2& column = *defenceColumns_[static_cast<size_t>(point.id())];
        const go::Point* places[kCannonsPerPoint] = {&point.p1(), &point.p2(), &point.p3()};
        for (int place = 0; place < kCannonsPerPoint; ++place) {
            for (const Building* building : city.getBuildings()) {
                // A building at level 0 does not count as a cannon, even on the right spot.
                if (building->getLevel() > 0 && building->getX() == places[place]->x() &&
                    building->getY() == places[place]->y()) {
                    // Only level and type are filled in; the message carries no id or position, so
                    // nothing that receives it may rely on those.
                    go::Building cannon;
                    cannon.set_level(building->getLevel());
                    cannon.set_buildingtypeid(building->getTypeID());
                    column.setCannon(place, cannon, false);
                }
            }
        }
    }
}

// Starts from the hall's stat, gathers the modifiers of the chosen general and both boosters into
// one, and applies it once. The result also steers how many troops a tap places: with a limit of
// 1000, 400 already used, three empty columns and a price of 10, getCount shares 600 by three and
// suggests 20, before the caps on the troop type and the number available.
void ArmyDefenceView::updateLimits() {
    // A city without a hall has no such stat, so a default one is used instead.
    const Building* hall = client().getCurCity()->getHall();
    const SingleEffectiveStat stat =
        hall ? hall->getSingleEffectiveStat(pb::statvalue::LIMIT_DEFENCE_ARMY_COST) : SingleEffectiveStat();
    // The general chosen here, not the one of the saved garrison, sets the limit.
    Modifier modifier = client().getModelsFacade()->getGeneralModel()->getGeneralModifier(
        generalView_->getGeneralId(), pb::statvalue::LIMIT_DEFENCE_ARMY_COST, {}, {});
    for (const BoostAddToArmy* slot :
         {boosterSelectionPanel_->getFirstBoost(), boosterSelectionPanel_->getSecondBoost()}) {
        // A slot whose booster type is not in the item map, such as one that no item matches, adds
        // nothing to the modifier.
        if (const auto* item = StaticData::find(StaticData::current().getItemTypeMap(), slot->getBoostTypeId())) {
            ModifierCalculateHelper::accumulateModifier(
                ModifierCalculateHelper::calculateModifier(item->mods(), pb::statvalue::LIMIT_DEFENCE_ARMY_COST),
                modifier);
        }
    }
    // Bounded: a limit from the static data outside the type's range would make the limit undefined.
    costLimit_ = truncatedTo<int64_t>(ModifierController::applyModifier(stat, modifier));
    labelLimitValue_->setText(costLimit_ < 1 ? kNoLimitText : GraphicUtils::makeMoneyFormatString(costLimit_, " ", 3));
}

// The node is passed by reference and serves as the answer. For any other name it is left
// untouched, so an answer already given by another listener survives.
void ArmyDefenceView::passNodeToTutorial(TutorialNodeFilter filter, engine::Ref<engine::Node>& node) {
    if (filter.name == TutorialGetNodeName::DEFENCE_ACTION_BUTTON && node != actionButton_) {
        node = actionButton_;
    }
}

void ArmyDefenceView::onCloseButtonPress() {
    if (closeCallback_) {
        // The opener removes the window in answer to this call, so nothing here may touch a member
        // after it.
        closeCallback_(this, 0);
    }
}

void ArmyDefenceView::onButtonBarrackPress() {
    // Without a handler from the opener the press does nothing.
    if (barrackCallback_) {
        barrackCallback_(this, 0);
    }
}
