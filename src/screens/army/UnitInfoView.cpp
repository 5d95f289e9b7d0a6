/*
 * Builds the window that describes one unit type and fills it from static data, the player's
 * research and the current city. Load wraps the view in an AdvancedWindow and keeps a weak link to
 * it; bind and onLayoutLoaded prepare the nodes that the later calls write to. The setUnit call
 * then picks a unit and a technology by origin: the technology's level step decides which rows
 * appear, while the unit's level feeds the calculated figures. Rows go through setOver and
 * setStat, which append to two containers and re-anchor them after each addition. Nothing is
 * cleared between calls, so a view serves one setUnit call.
 */
#include "screens/army/UnitInfoView.h"

#include <algorithm>
#include <set>
#include <vector>

#include "unit.pb.h"

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/army/Unit.h"
#include "logic/model/city/City.h"
#include "logic/model/stat/StatModifier.h"
#include "logic/model/stat/Technology.h"
#include "logic/model/window/RootView.h"
#include "logic/platform/SoundMgr.h"
#include "logic/rules/ControllersFacade.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/controllers/ModifierController.h"
#include "logic/rules/models/TypeModels.h"
#include "screens/army/help/BattleHelp.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/control/ButtonIcon.h"
#include "ui/widget/description/StatInfo.h"
#include "ui/widget/window/AdvancedWindow.h"
#include "ui/widget/window/WindowHelpView.h"

