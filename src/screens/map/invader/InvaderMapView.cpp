/*
 * Draws the invaders of the map, each as a picture with a label that depends on its phase and on
 * whether its camp is claimed. The delegate listens to the model's update signal and rebuilds
 * every view from the current ids instead of comparing old and new. While no drawing layer is set,
 * updates do nothing. The views are remembered by id so that the next rebuild, or the destructor,
 * can take them off the layer.
 */
#include "screens/map/invader/InvaderMapView.h"

#include "engine/render/Sprite.h"
#include "logic/command/MapCommands.h"
#include "logic/model/Client.h"
#include "logic/rules/ControllersFacade.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/controllers/InvaderController.h"
#include "logic/rules/models/InvaderModel.h"
#include "screens/map/location/MapCampInfo.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr float kSide = 100;

// A zero id stands for no text, and showsLevel false makes the label receive level 0.
struct PhaseTexts {
    TextId header;
    TextId description;
    bool showsLevel;
};

constexpr PhaseTexts kGrowing{43560306, 43560312, true};
constexpr PhaseTexts kAggressive{43560324, 43560330, true};
constexpr PhaseTexts kGone{43562944, 43584784, false};
constexpr PhaseTexts kCamp{43562943, 43584785, false};
constexpr PhaseTexts kClaimedCamp{43603845, 43603846, false};
// An unexpected phase shows no text but keeps the level.
constexpr PhaseTexts kUnknownPhase{0, 0, true};
constexpr int kCampPhase = 3;

// The claimed flag matters only in the camp phase; the other phases ignore it.
PhaseTexts textsOf(int phase, bool claimed) {
    switch (phase) {
    case 0:
        return kGrowing;
    case InvaderModel::kAggressivePhase:
        return kAggressive;
    case InvaderModel::kGonePhase:
        return kGone;
    case kCampPhase:
        return claimed ? kClaimedCamp : kCamp;
    default:
        return kUnknownPhase;
    }
}

std::string textOf(TextId id) {
    return id ? locString(id) : std::string();
}

InvaderModel& model() {
    return *Client::sharedInstance()->getModelsFacade()->getInvaderModel();
}

}  // namespace

InvaderMapView* InvaderMapView::createInvaderMapView(int64_t invaderId) {
    auto* view = engine::create<InvaderMapView>();
    return view->initInvaderMapView(invaderId) ? view : nullptr;
}

// Resets texts, children and back node first, so it can run again on the same view. An id without
// data still succeeds and leaves a sized but empty view.
bool InvaderMapView::initInvaderMapView(int64_t invaderId) {
    header_.clear();
    description_.clear();
    const float side = kSide * GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor();
    setContentSize({side, side});
    removeAllChildren();
    setBackNode(nullptr);
    const auto invader = model().findJarData(invaderId);
    if (!invader) {
        return true;
    }
    const InvaderController& controller = *Client::sharedInstance()->getControllersFacade()->getInvaderController();
    // A claimed camp's picture depends on the type alone, any other on type and level.
    const std::string name = invader->has_camp_owner_()
                                 ? controller.getClaimedResourceNameInvader(invader->type_id())
                                 : controller.getBaseResourceNameInvader(invader->type_id(), invader->level());
    if (engine::Sprite* picture = pictureIfAny(name)) {
        // Anchored at the middle of its bottom edge, so the picture stands on the view's origin.
        picture->setAnchor({0.5f, 0});
        picture->setPosition({0, 0});
        picture->setIgnoresAnchor(false);
        addChild(picture);
        setBackNode(picture);
    }
    return true;
}

InvaderMapViewDelegate::InvaderMapViewDelegate()
    : invaderModel_(Client::sharedInstance()->getModelsFacade()->getInvaderModel()) {
    invaderModel_->jarInvadersUpdatedSignal.connect(this, &InvaderMapViewDelegate::updateInvaderViews);
}

// Disconnects while the model is still held, so the signal can't call a destroyed delegate. The
// views are children of a layer that may outlive this object, so they are removed explicitly.
InvaderMapViewDelegate::~InvaderMapViewDelegate() {
    invaderModel_->jarInvadersUpdatedSignal.disconnectAll(this);
    invaderModel_.reset();
    removeViews();
}

// Null takes the views down at once. A new layer is only stored here and gets its views at the
// next updateInvaderViews.
void InvaderMapViewDelegate::setDrawingLayer(engine::Node* layer) {
    if (!layer) {
        removeViews();
    }
    drawingLayer_ = layer;
}

void InvaderMapViewDelegate::executeGetInvaderArmyCommand(int64_t invaderId) {
    gameCommand::GetInvaderArmyCommand::createGetInvaderArmyCommand(invaderId)->execute(false);
}

void InvaderMapViewDelegate::removeViews() {
    for (const auto& [id, view] : invaderMapViews_) {
        view->removeFromParent();
    }
    invaderMapViews_.clear();
}

void InvaderMapViewDelegate::updateInvaderViews() {
    engine::Node* layer = drawingLayer_.get();
    if (!layer) {
        return;
    }
    removeViews();
    for (const int64_t id : invaderModel_->collectJarInvaderIds()) {
        InvaderMapView* view = InvaderMapView::createInvaderMapView(id);
        const auto invader = view ? invaderModel_->findJarData(id) : nullptr;
        // An id whose data can't be found is skipped, and its view never reaches the layer.
        if (!invader) {
            continue;
        }
        const cm::TowerLocation& place = invader->tower_location_();
        engine::Point at{place.displayx() * scaleFactor_, place.displayy() * scaleFactor_};
        // A non-zero height flips the y axis after scaling: with height 1000, factor 2 and
        // displayy 150, y goes from 300 to 700. Zero leaves y as it is.
        if (sizePixelHeight_ != 0) {
            at.y = sizePixelHeight_ - at.y;
        }
        view->setPosition(at);

        const bool claimed = invader->has_camp_owner_();
        const PhaseTexts texts = textsOf(invaderModel_->getInvaderPhase(id), claimed);
        // The header must be set before the label is built, because setDetails reads it back from
        // the view.
        view->setHeader(textOf(texts.header));
        view->setDescription(textOf(texts.description));
        const int level = texts.showsLevel ? invader->level() : 0;

        engine::Node* label = nullptr;
        if (claimed) {
            if (auto* holder = MapCampUserInfo::Load()) {
                holder->setData(invader->camp_owner_(), texts.header.value, level, invader->camp_owner_());
                label = holder;
            }
        } else if (auto* info = MapCampInfo::Load()) {
            info->setDetails(view->getHeader(), level, 0);
            label = info;
        }
        // If the label didn't load, the view is still added, with its picture alone.
        if (label) {
            label->setAnchor({0.5f, 0});
            label->setPosition({0, 0});
            view->addChild(label);
        }
        layer->addChild(view);
        invaderMapViews_.emplace(id, view);
    }
}
