/*
 * Draws one walker by reading its model in every frame and copying what it finds to the sprites.
 * update() first settles which strip fits the model, turns the strip's running time into a picture
 * number, and then places the shadows, the view and the bubble. The strip being played and the
 * picture last shown are kept apart, so the figure is touched when the picture changes and not in
 * every frame. The view never writes to the model.
 */
#include "screens/city/walker/AnimationMovingView.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "logic/content/ContentManager.h"
#include "screens/city/grid/MapObjectView.h"
#include "screens/city/walker/AnimationMovingSingle.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"

using engine::Point;
using enum pb::walker::WalkerKeyType;

namespace {

constexpr int kFirstFrame = AnimationMovingSingle::kFirstFrame;

/// The picture of a strip's prefix and a number, which is never negative, as "%s%03d.png" would make it, but without
/// parsing a format whenever a walker's picture changes.
std::string pictureNameOf(const char* prefix, int number) {
    // The number 7 gets two zeros and becomes "007", while 1234 keeps its four digits. The
    // std::min keeps the unsigned subtraction from wrapping when there are more than three digits.
    constexpr size_t kLeastDigits = 3;
    std::array<char, 16> digits{};
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    const auto count = static_cast<size_t>(end - digits.data());
    std::string name(prefix);
    name.append(kLeastDigits - std::min(count, kLeastDigits), '0');
    name.append(digits.data(), count);
    name.append(".png");
    return name;
}

engine::Sprite* createShadow(float anchorY) {
    engine::Sprite* shadow = ContentManager::current().sprite("grid_shadow.png");
    shadow->setScale(0.375f);
    shadow->setAnchor({0.5f, anchorY});
    return shadow;
}

bool covers(const engine::Node& node, const engine::Touch& touch) {
    return engine::Rect({}, node.contentSize()).contains(node.toLocal(touch.location()));
}

}  // namespace

// The figure stands above both shadows and below the bubble. The bubble starts hidden, and
// update() shows it once the model allows a click.
AnimationMovingView::AnimationMovingView()
    : figure_(engine::create<engine::Sprite>()),
      bubbleLayer_(engine::create<engine::Node>()),
      bubbleBack_(ContentManager::current().sprite("bg_mine.png")),
      shadow_(createShadow(-0.05f)),
      secondShadow_(createShadow(0)) {
    setAnchor({0.5f, 0});
    addChild(shadow_, 0);
    addChild(secondShadow_, 0);

    figure_->setAnchor({0.5f, 0});
    figure_->setScale(0.75f);
    addChild(figure_, 10);

    bubbleLayer_->setContentSize({0, scaled(50)});
    bubbleLayer_->setScale(0.8f);
    bubbleLayer_->setPosition({0, scaled(15)});
    bubbleLayer_->setVisible(false);
    addChild(bubbleLayer_, 20);

    // The layer has no width, so its middle lies at x = 0 and the bubble is centred on the layer's
    // own origin.
    const Point middle = bubbleLayer_->contentSize().center();
    bubbleBack_->setPosition(middle);
    bubbleLayer_->addChild(bubbleBack_);
    engine::Sprite* goldIcon = ContentManager::current().sprite("resource_bub_gold.png");
    goldIcon->setPosition(middle + Point{0, scaled(3)});
    goldIcon->setScale(0.8f);
    bubbleLayer_->addChild(goldIcon, 15);

    scheduleUpdate();
}

// The second shadow belongs to the two kinds for which placeShadows() also gives it a position.
// With a null model the view stays as it is, and update() does no more than count time.
void AnimationMovingView::setModel(AnimationMovingModel* model) {
    model_ = model;
    if (model) {
        secondShadow_->setVisible(model->getKeyType() == WKT_WARD || model->getKeyType() == WKT_BRIDGE);
    }
}

bool AnimationMovingView::isTouchInside(const engine::Touch& touch) const {
    return isClickable_ && bubbleLayer_->isVisible() && (covers(*bubbleBack_, touch) || covers(*figure_, touch));
}

void AnimationMovingView::update(float seconds) {
    stripTime_ += seconds;
    if (!model_) {
        return;
    }
    // The null test must come first, as the other two read the strip. A kind without strips stays
    // null, so the search is repeated in each frame and no picture is set.
    if (!currentStrip_ || currentStrip_->direction != model_->getFacing() ||
        currentStrip_->movingType != model_->getMovingType()) {
        startStrip();
    }
    if (currentStrip_) {
        showPicture(advanceStrip());
    }

    // The pictures show a step along the grid's x axis.
    const bool flipped = model_->getDirection().y != 0;
    figure_->setFlippedX(flipped);
    placeShadows(flipped);

    // The view stands on the lower corner of the tile, but its depth is taken half a tile higher.
    // The order is set just when it differs from the present one.
    const engine::Size tile = GraphicUtils::LayoutHelper::sharedInstance()->getTileSize();
    setPosition(GridObjectTile::bottomVertex(model_->getDrawPosition(), tile));
    if (const int z = MapObjectView::zOrderAt(position().y + tile.height / 2); z != zOrder()) {
        setZOrder(z);
    }
    bubbleLayer_->setVisible(model_->canClickNow());
    // A tap is answered once per bubble: the next one, when the walker's collection is due again, takes taps.
    if (!model_->canClickNow()) {
        isClickable_ = true;
    }

    // This has to stay the last step: the model is released here, and leaving the parent may drop
    // the last reference to the view itself.
    if (model_->isTypeMissing()) {
        model_ = nullptr;
        removeFromParent();
    }
}