namespace {

using pb::statvalue::StatValue;

// The three priorities count down from the window's own, min + 61, to min + 60 for its frame
// buttons and min + 59 for the content. They must stay distinct and above the int minimum, or the
// subtraction would overflow.
constexpr int kWindowPriority = std::numeric_limits<int>::min() + 61;
constexpr int kWindowButtonsPriority = kWindowPriority - 1;
constexpr int kContentPriority = kWindowPriority - 2;
constexpr float kListTopMargin = 23;
constexpr float kHelpLabelShare = 0.9f;
// The description is drawn at this scale, so its wrap width is divided by the same factor in
// setUnit; change the scale here and both follow.
constexpr float kDescriptionScale = 0.8f;
constexpr engine::Color kBattleHelpColor{93, 53, 0};

constexpr TextId kRaceHead{40511653};        // "Race"
constexpr TextId kBattleHelpText{42050034};  // "Battle help"
constexpr TextId kDescriptionHead{1116233};  // "Information"
constexpr TextId kFractionHead{10651};       // "Fraction"
constexpr TextId kWarTypeHead{10654};        // "Type"
constexpr TextId kStatsHead{10101673};       // "Statistics"
constexpr TextId kOverHead{10101676};        // "Strong against"
constexpr TextId kBonusFormat{40353071};     // "+%s"
constexpr TextId kUnknownText{40511621};     // "Unknown"
// Marks a failed table lookup. It is compared against and never handed to locString.
constexpr TextId kNoText{0};

// Pairs a label with its text. The label is a pointer to member, so a row names a field of the
// class and is resolved against the instance with this->*.
struct HelpText {
    engine::Ref<engine::Label> UnitInfoView::*label;
    TextId text;
};

// One row of the fraction table; id is matched against the unit type's unitfraction().
struct Fraction {
    int id;
    // Null when the fraction has a text but no flag, as with UNIQUE; setUnit tests it before
    // building a picture name from it.
    const char* flag;
    TextId text;
};

constexpr Fraction kFractions[] = {
    {pb::unit::BARABARIANS, "flag_barbarian.png", TextId{10618}},
    {pb::unit::EMPIRES, "flag_orden.png", TextId{10621}},
    {pb::unit::WIZARDS, "flag_mage.png", TextId{10624}},
    {pb::unit::UNIQUE, nullptr, TextId{40547318}},
    {pb::unit::STAR_HUNTERS, "flag_star_hunters.png", TextId{43561009}},
    {pb::unit::PLAGUED_SWARM, "flag_invasion.png", TextId{43561015}},
    {pb::unit::UF_AMAZON, "flag_amaz.png", TextId{40511633}},
};

// A war type missing here yields kNoText in setUnit, which turns both the war type and the
// fraction labels to the unknown text.
constexpr std::pair<int, TextId> kWarTypes[] = {
    {pb::unit::ARCHERS, TextId{10638}},
    {pb::unit::INFANTRY, TextId{10641}},
    {pb::unit::CAVALRY, TextId{10648}},
    {pb::unit::UT_UNIQUE, TextId{40547318}},
};

// INVADER and BEAST share one text id on purpose of the table's layout: keys must be distinct,
// texts need not be.
constexpr std::pair<int, TextId> kRaces[] = {
    {pb::unit::HUMAN, TextId{40511618}},     {pb::unit::FELLIDS, TextId{40511624}},
    {pb::unit::ZAURIAN, TextId{40511627}},   {pb::unit::GNOME, TextId{40511630}},
    {pb::unit::AMAZON, TextId{40511633}},    {pb::unit::VAMPS, TextId{40511636}},
    {pb::unit::BOARLING, TextId{40511639}},  {pb::unit::ELEMENTAL, TextId{40511642}},
    {pb::unit::FROSTLING, TextId{40511645}}, {pb::unit::MEHANOID, TextId{40511648}},
    {pb::unit::INVADER, TextId{43561003}},   {pb::unit::BEAST, TextId{43561003}},
};
// The same id as kUnknownText, so a race without a row reads as unknown instead of staying blank.
constexpr TextId kNoRaceText{40511621};

// Linear search that returns the first matching row's text, or the fallback when no key matches. N
// is deduced from the array, so a table can grow without touching the callers.
template <size_t N>
TextId lookUp(const std::pair<int, TextId> (&table)[N], int key, TextId fallback) {
    const auto found =
        std::find_if(std::begin(table), std::end(table), [key](const auto& row) { return row.first == key; });
    return found != std::end(table) ? found->second : fallback;
}

// Id 0 means that no text is set and gives an empty string without a lookup, which lets callers
// test for emptiness.
std::string textOf(int64_t id) {
    return id != 0 ? locString(TextId{id}) : std::string();
}

// Asks for the frame before making the sprite, so a missing picture comes back as null; callers
// must check the result before adding it to a node.
engine::Sprite* pictureOf(const std::string& name) {
    ContentManager& content = ContentManager::current();
    return content.spriteFrameInternal(name) ? content.sprite(name) : nullptr;
}

/// A troop named without a level, as the help and a reward name it, reads as it first comes from the barracks: at its
/// research's first level, whose figures are its own, where the level before research holds only zeros. Its page
/// still names no level.
int figuresLevelOf(const pb::unit::UnitType& type, int level) {
    // A real level passes through unchanged; the substitution below concerns level 0 and lower.
    if (level >= 1) {
        return level;
    }
    // An unknown technology id gives null here, and a research without a first step fails the
    // second test; in both cases the level stays as it came.
    const auto* research = StaticData::find(StaticData::current().getKnowledgeTypes(), type.technologyid());
    return research && findLevelStep(*research, 1) ? 1 : level;
}

// An exact comparison, not a bit test: a mask that holds another bit beside SVM_VISIBLE does not
// count as visible.
bool isPlayerVisible(const StatValue& value) {
    return value.mask() == pb::statvalue::SVM_VISIBLE;
}

}  // namespace

// Returns the view, not the window around it; the caller reaches the window through getWindow. The
// view still has to be filled by a setUnit call.
UnitInfoView* UnitInfoView::Load() {
    auto* view = loadLayout<UnitInfoView>("UnitInfoView");
    AdvancedWindow* window = AdvancedWindow::createWindow(view, kWindowPriority);
    // The close handler and addCloseListener work through this link and do nothing when it is
    // empty, so it is set before the buttons are wired.
    view->window_ = window;
    window->setHeaderVisible(false);
    window->showHeader(false);
    window->getCloseButton()->setTouchPriority(kWindowButtonsPriority);
    window->getCloseButton()->addHandler(view, &UnitInfoView::onCloseButtonPress);
    window->getButtonInfo()->setVisible(true);
    window->getButtonInfo()->addHandler(view, &UnitInfoView::showWindowHelp);
    window->getButtonInfo()->setTouchPriority(kWindowButtonsPriority);
    window->darkenBackground();

    engine::Director& director = engine::Director::instance();
    // Centres by x alone: a visible width of 1000 gives x = 500, with y at 0.
    window->setPosition({director.visibleSize().width / 2, 0});
    // While the old tutorial runs, the window is made but never shown.
    if (TutorialLayer::sharedController()->isEnded()) {
        director.runningScene()->addChild(window);
        // Without a root view the window keeps the position set above.
        if (RootView* scene = RootView::current()) {
            scene->placeWindow(*window);
        }
        // Mends the garrison or the attack window that a troop's (i) is opened from, whose frame showed above or
        // below the description as if it were its own.
        window->coverWindowsShowingAsRim();
        // The state is reset before the tutorial is asked to play, and both happen after the
        // window has joined the scene.
        GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStateNone);
        TutorialLayer::sharedController()->playTutorial();
    }
    return view;
}

