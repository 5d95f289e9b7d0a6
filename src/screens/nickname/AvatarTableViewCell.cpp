/*
 * Shows one avatar, first as a spinner and then as a pressable picture with a selection frame.
 * setUp() stores the id, address and callback, puts up the spinner and requests the picture, which
 * showPicture() receives, possibly before setUp() has returned. selected_ keeps the choice in the
 * meantime, so selecting a cell that is still loading takes effect once its frame exists.
 */
#include "screens/nickname/AvatarTableViewCell.h"

#include "engine/action/Actions.h"
#include "engine/control/Menu.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "logic/content/AvatarContentManager.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr int kMenuPriority = kFirstTouchPriority + 91;
constexpr int kMenuZOrder = 2;
constexpr float kSide = 50;
constexpr float kPictureShare = 0.8f;
constexpr float kPressedGrowth = 1.2f;

class GrowingMenuItem : public engine::PictureMenuItem {
public:
    using PictureMenuItem::PictureMenuItem;

    void selected() override {
        // Only the first of several calls in a row may note the scale. Otherwise a resting 0.5
        // would grow to 0.6 and then, taken as the new rest, to 0.72.
        if (!isSelected()) {
            restingScale_ = scale();
        }
        PictureMenuItem::selected();
        setScale(restingScale_ * kPressedGrowth);
    }
    void unselected() override {
        if (isSelected()) {
            setScale(restingScale_);
        }
        PictureMenuItem::unselected();
    }

private:
    float restingScale_ = 1;
};

}  // namespace

std::string AvatarTableViewCell::addressOf(const go::DefaultAvatar& avatar) {
    return Client::sharedInstance()->getConfig().dlurl() + "/defavas/" + avatar.avatarurl();
}

void AvatarTableViewCell::setUp(int64_t avatarId, const std::string& address,
                                engine::Delegate<AvatarTableViewCell*> onPress) {
    avatarId_ = avatarId;
    onPress_ = std::move(onPress);
    address_ = AvatarContentManager::urlNormalization(address);
    Client* client = Client::sharedInstance();
    const std::string& current = client->getUser().sud_().avatarurl();
    // The profile may hold the address as given or in its normalized form, so either one counts as
    // a match.
    selected_ = current == address || current == address_;

    // Has to precede the request: a picture delivered at once clears the children, and a spinner
    // added after that would stay on top of it.
    showSpinner();
    client->getAvatarContentManager()->getAvatarFromUrl(address_, this, &AvatarTableViewCell::showPicture);
}

void AvatarTableViewCell::showSpinner() {
    engine::Sprite* back = ContentManager::current().sprite("pre_01.png");
    spinner_ = ContentManager::current().sprite("pre_02.png");
    setContentSize(back->contentSize() * 2);
    for (engine::Node* part : std::initializer_list<engine::Node*>{back, spinner_}) {
        part->setPosition(contentSize().center());
        addChild(part);
    }
}

// The table ends a row's actions whenever the row leaves the view.
void AvatarTableViewCell::onEnter() {
    TableCell::onEnter();
    if (spinner_ && spinner_->actionCount() == 0) {
        spinner_->runAction(engine::action::repeatForever(engine::action::rotateBy(0.3f, 60)));
    }
}

void AvatarTableViewCell::showPicture(engine::Sprite* picture) {
    if (!picture) {
        return;
    }
    removeAllChildren();
    // Keeps a later onEnter() from starting the rotation on a spinner that is no longer shown.
    spinner_.reset();
    setContentSize({scaled(kSide), scaled(kSide)});

    const engine::Size size = picture->contentSize();
    auto* button = engine::create<GrowingMenuItem>(engine::create<engine::Sprite>(picture->texture()),
                                                   engine::create<engine::Sprite>(picture->texture()),
                                                   engine::EventHandler(this, [this] { onPress_(this); }));
    // Fits the height to 0.8 of the cell: with a side of 50, a picture 100 high gets scale 0.4 and
    // is drawn 40 high.
    button->setScale(kPictureShare * scaled(kSide) / size.height);
    button->setPosition(contentSize().center());
    auto* menu = engine::create<engine::Menu>(button);
    menu->setPosition({});
    menu->setTouchPriority(kMenuPriority);
    addChild(menu, kMenuZOrder);

    selectionFrame_ = ContentManager::current().scale9Sprite("avatar_bg.png");
    // Measured in the picture's unscaled units, because the frame is a child of the button and
    // shrinks and grows with it.
    selectionFrame_->setContentSize({size.width + scaled(5), size.height + scaled(6)});
    selectionFrame_->setPosition(size.center());
    selectionFrame_->setVisible(selected_);
    button->addChild(selectionFrame_);
    if (selected_) {
        onPress_(this);
    }
}

void AvatarTableViewCell::setSelected(bool selected) {
    selected_ = selected;
    if (selectionFrame_) {
        selectionFrame_->setVisible(selected);
    }
}
