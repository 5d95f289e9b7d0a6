/*
 * Builds the picture, footprint, bubble and upgrade mark of a building, and answers for touches
 * and collecting. The `create` functions store the city or the preview flag before `init`, which
 * reads them; `init` then sets type and level, lays the footprint and calls `initPicture`, which
 * sees to the bubble last. The model is told of its view only when there is a city. What the
 * bubble was last told is kept in `collectIcon_`, so that a hold can hide it and a release can
 * tell it again.
 */
#include "screens/city/building/CityBuildingView.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Logger.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/platform/Settings.h"
#include "logic/platform/SoundMgr.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/city/CityView.h"
#include "screens/city/building/Bubbles.h"
#include "screens/city/grid/AnimationLayer.h"
#include "screens/city/grid/AnimationPart.h"
#include "screens/city/grid/GridObjectView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/badge/ResCreator.h"

using GraphicUtils::LayoutHelper;

namespace {

constexpr int kPictureZOrder = 10;
constexpr int kBubbleZOrder = 20;
constexpr int kUpgradeMarkZOrder = 22;
constexpr float kBubbleScale = 0.8f;
constexpr float kUpgradeMarkScale = 0.5f;

constexpr int64_t kWorkersHouseType = 46356;
constexpr int64_t kUnmarkedBackdropType = 1665081;
constexpr int64_t kBackdropType = 31005198;

struct CollectLook {
    cm::Resource resource;
    engine::Color color;
    const char* icon;
    /// Shown when nothing could be collected.
    TextId fullText;
};

// Entries without a text, such as the diamond's, get a default `TextId`, the same that an unlisted
// resource gets in `onCollected`.
constexpr CollectLook kCollectLooks[] = {
    {cm::DIAMOND, {112, 196, 255}, "shop_gem.png"},           {cm::GOLD, {254, 218, 72}, "shop_gold.png", 262834},
    {cm::ORE, {173, 204, 234}, "shop_ore.png", 262837},       {cm::WOOD, {225, 151, 92}, "shop_wood.png", 262840},
    {cm::ny_blue_orb, {117, 134, 255}, "icon_ball_blue.png"}, {cm::ny_red_orb, {246, 113, 70}, "icon_ball_red.png"},
    {cm::ny_green_orb, {159, 216, 0}, "icon_ball_green.png"},
};
constexpr engine::Color kOtherCollectColor{246, 215, 93};
/// Between an arrow that stands over the building and a float that rises beside it.
constexpr float kBesideArrowGap = 6;
constexpr float kArrowSwayScale = 1.1f;

const go::BuildingType* typeOf(int64_t typeId) {
    return StaticData::find(StaticData::current().getBuildingTypes(), typeId);
}

const Settings& settings() {
    return *Client::sharedInstance()->getSettings();
}

// Frame names are put together from the type's resource name, the atlas index, the animation and
// the frame number: `mill`, 3, `wheel` and 7 give `mill_03_wheel_07.png`. Frames that are not
// found are skipped, and the others keep their own numbers.
void fillAnimated(AnimationLayer& layer, const go::BuildingType& type, const pb::statvalue::LevelStep& step) {
    ContentManager& content = ContentManager::current();
    const std::string stem = stringFormat("%s_%02d_", type.baseresourcename().c_str(), step.atlasindex());
    if (engine::SpriteFrame* back = content.spriteFrameInternal(stem + "back.png")) {
        layer.setMainImage(engine::create<engine::Sprite>(back));
    }
    // A refill of the same layer would otherwise add its parts a second time.
    layer.clearParts();
    for (const pb::statvalue::BuildingAnim& animation : step.buildinganim()) {
        AnimationPart* part = AnimationPart::create(animation);
        for (int index = animation.minframe(); index <= animation.maxframe(); ++index) {
            if (auto* frame = content.spriteFrameInternal(stem + animation.name() + stringFormat("_%02d.png", index))) {
                part->addFrame(frame, index);
            }
        }
        if (part->hasFrames()) {
            part->update(0);
            layer.addPart(part, animation.zorder());
        }
    }
}

}  // namespace

CityBuildingView* CityBuildingView::create(Building* model, CityView* cityView) {
    auto* view = engine::create<CityBuildingView>();
    view->cityView_ = cityView;
    view->init(model);
    return view;
}

CityBuildingView* CityBuildingView::create(int64_t typeId, CityView* cityView, int level) {
    auto* view = engine::create<CityBuildingView>();
    view->cityView_ = cityView;
    view->init(typeId, level);
    return view;
}

// Without a city the model is not told of this view, and `onCollected` changes no city state.
CityBuildingView* CityBuildingView::create(const go::Building& record, bool preview) {
    auto* view = engine::create<CityBuildingView>();
    view->preview_ = preview;
    view->init(Building::createGuest(record));
    return view;
}