// Ties layout names to members and handlers. The strings must match the names in the layout, and
// onLayoutLoaded dereferences these members, so binding has to come first. showWindowHelp has no
// selector here because Load and onLayoutLoaded attach it directly.
void UnitInfoView::bind(engine::Binder& layout) {
    layout.member("unitName", unitName_);
    layout.member("flagLayer", flagLayer_);
    layout.member("descriptionHead", descriptionHead_);
    layout.member("descriptionText", descriptionText_);
    layout.member("standNode", standNode_);
    layout.member("warTypeNode", warTypeNode_);
    layout.member("fractionNode", fractionNode_);
    layout.member("fractionHead", fractionHead_);
    layout.member("warTypeHead", warTypeHead_);
    layout.member("wartype", wartype_);
    layout.member("fraction", fraction_);
    layout.member("statsHead", statsHead_);
    layout.member("statsBackground", statsBackground_);
    layout.member("statsContainer", statsContainer_);
    layout.member("statsLayer", statsLayer_);
    layout.member("overHead", overHead_);
    layout.member("overBackground", overBackground_);
    layout.member("overContainer", overContainer_);
    layout.member("overLayer", overLayer_);
    layout.member("spriteDefenceMark", spriteDefenceMark_);
    layout.member("spriteInvisibleMask", spriteInvisibleMask_);
    layout.member("levelLayer", levelLayer_);
    layout.member("labelLevel", labelLevel_);
    layout.member("labelRaceHead", labelRaceHead_);
    layout.member("nodeRaceIcon", nodeRaceIcon_);
    layout.member("labelRaceValue", labelRaceValue_);
    layout.member("buttonInvisible", buttonInvisible_);
    layout.member("spriteBattleHelp", spriteBattleHelp_);
    layout.member("labelBattleHelp", labelBattleHelp_);
    layout.member("buttonBattleHelp", buttonBattleHelp_);
    layout.member("layerFastHelp", layerFastHelp_);
    layout.member("labelHelpDescription", labelHelpDescription_);
    layout.member("labelHelpStats", labelHelpStats_);
    layout.member("labelHelpSuperiority", labelHelpSuperiority_);
    layout.member("labelHelpHome", labelHelpHome_);
    layout.member("labelHelpInvisible", labelHelpInvisible_);
    layout.member("labelHelpType", labelHelpType_);
    layout.selector("onCloseButtonPress", &UnitInfoView::onCloseButtonPress);
    layout.selector("onButtonInvisiblePress", &UnitInfoView::onButtonInvisiblePress);
    layout.selector("onButtonHelpClosePress", &UnitInfoView::onButtonHelpClosePress);
    layout.selector("onButtonBattleHelpPress", &UnitInfoView::onButtonBattleHelpPress);
}