// Draws anew at each call, so a standing walker with several fitting strips can change to another
// one whenever a strip ends.
void AnimationMovingView::startStrip() {
    currentStrip_ =
        AnimationMovingSingle::getDrawData(model_->getKeyType(), model_->getFacing(), model_->getMovingType());
    stripTime_ = 0;
}

// Turns the strip's time into a picture number and handles the strip's end. The loop repeats
// because one long frame can pass the end of a walking strip more than once.
int AnimationMovingView::advanceStrip() {
    while (true) {
        const int number = static_cast<int>(kFirstFrame + stripTime_ * currentStrip_->framesPerSecond);
        if (number <= currentStrip_->lastFrame) {
            return number;
        }
        if (currentStrip_->movingType == AMT_WALK) {
            // Goes back by one picture less than the strip has, so the last picture is followed by
            // the second. With 12 pictures at 10 a second, time 1.25 gives number 13; taking off
            // 1.1 leaves 0.15, which is number 2. A walking strip needs at least two pictures, or
            // nothing is taken off and the loop does not end.
            stripTime_ -= static_cast<float>(currentStrip_->lastFrame - kFirstFrame) / currentStrip_->framesPerSecond;
        } else if (currentStrip_->playOnce) {
            return currentStrip_->lastFrame;
        } else {
            // The time is zero again after this, so the next turn of the loop returns the first
            // picture of the strip just drawn.
            startStrip();
        }
    }
}

std::string AnimationMovingView::getPictureName() const {
    return shownStrip_ ? pictureNameOf(shownStrip_->namePrefix, shownNumber_) : std::string();
}

void AnimationMovingView::showPicture(int number) {
    if (currentStrip_ == shownStrip_ && number == shownNumber_) {
        return;
    }
    // Noted before the lookup, so a picture that is not found hides the figure and is not sought
    // again until the strip or the number changes.
    shownStrip_ = currentStrip_;
    shownNumber_ = number;
    engine::SpriteFrame* frame = pictureOf(number);
    figure_->setVisible(frame);
    if (frame) {
        figure_->setFrame(frame);
    }
}

engine::SpriteFrame* AnimationMovingView::pictureOf(int number) {
    // Making the picture's name and looking it up in the frames' cache cost more than the rest of a walker's update.
    auto pictures = std::find_if(stripPictures_.begin(), stripPictures_.end(),
                                 [this](const StripPictures& each) { return each.strip == currentStrip_; });
    if (pictures == stripPictures_.end()) {
        // One slot for each number from the first to the last: a strip that ends at 12 gets 12
        // slots, with picture 1 at index 0.
        const auto count = static_cast<size_t>(std::max(currentStrip_->lastFrame - kFirstFrame + 1, 0));
        pictures = stripPictures_.insert(stripPictures_.end(),
                                         {currentStrip_, std::vector<engine::Weak<engine::SpriteFrame>>(count)});
    }
    const auto index = static_cast<size_t>(number - kFirstFrame);
    // A number outside the strip has no slot and is looked up without being remembered. Testing
    // the lower end first matters, because a negative difference has become a huge index in the
    // cast.
    engine::Weak<engine::SpriteFrame>* known =
        number >= kFirstFrame && index < pictures->frames.size() ? &pictures->frames[index] : nullptr;
    if (known && *known) {
        return *known;
    }
    engine::SpriteFrame* found =
        ContentManager::current().spriteFrameInternal(pictureNameOf(currentStrip_->namePrefix, number));
    if (known) {
        *known = found;
    }
    return found;
}

// Offsets are mirrored with the figure. A WKT_WARD seen from the front has its second shadow at
// (-6, 2), and at (6, 2) when flipped. Kinds that are not listed keep their shadow at the view's
// origin.
void AnimationMovingView::placeShadows(bool flipped) {
    const float sign = flipped ? -1 : 1;
    const bool front = model_->getFacing() == AMD_DOWN;
    Point shadow;
    switch (model_->getKeyType()) {
    case WKT_GLORY:
    case WKT_ROAD:
        shadow = {-sign, 1};
        break;
    case WKT_WARD:
    case WKT_BRIDGE:
        shadow = {-sign, 4};
        secondShadow_->setPosition((front ? Point{-6 * sign, 2} : Point{5 * sign, 7}) * scaled(1));
        break;
    case WKT_RANK:
        shadow = {flipped && !front ? -5 : sign, 0};
        break;
    default:
        break;
    }
    shadow_->setPosition(shadow * scaled(1));
}