CityBuildingView::CityBuildingView() {
    setEnabled(false);
    setIgnoresAnchor(false);
    setAnchor({0.5f, 0});
    TutorialStream::getInstance()->buildingSignal.connect(this, &CityBuildingView::passBuildingViewToTutorial);
}

CityBuildingView::~CityBuildingView() = default;

void CityBuildingView::cleanUp() {
    // The model may have been given a newer view in the meantime, whose registration must stay.
    if (model_ && model_->getBuildingView() == this) {
        model_->setBuildingView(nullptr);
    }
    MapObjectView::cleanUp();
}

// The model comes first: the bubble and the height of the bubble's holder depend on it. The base
// point must be set before the position that is taken from it.
void CityBuildingView::init(Building* model) {
    model_ = model;
    objectType_ = model->getTypeID();
    level_ = model->getLevel();
    setID(model->getID());
    setBasePoint(GridObjectTile::create(model->getX(), model->getY()));
    initFootprint(settings().getGridBuilding());
    setPosition(getBasePoint()->bottom());
    initPicture();
    if (cityView_) {
        model->setBuildingView(this);
    }
}

bool CityBuildingView::init(int64_t typeId, int level) {
    objectType_ = typeId;
    level_ = level;
    initFootprint(settings().getGridBuilding() || settings().getGridBuildingFillBuild());
    initPicture();
    return true;
}

// An unknown type gets a footprint of one tile, so the view still has a base.
void CityBuildingView::initFootprint(bool drawFill) {
    const go::BuildingType* type = typeOf(objectType_);
    setBase(type ? type->width() : 1, type ? type->height() : 1);
    getBase()->setDrawFill(drawFill);
}

// Can run again for a new type or level: the holder and the bubble in it survive, while the
// animation layer is made anew.
void CityBuildingView::initPicture() {
    if (!bubbleHolder_) {
        bubbleHolder_ = engine::create<engine::Node>();
        bubbleHolder_->setScale(kBubbleScale);
        bubbleHolder_->setContentSize({0, scaled(50)});
        // Until a picture exists, the height is that of the tiles: a type 3 tiles high puts the
        // holder at three tile heights, and a view without a model puts it at 0. Later pictures do
        // not move it.
        bubbleHolder_->setPosition({0, buildingTopInPixels().y});
        addChild(bubbleHolder_, kBubbleZOrder);
    }
    removeChild(picture_);
    picture_ = AnimationLayer::create();
    addChild(picture_, kPictureZOrder);
    initAnimationLayer(objectType_, level_);
    initBubble();
}

// An animated type with a step for exactly this level is built from parts; other known types and
// levels get a single picture by name. When that picture has no frame, the layer keeps its old
// image and scale.
void CityBuildingView::initAnimationLayer(AnimationLayer* layer, int64_t typeId, int level) {
    const go::BuildingType* type = typeOf(typeId);
    if (!type) {
        LOG_WARNING("[ERROR] building type corraption");
        return;
    }
    const auto& steps = type->levelsteps();
    const auto step = std::find_if(steps.begin(), steps.end(), [&](const auto& each) { return each.level() == level; });
    if (step != steps.end() && type->animated()) {
        fillAnimated(*layer, *type, *step);
    } else {
        const std::string name = StaticData::current().getPictureName(typeId, level).value_or("");
        engine::SpriteFrame* frame = name.empty() ? nullptr : ContentManager::current().spriteFrameInternal(name);
        if (!frame) {
            return;
        }
        layer->setMainImage(engine::create<engine::Sprite>(frame));
    }
    layer->setScale(LayoutHelper::sharedInstance()->getBuildingInitScale());
}

// The layer is filled again before the base class acts, as the refill replaces an animated
// picture's parts.
void CityBuildingView::setAnimation(bool on) {
    initAnimationLayer(objectType_, level_);
    MapObjectView::setAnimation(on);
}

engine::Point CityBuildingView::buildingTopInPixels() const {
    const go::BuildingType* type = model_ ? typeOf(objectType_) : nullptr;
    const engine::Size tile = LayoutHelper::sharedInstance()->getTileSize();
    const engine::Size top = picture_ ? picture_->contentSize() : tile * static_cast<float>(type ? type->height() : 0);
    return {top.width, top.height};
}

bool CityBuildingView::isBackdrop() const {
    return model_ && (model_->getTypeID() == kUnmarkedBackdropType || model_->getTypeID() == kBackdropType);
}

bool CityBuildingView::containsBuildingState(pb::process::BuildingState state) const {
    return model_ && std::any_of(model_->getProcesses().begin(), model_->getProcesses().end(),
                                 [&](const auto& entry) { return entry.second.buildingstate() == state; });
}