void UnitInfoView::onLayoutLoaded() {
    labelRaceHead_->setText(locString(kRaceHead));

    // The button takes over the mask's place, so the position is read before the mask is moved.
    // The mask then becomes the button's child, placed in the button's own coordinates, and
    // setUnit can show or hide the pair through the button alone.
    buttonInvisible_->setPosition(spriteInvisibleMask_->position());
    spriteInvisibleMask_->removeFromParent(false);
    spriteInvisibleMask_->setPosition(buttonInvisible_->contentSize().center());
    buttonInvisible_->addChild(spriteInvisibleMask_);
    buttonInvisible_->setTouchPriority(kContentPriority);

    const HelpText helpTexts[] = {
        {&UnitInfoView::labelHelpDescription_, TextId{42154027}}, {&UnitInfoView::labelHelpStats_, TextId{42154032}},
        {&UnitInfoView::labelHelpSuperiority_, TextId{42154052}}, {&UnitInfoView::labelHelpHome_, TextId{42154037}},
        {&UnitInfoView::labelHelpInvisible_, TextId{42154042}},   {&UnitInfoView::labelHelpType_, TextId{42154047}},
    };
    for (const HelpText& help : helpTexts) {
        engine::Label& label = *(this->*help.label);
        label.setText(locString(help.text));
        // The wrap width comes from the parent, so a label without one keeps its own. A parent 200
        // wide gives a wrap width of 180.
        if (label.parent()) {
            label.setWrapWidth(label.parent()->contentSize().width * kHelpLabelShare);
        }
    }
    // Passes the same method that the info button calls, so both routes show the help layer in the
    // same way.
    layerFastHelp_->autoshow(pb::client::UNIT_INFO, engine::Invocation(this, &UnitInfoView::showWindowHelp));

    labelBattleHelp_->setText(locString(kBattleHelpText));
    labelBattleHelp_->setColor(kBattleHelpColor);
    buttonBattleHelp_->setTouchPriority(kContentPriority);
    // The casts give both elements one type, which the braced list needs. The parts move into the
    // button so that they are placed relative to it.
    for (engine::Node* part :
         {static_cast<engine::Node*>(spriteBattleHelp_), static_cast<engine::Node*>(labelBattleHelp_)}) {
        part->removeFromParent(false);
        buttonBattleHelp_->addChild(part);
    }
    labelBattleHelp_->setAnchor({0.5f, 0.5f});
    const engine::Point centre = buttonBattleHelp_->contentSize().center();
    // Centres icon and label as one group; the text must be set before, since its width is
    // measured here. With a button 200 wide, an icon of 20 and a label of 100, the label's middle
    // goes to 110 and covers 60 to 160; the icon's goes to 110 - 50 - 10 = 50 and covers 40 to 60
    // if anchored at its middle. The group spans 40 to 160, around 100.
    labelBattleHelp_->setPosition({centre.x + spriteBattleHelp_->contentSize().width * 0.5f, centre.y});
    spriteBattleHelp_->setPosition({labelBattleHelp_->position().x - labelBattleHelp_->contentSize().width * 0.5f -
                                        spriteBattleHelp_->contentSize().width * 0.5f,
                                    centre.y});
}

// Falls back to level 0 when the type is unknown or the country has no such technology. For a
// known type, setUnit then hides the level badge and may still take its figures from level 1,
// through figuresLevelOf.
void UnitInfoView::setUnitDefault(int64_t unitTypeId) {
    int level = 0;
    if (const auto* type = StaticData::find(StaticData::current().getUnitTypes(), unitTypeId)) {
        if (const mclient::Technology* technology =
                Client::sharedInstance()->getCountry()->TechByID(type->technologyid())) {
            level = technology->getLevel();
        }
    }
    setUnitDefault(unitTypeId, level);
}

