/*
 * Decides when a building's bubble shows, what it holds and what collecting from it does. The
 * updateView methods turn the game's state into a BubbleType for the base class and add an icon or
 * a node. Collecting sends a game command, which for a mine may first wait for the player's answer
 * to a question about storage room. The portal's pause is static, so portal bubbles share one.
 */
#include "screens/city/building/Bubbles.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/text/Label.h"
#include "logic/command/BuildingCommands.h"
#include "logic/command/CityCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/hospital/UnitModelNew.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/city/storage/StorageRoomAlert.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"

namespace action = engine::action;

namespace {

constexpr int64_t kWorkersHouseType = 46356;
// The pictures count from zzz_01.png to zzz_35.png; at 0.03 seconds each, one round of the loop
// takes 1.05 seconds.
constexpr int kZzzFrames = 35;
constexpr float kZzzFrameSeconds = 0.03f;
constexpr float kZzzRise = 20;
constexpr float kZzzMoveSeconds = 0.5f;
constexpr int kCollectTag = 1;
constexpr TextId kPortalWaitText{40540459};
// Five minutes, in milliseconds like the server time it is added to.
constexpr int64_t kQuestionPauseMs = 300'000;
constexpr const char* kArmyIcon = "deily_army_bub.png";

// Resources with a picture of their own. GAME_OBJECT is not among them, since setResource takes
// its picture from bubbleIcon_.
constexpr std::pair<cm::Resource, const char*> kResourceIcons[] = {
    {cm::DIAMOND, "resource_gem.png"},       {cm::GOLD, "resource_gold.png"},
    {cm::ORE, "resource_ore.png"},           {cm::WOOD, "resource_wood.png"},
    {cm::snowball, "ico_item_snowball.png"}, {cm::magic_stone, "resource_bub_spark.png"},
};

/// "Room for 1 000 of 1 500", behind the resource's icon.
}  // namespace

AnimationZZZView* AnimationZZZView::load() {
    std::vector<engine::Ref<engine::SpriteFrame>> frames;
    for (int number = 1; number <= kZzzFrames; ++number) {
        frames.emplace_back(ContentManager::current().spriteFrame(stringFormat("zzz_%02d.png", number)));
    }
    auto* sprite = engine::create<engine::Sprite>(frames.front().get());
    sprite->runAction(action::repeatForever(action::animate(frames, kZzzFrameSeconds)));
    auto* view = engine::create<AnimationZZZView>();
    view->setCascadesOpacity(true);
    view->addChild(sprite);
    return view;
}

void CityBuildingBubbleZZZ::updateView() {
    Building* building = model();
    if (!areTutorialsCompleted()) {
        setBubbleType(BubbleType::Hidden);
    } else if (!building || building->getLevel() == 0) {
        // Without a building, or at level 0, the bubble stays as the last update left it rather
        // than being hidden.
        return;
    } else if (building->getTypeID() == kWorkersHouseType) {
        const City* city = Client::sharedInstance()->getCurCity();
        // Shown while the two counts differ: with 1 of 2 workers used the bubble stands, with 2 of
        // 2 it goes.
        setBubbleType(city->getUsedWorkerCount() != city->getWorkerCount() ? BubbleType::Shown : BubbleType::Hidden);
    } else if (building->canProduce()) {
        using namespace pb::process;
        setBubbleType(BubbleType::Normal);
        // Any one of the three state bits is enough to lift the bubble; once none is set, it comes
        // back down.
        moveFor(building->getState() & (BUILDING | DESTROYING | BUILDINGUPGRADE));
    } else {
        setBubbleType(BubbleType::Hidden);
    }
}

void CityBuildingBubbleZZZ::moveFor(bool underWork) {
    // Two moves never overlap: a change that comes during the half second is passed over, and up_
    // keeps the old goal, so that the next updateView after the move still sees the difference and
    // acts on it.
    if (!moving_ && up_ != underWork) {
        moving_ = true;
        up_ = underWork;
        runAction(action::sequence({action::moveTo(kZzzMoveSeconds, {0, up_ ? scaled(kZzzRise) : 0}),
                                    action::call(this, [this] { moving_ = false; })}));
    }
}

void CityBuildingBubbleZZZ::setBubbleType(BubbleType type) {
    // The animation is made only when the bubble first has to show, and before the base class
    // handles the type; later calls find the node and reuse it.
    if (type != BubbleType::Hidden && !getCollectNode()) {
        setCollectNode(AnimationZZZView::load());
    }
    CityBuildingBubble::setBubbleType(type);
}