// Every view hears the tutorial's question, and one whose type matches puts itself into `view`.
// With several buildings of that type, the last one to be asked stays there.
void CityBuildingView::passBuildingViewToTutorial(TutorialNodeFilter filter, engine::Ref<CityBuildingView>& view) {
    if (filter.name == TutorialGetNodeName::BUILDING_VIEW && filter.id == objectType_) {
        view = this;
    }
}

bool CityBuildingView::isTouchOnBubble(const engine::Touch& touch) const {
    return bubble_ && bubble_->isShown() &&
           engine::Rect({}, bubble_->contentSize()).contains(bubble_->toLocal(touch.location()));
}

engine::Rect CityBuildingView::bubbleWorldBox() const {
    return bubble_ && bubble_->isShown() ? bubble_->worldBoundingBox() : engine::Rect();
}

// The bubble is tested first, so a touch on it counts even while the picture is hidden.
bool CityBuildingView::isTouchOnPicture(const engine::Touch& touch) const {
    if (isTouchOnBubble(touch)) {
        return true;
    }
    const AnimationLayer* layer = getAnimationLayer();
    if (!layer || !layer->isVisible()) {
        return false;
    }
    const auto drawnAt = [&touch](const engine::Sprite* sprite) {
        return sprite && sprite->isVisible() && sprite->isDrawnAt(sprite->toLocal(touch.location()));
    };
    return drawnAt(layer->getMainImage()) || std::ranges::any_of(layer->getParts(), drawnAt);
}

bool CityBuildingView::isTouchInside(const engine::Touch& touch) const {
    return isTouchOnBubble(touch) || MapObjectView::isTouchInside(touch);
}

void CityBuildingView::updateView() {
    if (bubble_) {
        bubble_->updateView();
    }
    updateUpgradeMark();
}

void CityBuildingView::updateUpgradeMark() {
    if (!model_ || !settings().getShowUpdateFlag() || objectType_ == kUnmarkedBackdropType || !model_->canUpgrade()) {
        // Clearing the pointer along with the child lets a later call make the mark again.
        removeChild(std::exchange(upgradeMark_, nullptr));
    } else if (!upgradeMark_) {
        const go::BuildingType& type = model_->getBuildingType();
        upgradeMark_ = ContentManager::current().sprite("ico_tablet_building.png");
        upgradeMark_->setAnchor({0.5f, 0});
        upgradeMark_->setScale(kUpgradeMarkScale);
        upgradeMark_->setPosition(
            GridObjectTile::bottomVertex({static_cast<float>(type.signx()), static_cast<float>(type.signy())}));
        addChild(upgradeMark_, kUpgradeMarkZOrder);
    }
}

// A view without a model, or a preview, hides a bubble that it has and makes none. Otherwise the
// first call makes the bubble and later ones refresh it.
void CityBuildingView::initBubble() {
    if (!model_ || preview_) {
        if (bubble_) {
            bubble_->setVisible(false, false);
        }
    } else if (bubble_) {
        updateView();
    } else if ((bubble_ = createBubble())) {
        // `updateBubbleIcon` looks at `bubble_`, which the condition has just set. The model is
        // handed over before the first `updateView`, so that the bubble has it by then.
        bubble_->setModel(model_);
        updateBubbleIcon();
        bubble_->updateView();
        bubbleHolder_->addChild(bubble_);
    }
}

// One type is picked by its id, whatever its function. Functions that are not named here get no
// bubble, and `initBubble` then asks again on its next run.
CityBuildingBubble* CityBuildingView::createBubble() {
    const go::FunctionType function = model_->getBuildingType().function();
    if (function == go::BARRAK || function == go::ACADEMY || function == go::ALTAR ||
        objectType_ == kWorkersHouseType) {
        return engine::create<CityBuildingBubbleZZZ>();
    }
    switch (function) {
    case go::MINE:
        // The connection is made together with the bubble, which then stays, so later runs of
        // `initBubble` do not connect again.
        model_->changeSignal.connect(this, &CityBuildingView::updateBubbleIcon);
        return engine::create<CityBuildingBubbleResource>();
    case go::PORTAL:
        return engine::create<CityBuildingBubblePortal>();
    case go::HOSPITAL:
        return engine::create<CityBuildingBubbleHospital>();
    default:
        return nullptr;
    }
}

void CityBuildingView::updateBubbleIcon() {
    auto* bubble = dynamic_cast<CityBuildingBubbleResource*>(bubble_);
    // Only a mine of game objects names a picture; the others keep the icon of their resource.
    const std::string name = bubble ? model_->getMineProductivityStat().altbaseresourcename() : "";
    if (!name.empty()) {
        bubble->setBubbleIcon(name + ".png");
        bubble->setCollectIcon(name + ".png");
    }
}