// Pictures, icons and rows are added as children without removing earlier ones, so a second call
// on the same view would stack them. columnId matters for DEFENCE alone, where it selects the
// column whose modifiers apply.
void UnitInfoView::setUnit(int64_t unitTypeId, int level, UnitFrom from, int columnId) {
    // Both marks start hidden, so the early return for an unknown type leaves neither showing.
    spriteDefenceMark_->setVisible(false);
    buttonInvisible_->setVisible(false);
    SoundMgr::sharedInstance()->unitEffect(unitTypeId);

    const auto* known = StaticData::find(StaticData::current().getUnitTypes(), unitTypeId);
    if (!known) {
        LOG_FATAL("[UnitInfoView] bad unit type id:%lli", static_cast<long long>(unitTypeId));
        return;
    }
    const pb::unit::UnitType type = *known;
    buttonInvisible_->setVisible(type.hidefromintelligence());

    Client* client = Client::sharedInstance();
    City* city = client->getCurCity();
    engine::Ref<mclient::Technology> technology;
    engine::Ref<mclient::Unit> unit;
    // Chooses where the figures come from. ATTACK takes the city's own stack, so the level
    // argument feeds just the badge there. DEFENCE makes a one-unit stack at the given level but
    // keeps the player's technology. DEFAULT makes both at the same figures level, so rows and
    // figures agree.
    switch (from) {
    case ATTACK:
        technology = client->getCountry()->TechByID(type.technologyid());
        unit = city->UnitByID(unitTypeId);
        break;
    case DEFENCE:
        technology = client->getCountry()->TechByID(type.technologyid());
        unit = mclient::Unit::create(1, unitTypeId, level, -1);
        spriteDefenceMark_->setVisible(true);
        break;
    case DEFAULT: {
        const int figuresLevel = figuresLevelOf(type, level);
        unit = mclient::Unit::create(1, unitTypeId, figuresLevel, -1);
        technology = mclient::Technology::create(figuresLevel, type.technologyid());
        break;
    }
    }
    // ATTACK and DEFENCE can arrive here without a technology, and ATTACK without a unit; the code
    // below dereferences both.
    if (!unit || !technology) {
        LOG_FATAL("[UnitInfoView] bad unit or tech creating id:%lli", static_cast<long long>(type.technologyid()));
        return;
    }

    // Uses the level as passed, not the figures level: a DEFAULT call with 0 may show level 1
    // figures under a hidden badge.
    if (level >= 1) {
        levelLayer_->setVisible(true);
        labelLevel_->setText(formatText("%d", level));
    } else {
        levelLayer_->setVisible(false);
    }
    SoundMgr::sharedInstance()->raceEffect(type.unitrace());

    unitName_->setText(textOf(type.titleid()));
    if (type.descriptionid() != 0) {
        // An empty text leaves the label as the layout made it.
        if (const std::string description = textOf(type.descriptionid()); !description.empty()) {
            descriptionText_->setText(description);
            if (descriptionText_->parent()) {
                // Widening before scaling makes the drawn text fit its parent: 400 / 0.8 = 500
                // wide, which draws as 400.
                descriptionText_->setWrapWidth(descriptionText_->parent()->contentSize().width / kDescriptionScale);
            }
            descriptionText_->setScale(kDescriptionScale);
            descriptionText_->setAlignment(engine::TextAlign::Center);
        }
    }
    if (engine::Sprite* picture = pictureOf(type.altbaseresourcename() + ".png")) {
        // Anchored at the bottom middle, so pictures of different heights stand on the same point.
        picture->setAnchor({0.5f, 0});
        standNode_->addChild(picture);
    }

    // Searches by hand instead of using lookUp, because the row's flag is needed later as well as
    // its text.
    const auto fractionRow = std::find_if(std::begin(kFractions), std::end(kFractions),
                                          [&](const Fraction& row) { return row.id == type.unitfraction(); });
    const TextId fractionText = fractionRow != std::end(kFractions) ? fractionRow->text : kNoText;
    const TextId warTypeText = lookUp(kWarTypes, type.unittype(), kNoText);
    fraction_->setText(fractionText != kNoText ? locString(fractionText) : "");
    wartype_->setText(warTypeText != kNoText ? locString(warTypeText) : "");
    warTypeHead_->setText(locString(kWarTypeHead));
    fractionHead_->setText(locString(kFractionHead));
    descriptionHead_->setText(locString(kDescriptionHead));
    statsHead_->setText(locString(kStatsHead));
    overHead_->setText(locString(kOverHead));
    labelRaceValue_->setText(locString(lookUp(kRaces, type.unitrace(), kNoRaceText)));

    // Pairs each holder with the setter for its icon. The setters receive the unit type id, not
    // the race, class or fraction value itself.
    const std::pair<engine::Node*, void (ButtonIcon::*)(int64_t)> icons[] = {{nodeRaceIcon_, &ButtonIcon::setRace},
                                                                             {warTypeNode_, &ButtonIcon::setClass},
                                                                             {fractionNode_, &ButtonIcon::setFraction}};
    for (const auto& [holder, set] : icons) {
        ButtonIcon* icon = ButtonIcon::load();
        icon->setTouchPriority(kContentPriority);
        (icon->*set)(unitTypeId);
        holder->addChild(icon);
    }
    if (fractionRow != std::end(kFractions) && fractionRow->flag) {
        if (engine::Sprite* flag = pictureOf(fractionRow->flag)) {
            flag->setPosition(flagLayer_->contentSize().center());
            flagLayer_->addChild(flag);
        }
    }
    // One missing text replaces both labels: a known war type beside a fraction without a row
    // reads as unknown in both places. It must follow the assignments above, which it overwrites.
    if (warTypeText == kNoText || fractionText == kNoText) {
        fraction_->setText(locString(kUnknownText));
        wartype_->setText(locString(kUnknownText));
    }

    // A technology without a level modifier gives no step; both lists then stay empty.
    const pb::statvalue::LevelStep* step =
        technology->getLevelModifier() ? technology->getLevelModifier()->getLevelStep() : nullptr;
    // Stat names already listed as strengths, kept so that the later pass over the same mods does
    // not repeat them among the stats.
    std::set<int> shownOver;
    std::vector<StatValue> stats;
    if (step) {
        int overIndex = 0;
        for (const auto& mod : step->mods()) {
            const StatValue& value = mod.value();
            if ((value.statname() == pb::statvalue::ANTI_DAMAGE || value.statname() == pb::statvalue::ANTI_SHIELD) &&
                isPlayerVisible(value)) {
                // overIndex advances just for accepted mods, so the rows stay contiguous when
                // others are skipped. The cast drops the fraction, 12.7 becoming 12, and a value
                // type other than BASE is shown as a percentage.
                setOver(value.baseresourcename() + ".png", textOf(value.locid()), static_cast<int64_t>(value.value()),
                        value.valuetype() != cm::BASE, overIndex++);
                shownOver.insert(value.statname());
            }
        }
        // The step's own stats come first and its remaining mods after them; this order becomes
        // the row index in setStat.
        for (const auto& value : step->stats()) {
            if (isPlayerVisible(value)) {
                stats.push_back(value);
            }
        }
        for (const auto& mod : step->mods()) {
            if (isPlayerVisible(mod.value()) && !shownOver.contains(mod.value().statname())) {
                stats.push_back(mod.value());
            }
        }
    }
    // Checked after the mods are walked, since setOver is what fills the container; heading and
    // panel disappear together.
    if (overContainer_->childCount() == 0) {
        overLayer_->setVisible(false);
        overHead_->setVisible(false);
    }

    const auto& knowledge = *client->getModelsFacade()->getKnowledgeModel();
    const auto& modifiers = *client->getControllersFacade()->getModifierController();
    const int unitLevel = unit->getLevel();
    for (size_t index = 0; index < stats.size(); ++index) {
        const StatValue& stat = stats[index];
        std::string title = textOf(stat.locid());
        double base = knowledge.calculateStat(stat.statname(), type.technologyid(), unitLevel);
        // Taken before the adjustments below, so changes to base do not carry over to it. DEFENCE
        // replaces it with the column's modified figure.
        double modified = base;
        if (from == DEFENCE) {
            modified = modifiers.getUnitStatWithModifier(unitTypeId, unitLevel, stat.statname(), 0, columnId);
        }
        // This stat's text is a format that takes the divider, and the figure is scaled to match:
        // 0.5 with a divider of 100 shows as 50. The unscaled modified value then falls below
        // base, so no bonus appears in such a case.
        if (stat.statname() == pb::statvalue::UNIT_PRICE_SOULS) {
            title = formatText(title, std::to_string(stat.valuedivider()));
            base *= stat.valuedivider();
        }
        // These two show the step's listed value, while modified keeps the calculated or column
        // figure. A listed 100 against a modified 125 gives "100" with a bonus of 25.
        if (stat.statname() == pb::statvalue::DAMAGE || stat.statname() == pb::statvalue::HITPOINTS) {
            base = stat.value();
        }
        const std::string value = GraphicUtils::makeMoneyFormatString(static_cast<int64_t>(base), " ", 3);
        // Truncated to whole units, so a gain under 1 counts as none, and a loss leaves the bonus
        // empty too.
        const auto difference = static_cast<int64_t>(modified - base);
        const std::string bonus = difference > 0 ? GraphicUtils::makeMoneyFormatString(difference, " ", 3) : "";
        setStat(stat.baseresourcename() + ".png", title, value, bonus, static_cast<int>(index));
    }
}