void CityBuildingBubbleResource::setResource(cm::Resource resource) {
    // resource_ starts empty, which equals no resource, so the first call always goes on; a repeat
    // of the same resource ends here and leaves the icon alone.
    if (std::exchange(resource_, resource) == resource) {
        return;
    }
    for (const auto& [kind, icon] : kResourceIcons) {
        if (kind == resource) {
            return setCollectIcon(icon);
        }
    }
    if (resource == cm::GAME_OBJECT) {
        // Reads the picture as it is now, so setBubbleIcon has to come before setResource: a
        // second call with GAME_OBJECT would return early and not pick up a new one.
        setCollectIcon(bubbleIcon_);
    } else {
        engine::trace("[CityBuildingBubbleResource] resource not supported:%s", cm::Resource_Name(resource).c_str());
    }
}

void CityBuildingBubbleResource::onCollect() {
    const City* city = model() ? Client::sharedInstance()->getCityById(model()->getCityID()) : nullptr;
    if (!city) {
        return;
    }
    const auto resource = static_cast<cm::Resource>(model()->getMineResourceType());
    // When ask returns false, no question is put and the collecting goes ahead at once. Otherwise
    // collectConfirm runs from the alert, with the tag that tells this question from others.
    if (!StorageRoomAlert::ask({{resource, truncatedTo<int64_t>(model()->getMineAmount())}},
                               {this, &CityBuildingBubbleResource::collectConfirm}, kCollectTag)) {
        collectConfirm(kCollectTag);
    }
}

void CityBuildingBubbleResource::collectConfirm(int tag) {
    // The model is checked again because the answer can come well after onCollect looked at it.
    if (StorageRoomAlert::takes(tag, kCollectTag) && model()) {
        gameCommand::TechPickUp::create(model()->getMineProcessId(), model()->getCityID(), model()->getID())
            ->execute(Client::isFakeMode());
    }
}

CityBuildingBubbleHospital::CityBuildingBubbleHospital() {
    // Ties the bubble to the units themselves, so that it follows each unitsUpdated signal without
    // waiting for the building to be updated.
    Game::getModel()->getUnitModel()->unitsUpdated.connect(this, &CityBuildingBubbleHospital::updateView);
}

void CityBuildingBubbleHospital::updateView() {
    if (Game::getModel()->getUnitModel()->retrieveHospitalUnits().empty()) {
        setBubbleType(BubbleType::Hidden);
    } else {
        setBubbleType(BubbleType::Normal);
        setCollectIcon(kArmyIcon);
    }
}

bool CityBuildingBubblePortal::canCollect() {
    return StaticData::current().getTimeToNextClickPortal() <= 0;
}

void CityBuildingBubblePortal::updateView() {
    if (!areTutorialsCompleted()) {
        setBubbleType(BubbleType::Hidden);
    } else if (canCollect()) {
        setState(BubbleState::Ready);
    } else {
        // The comparison is strict: with lastClick at 1,300,000 the "?" is still hidden at that
        // very millisecond and returns at the next update after it.
        setState(lastClick < ProcessCenter::now() ? BubbleState::Question : BubbleState::Hidden);
    }
}

void CityBuildingBubblePortal::setState(BubbleState state) {
    // Rebuilds the bubble only on a change of state. As state_ starts at None, which updateView
    // never passes, the first call always takes effect, even for Hidden.
    if (std::exchange(state_, state) == state) {
        return;
    }
    setBubbleType(state == BubbleState::Hidden ? BubbleType::Hidden : BubbleType::Normal);
    if (state == BubbleState::Ready) {
        setCollectIcon(kArmyIcon);
    } else if (state == BubbleState::Question) {
        auto* mark = engine::create<engine::Label>("?", fonts::kGiantShadow);
        mark->setColor(engine::kBlack);
        setCollectNode(mark);
    }
}

void CityBuildingBubblePortal::onCollect() {
    if (canCollect()) {
        gameCommand::GetBuildingDrop::create(false, model()->getID())->execute(false);
    } else {
        const std::string text = formatText(
            locString(kPortalWaitText),
            GraphicUtils::makeTimeFormatString(StaticData::current().getTimeToNextClickPortal(), true, 3, false));
        Client::sharedInstance()->getPopupMessageCenter()->showPopupString(text, engine::kWhite);
    }
    // Runs after a collection as well as after the waiting message. A click at 1,000,000 gives
    // 1,300,000; the saturated sum stops at the type's limit instead of overflowing.
    lastClick = saturatedSum(ProcessCenter::now(), kQuestionPauseMs);
    // Applies the new pause at once, so that a "?" just clicked disappears without waiting for the
    // next update.
    updateView();
}
