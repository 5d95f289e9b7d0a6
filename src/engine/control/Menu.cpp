/*
 * Turns one finger on a menu into presses of its items. A touch that begins on a visible, enabled
 * item makes `Menu` track it; each move asks `itemAt` what lies under the finger, and `select`
 * hands the press from the old item to the new. Lifting clears the press first and then activates
 * the item that held it. Items keep an enabled and a selected flag and call `stateChanged` when
 * either is set, where the picture and text kinds adjust their look.
 */
#include "engine/control/Menu.h"

#include <utility>

#include "engine/text/Label.h"

namespace engine {
namespace {

constexpr float kSelectedTextScale = 1.2f;

}  // namespace

MenuItem::MenuItem(EventHandler handler) : handler_(std::move(handler)) {
    setAnchor({0.5f, 0.5f});
    setCascadesColor(true);
    setCascadesOpacity(true);
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    stateChanged();
}

void MenuItem::selected() {
    selected_ = true;
    stateChanged();
}

void MenuItem::unselected() {
    selected_ = false;
    stateChanged();
}

// The check covers an item disabled during the press, since `touchEnded` does not test for that.
void MenuItem::activate() {
    if (enabled_) {
        handler_(this, 0);
    }
}

PictureMenuItem::PictureMenuItem(Node* normal, Node* selected, EventHandler handler) : MenuItem(std::move(handler)) {
    setNormalPicture(normal);
    setSelectedPicture(selected);
}

void PictureMenuItem::setNormalPicture(Node* picture) {
    replace(normal_, picture);
    // Without a normal picture the item keeps its former size, and with it its touch area.
    if (picture) {
        setContentSize(picture->contentSize());
    }
}

void PictureMenuItem::replace(Ref<Node>& slot, Node* picture) {
    if (slot) {
        slot->removeFromParent();
    }
    slot = picture;
    if (picture) {
        picture->setAnchor({});
        addChild(picture);
    }
    stateChanged();
}

void PictureMenuItem::stateChanged() {
    const Node* shown = normal_;
    // A disabled item that has no disabled picture shows the normal one, even while selected.
    if (!isEnabled() && disabled_) {
        shown = disabled_;
    } else if (isEnabled() && isSelected() && selectedPicture_) {
        shown = selectedPicture_;
    }
    for (Node* picture : {normal_.get(), selectedPicture_.get(), disabled_.get()}) {
        if (picture) {
            picture->setVisible(picture == shown);
        }
    }
}

TextMenuItem::TextMenuItem(std::string_view text, EventHandler handler, std::string_view font, float fontSize)
    : MenuItem(std::move(handler)), label_(makeRef<Label>("", font, fontSize)) {
    addChild(label_);
    setText(text);
}

// The size is taken here and not on a press, so a text 100 wide is drawn 120 wide while selected
// but is still hit over 100.
void TextMenuItem::setText(std::string_view text) {
    label_->setText(text);
    setContentSize(label_->contentSize());
    label_->setPosition(contentSize().center());
}

void TextMenuItem::stateChanged() {
    label_->setScale(isSelected() ? kSelectedTextScale : 1);
    label_->setColor(isEnabled() ? kWhite : kGray);
}

Menu::Menu() {
    setCascadesColor(true);
    setCascadesOpacity(true);
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kDefaultTouchPriority);
    setTouchEnabled(true);
}

Menu::Menu(MenuItem* item) : Menu({item}) {}

Menu::Menu(std::initializer_list<MenuItem*> items) : Menu() {
    for (MenuItem* item : items) {
        addChild(item);
    }
}

bool Menu::touchBegan(Touch& touch) {
    if (tracking_ || !enabled_ || !isExposedAt(touch.location())) {
        return false;
    }
    MenuItem* const item = itemAt(touch.location());
    tracking_ = item != nullptr;
    select(item);
    return item != nullptr;
}

// `tracking_` stays set when the finger slides off the items, so sliding back presses again, while
// lifting outside activates nothing.
void Menu::touchMoved(Touch& touch) {
    select(itemAt(touch.location()));
}

void Menu::touchEnded(Touch&) {
    // Keeps the item alive after `selected_` is cleared and while its handler runs. Clearing first
    // lets the handler find the menu ready for a new touch.
    const Ref<MenuItem> item = selected_;
    touchesAbandoned();
    if (item) {
        item->activate();
    }
}

void Menu::touchCancelled(Touch&) {
    touchesAbandoned();
}

void Menu::touchesAbandoned() {
    tracking_ = false;
    select(nullptr);
}

MenuItem* Menu::itemAt(Point world) const {
    // Runs backwards, so the later child wins where items overlap.
    for (auto child = children().rbegin(); child != children().rend(); ++child) {
        auto* item = dynamic_cast<MenuItem*>(child->get());
        if (item && item->isVisible() && item->isEnabled() &&
            Rect({}, item->contentSize()).contains(item->toLocal(world))) {
            return item;
        }
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (item == selected_.get()) {
        return;
    }
    // `left` keeps the old item alive through `unselected`; `selected_` already holds the new one
    // by then.
    if (const Ref<MenuItem> left = std::exchange(selected_, item)) {
        left->unselected();
    }
    if (item) {
        item->selected();
    }
}

}  // namespace engine