// Expects indices from 0 without gaps: the row's place comes from index, but the total height from
// the child count. The name is taken by value because it is trimmed here.
void UnitInfoView::setStat(const std::string& picture, std::string name, const std::string& value,
                           const std::string& bonus, int index) {
    StatInfo* line = StatInfo::Load();
    if (engine::Sprite* icon = pictureOf(picture)) {
        line->getPictureNode()->addChild(icon);
    }
    // An empty bonus is the signal for no bonus and hides the label.
    if (!bonus.empty()) {
        line->getLabelMod()->setText(formatText(locString(kBonusFormat), bonus));
        line->getLabelMod()->setVisible(true);
    } else {
        line->getLabelMod()->setVisible(false);
    }
    // Drops one trailing colon before adding one, so "Damage" and "Damage:" both end up as
    // "Damage:".
    if (!name.empty() && name.back() == ':') {
        name.pop_back();
    }
    line->getLabelName()->setText(name + ":");
    line->getLabelValue()->setText(value);
    const float height = line->contentSize().height;
    line->setPosition({0, static_cast<float>(index) * height});
    statsContainer_->addChild(line);
    // Recomputed after each row to keep the same gap to the layer's height. Four rows of 30 make
    // 120; in a layer 300 high with a scaled margin of 23 the container goes to y = 157 and ends
    // at 277, 23 short of 300.
    const float total = static_cast<float>(statsContainer_->childCount()) * height;
    statsContainer_->setContentSize({statsContainer_->contentSize().width, total});
    statsContainer_->setPosition(
        {statsContainer_->position().x, statsLayer_->contentSize().height - total - scaled(kListTopMargin)});
}

