/*
 * Offers sign-in buttons for the social networks and a button to decline, and passes the player's
 * choice to one callback. All the buttons go through report, which hands over either a boxed
 * provider or the view itself, so the receiver can tell a choice from a refusal. The callback has
 * to be set before the first press, since that press uses it up.
 */
#include "screens/social/LoginView.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/rules/LocString.h"
#include "screens/social/SocialWindows.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"

namespace {

constexpr TextId kHeadText{10021536};
constexpr TextId kExplanationText{42086761};
constexpr TextId kDeclineText{42086757};
constexpr int kButtonPriority = kFirstTouchPriority + 69;

// An empty icon name, or a picture that is not found, gives a button with text only. The title is
// then anchored at the middle, 0.5; with an icon it is anchored at 0.35 instead.
void setButton(engine::Button& button, const std::string& title, const std::string& iconName = {}) {
    button.setTouchPriority(kButtonPriority);
    engine::Sprite* icon = iconName.empty() ? nullptr : ContentManager::current().sprite(iconName);
    if (icon) {
        icon->setAnchor({0, 0.5f});
        icon->setPosition({scaled(7), button.contentSize().height / 2 + scaled(1)});
        icon->setScale(0.9f);
        button.addChild(icon);
    }
    button.setTitleFont(fonts::kLargeShadow);
    button.setTitle(title);
    button.setTitleAnchor({icon ? 0.35f : 0.5f, 0.35f});
}

}  // namespace

LoginView* LoginView::load() {
    return loadLayout<LoginView>("LoginView");
}

void LoginView::bind(engine::Binder& layout) {
    layout.member("layerHolder", layerHolder_);
    layout.member("labelHead", labelHead_);
    layout.member("labelText", labelText_);
    layout.member("buttonFb", buttonFb_);
    layout.member("buttonVk", buttonVk_);
    layout.member("buttonOK", buttonOk_);
    layout.member("buttonClose", buttonClose_);
    layout.selector("onButtonFbPress", {this, [this] { report(engine::box<int>(go::AP_FB)); }});
    layout.selector("onButtonVkPress", {this, [this] { report(engine::box<int>(go::AP_VK_SDK)); }});
    layout.selector("onButtonOKPress", {this, [this] { report(engine::box<int>(go::AP_OK)); }});
    layout.selector("onButtonClosePress", {this, [this] { report(this); }});
}

void LoginView::onLayoutLoaded() {
    labelHead_->setText(locString(kHeadText));
    labelText_->setText(locString(kExplanationText));
    // The text wraps at nine tenths of its parent's width, so a parent 300 wide gives lines of up
    // to 270.
    labelText_->setWrapWidth(0.9f * labelText_->parent()->contentSize().width);
    labelText_->setAlignment(engine::TextAlign::Center);
    setButton(*buttonFb_, SocialNetwork::of(go::AP_FB).name, "icon_fb.png");
    setButton(*buttonVk_, SocialNetwork::of(go::AP_VK_SDK).name, "icon_vk.png");
    setButton(*buttonOk_, SocialNetwork::of(go::AP_OK).name, "icon_od.png");
    setButton(*buttonClose_, locString(kDeclineText));
    // The button is bound and set up like the others but stays hidden, so its choice is not on
    // offer.
    buttonOk_->setVisible(false);
}

void LoginView::report(engine::Object* choice) {
    // The callback may remove the view, so the view is kept alive until the frame ends.
    keepUntilFrameEnd();
    // The callback is taken out of the field before it runs, so a second press finds the field
    // already empty.
    std::exchange(socialCallback_, nullptr).invoke(choice);
}