// Keeps the request as it was made, before a hold changes what the bubble is told: `Full` while
// held is stored as `Full` but passed on as `Hidden`. The arguments are copies, which
// `setBubbleHeld` relies on when it passes the stored pair back in.
void CityBuildingView::setCollectIcon(cm::Resource resource, CityBuildingBubble::BubbleType type) {
    collectIcon_.emplace(resource, type);
    if (auto* bubble = dynamic_cast<CityBuildingBubbleResource*>(bubble_)) {
        const bool offers =
            type == CityBuildingBubble::BubbleType::Normal || type == CityBuildingBubble::BubbleType::Full;
        bubble->setResource(resource);
        bubble->setBubbleType(bubbleHeld_ && offers ? CityBuildingBubble::BubbleType::Hidden : type);
    }
}

// During a hold the bubble has been told `Hidden`, so the stored type answers in its place.
bool CityBuildingView::offersCollect() const {
    if (!bubbleHeld_ || !collectIcon_ || !dynamic_cast<const CityBuildingBubbleResource*>(bubble_)) {
        return isCanCollect();
    }
    return collectIcon_->second == CityBuildingBubble::BubbleType::Normal ||
           collectIcon_->second == CityBuildingBubble::BubbleType::Full;
}

// Repeats the last request when the hold begins or ends, so that an offering bubble hides or comes
// back at once. Before a first request there is nothing to repeat.
void CityBuildingView::setBubbleHeld(bool held) {
    if (std::exchange(bubbleHeld_, held) != held && collectIcon_) {
        setCollectIcon(collectIcon_->first, collectIcon_->second);
    }
}

void CityBuildingView::onCollect(engine::Object*) {
    if (bubble_) {
        bubble_->onCollect();
        collectSignal.emit();
    }
}

void CityBuildingView::keepFloatBesideArrow() {
    // An arrow that points at the building (a lesson's, the guide's) stands over its middle, where the float rises: the
    // float rises beside it instead, so that its first digits are not hidden.
    const engine::Node* arrow = nullptr;
    engine::Node* message = nullptr;
    for (engine::Node* child : children()) {
        if (child->isVisible() && child->zOrder() == kTopZOrder && dynamic_cast<const engine::Sprite*>(child)) {
            arrow = child;
        } else if (child->tag() == GraphicUtils::kMessageTag) {
            message = child;
        }
    }
    if (arrow && message) {
        // The stem is the middle half of the arrow's picture, which grows a tenth as it sways.
        const float stemRight = arrow->position().x + arrow->contentSize().width * kArrowSwayScale / 4;
        // With an arrow 40 wide at x 0, the stem's right edge is at 40 * 1.1 / 4 = 11. A message
        // 30 wide is then centred no further left than 11 + 15 plus the gap, and one that already
        // stands further right is not moved.
        message->setPositionX(
            std::max(message->position().x, stemRight + scaled(kBesideArrowGap) + message->contentSize().width / 2));
    }
}

// An amount of 0 means that nothing was collected, and the resource is then taken from the
// building's mining process, so that icon and text fit what it mines. An amount of 250 floats as
// "+250".
void CityBuildingView::onCollected(int64_t amount, cm::Resource resource) {
    if (amount == 0 && model_) {
        for (const auto& [id, process] : model_->getProcesses()) {
            if (process.processtype() == pb::process::MINING &&
                cm::Resource_IsValid(static_cast<int>(process.spec()))) {
                resource = static_cast<cm::Resource>(process.spec());
            }
        }
    }
    const auto* look = std::find_if(std::begin(kCollectLooks), std::end(kCollectLooks),
                                    [&](const CollectLook& each) { return each.resource == resource; });
    const bool known = look != std::end(kCollectLooks);
    // The table's icon wins; a game object takes the picture that the model's mine names, and the
    // rest fall back to the general resource icons.
    const std::string icon = known ? look->icon
                             : resource == cm::GAME_OBJECT && model_
                                 ? model_->getMineProductivityStat().baseresourcename() + ".png"
                                 : ResCreator::getTexureNameForResource(resource);
    const std::string text = amount > 0   ? "+" + std::to_string(amount)
                             : amount < 0 ? "something wrong."
                                          : locString(known ? look->fullText : TextId());
    GraphicUtils::showMessage(this, {0, buildingTopInPixels().y / 2}, text, known ? look->color : kOtherCollectColor,
                              icon);
    // Must follow `showMessage`, as it looks for the message among the children by its tag.
    keepFloatBesideArrow();
    if (cityView_) {
        cityView_->setState(CityStateId::Look);
    }
    SoundMgr::sharedInstance()->playEffect(Sounds::Resources);
}