// Lays its row out as setStat does, in the other container, but shows the value itself as a signed
// gain and leaves the bonus label hidden.
void UnitInfoView::setOver(const std::string& picture, const std::string& name, int64_t value, bool percent,
                           int index) {
    StatInfo* line = StatInfo::Load();
    if (engine::Sprite* icon = pictureOf(picture)) {
        line->getPictureNode()->addChild(icon);
    }
    line->getLabelMod()->setVisible(false);
    std::string title = name;
    if (!title.empty() && title.back() == ':') {
        title.pop_back();
    }
    line->getLabelName()->setText(title + ":");
    // The doubled sign prints a single percent character: 15 reads "+15%" or, as a flat amount,
    // "+15".
    line->getLabelValue()->setText(percent ? formatText("+%lld%%", static_cast<long long>(value))
                                           : formatText("+%lld", static_cast<long long>(value)));
    const float height = line->contentSize().height;
    line->setPosition({0, static_cast<float>(index) * height});
    overContainer_->addChild(line);
    // Counts the row just added, so the addChild above must come first.
    const float total = static_cast<float>(overContainer_->childCount()) * height;
    overContainer_->setContentSize({overContainer_->contentSize().width, total});
    overContainer_->setPosition(
        {overContainer_->position().x, overLayer_->contentSize().height - total - scaled(kListTopMargin)});
}

// Adds to the same close button that Load wired to onCloseButtonPress. If the window is already
// gone, the handler is dropped without being called.
void UnitInfoView::addCloseListener(engine::EventHandler handler) {
    if (window_) {
        window_->getCloseButton()->addHandler(std::move(handler));
    }
}

// Removes the surrounding window rather than this view; the weak link makes a call after the
// window is gone do nothing.
void UnitInfoView::onCloseButtonPress() {
    if (window_) {
        window_->removeFromParent();
    }
}

void UnitInfoView::showWindowHelp() {
    layerFastHelp_->setVisible(true);
}

// The layout's selector resolves on this view as its owner, so the press is passed on to the help
// layer, which does the closing.
void UnitInfoView::onButtonHelpClosePress() {
    layerFastHelp_->onButtonHelpClosePress();
}

// Reachable while the button shows, which setUnit allows just for types with hidefromintelligence
// set.
void UnitInfoView::onButtonInvisiblePress() {
    LOG_WARNING("UnitInfoView::onButtonInvisiblePress");
    ButtonIcon::showUnitInvisiblePopup(kContentPriority);
}

void UnitInfoView::onButtonBattleHelpPress() {
    BattleHelp::openWindow();
}
