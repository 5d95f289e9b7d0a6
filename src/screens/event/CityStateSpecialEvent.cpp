/*
 * Opens the special event window and wires its three items to places in the city. The position of
 * an item selects its picture and label from a table and its destination from one character of a
 * localized text. `onIn` connects the press signals; `onLeave` works the destinations out again to
 * disconnect them, so that text must read the same at both moments. A press then runs a transition
 * that hands over to the city view.
 */
#include "screens/event/CityStateSpecialEvent.h"

#include <array>

#include "logic/content/ContentManager.h"
#include "logic/rules/LocString.h"
#include "screens/city/CityStates.h"
#include "screens/city/CityView.h"
#include "screens/event/SpecialEventWindow.h"
#include "screens/finder/CityStateThief.h"
#include "screens/finder/TargetFindView.h"

namespace {

constexpr TextId kHeaderText{43897255};
constexpr TextId kTransitionText{43897264};
// Used both for the note on the card and for the tab that the press opens, so the two speak of the
// same tab.
constexpr int kFinderTab = 4;
constexpr int kAltarTab = 7;
constexpr size_t kItems = 3;

// The picture is a text as well: its wording is the sprite's file name without the extension.
struct ItemTexts {
    TextId picture;
    TextId label;
};

constexpr std::array<ItemTexts, kItems> kItemTexts = {{
    {TextId{43897259}, TextId{43897258}},
    {TextId{43897261}, TextId{43897260}},
    {TextId{43897263}, TextId{43897262}},
}};

// The order matters, as the index here also picks the texts and the transition character.
std::array<SpecialEventItem*, kItems> itemsOf(const SpecialEventWindow& window) {
    return {window.getSpecialItemFirst(), window.getSpecialItemSecond(), window.getSpecialItemThird()};
}

}  // namespace

std::string CityStateSpecialEvent::getTransitionString() {
    return locString(kTransitionText);
}

// With the text "253" the first item leads to the shop, the second to the conq altar and the third
// to the decor shop. A text that is too short, or a character not listed, falls back to the thief,
// so each item always has a destination.
CityStateSpecialEvent::Destination CityStateSpecialEvent::getTransitionFunc(int position) {
    const std::string transitions = getTransitionString();
    if (position < 0 || static_cast<size_t>(position) >= transitions.size()) {
        return &CityStateSpecialEvent::transitionToThief;
    }
    switch (transitions[position]) {
    case '2':
        return &CityStateSpecialEvent::transitionToShop;
    case '3':
        return &CityStateSpecialEvent::transitionToShopDecor;
    case '4':
        return &CityStateSpecialEvent::transitionToCave;
    case '5':
        return &CityStateSpecialEvent::transitionToConqAltar;
    case '6':
        return &CityStateSpecialEvent::transitionToObelisk;
    default:
        return &CityStateSpecialEvent::transitionToThief;
    }
}

void CityStateSpecialEvent::onIn() {
    const std::string header = locString(kHeaderText);
    window_ = SpecialEventWindow::load();
    window_->setTextHeader(header);
    if (finishTime_ > 0) {
        window_->setFinishTime(finishTime_);
    }
    const auto items = itemsOf(*window_);
    for (size_t position = 0; position < kItems; ++position) {
        initItem(items[position], locString(kItemTexts[position].picture), kItemTexts[position].label,
                 getTransitionFunc(static_cast<int>(position)));
    }
    showCentred(window_);
}

void CityStateSpecialEvent::onLeave() {
    // The state may be left without a window. The items are reached through it, so they are
    // disconnected before the pointer is cleared and the base class does its own leaving.
    if (window_) {
        const auto items = itemsOf(*window_);
        for (size_t position = 0; position < kItems; ++position) {
            disconnectItemSignal(items[position], getTransitionFunc(static_cast<int>(position)));
        }
        window_ = nullptr;
    }
    CityWindowState::onLeave();
}

void CityStateSpecialEvent::initItem(SpecialEventItem* item, const std::string& picture, TextId label,
                                     Destination destination) {
    // A label id of 0 stands for no label and gives an empty text.
    item->setlabelText(label.value ? locString(label) : "");
    item->setSprite(ContentManager::current().sprite(picture + ".png"));
    item->pressSignal.connect(this, destination);
    // The finder's tab that waits for the town hall says so on the card, before it is pressed.
    if (destination == &CityStateSpecialEvent::transitionToThief) {
        if (const std::string note = TargetFindView::openingNote(kFinderTab); !note.empty()) {
            item->setButtonText(note);
        }
    }
}

void CityStateSpecialEvent::disconnectItemSignal(SpecialEventItem* item, Destination destination) {
    item->pressSignal.disconnect(this, destination);
}

void CityStateSpecialEvent::transitionToThief() {
    // The tab is set before the state changes, so it is already in place when the thief state is
    // entered.
    cityView_->getStateThief()->setStartTab(kFinderTab);
    cityView_->setState(CityStateId::Thief);
}

void CityStateSpecialEvent::transitionToShop() {
    cityView_->openShopSpecial();
}

void CityStateSpecialEvent::transitionToShopDecor() {
    cityView_->openShopDecor();
}

void CityStateSpecialEvent::transitionToCave() {
    cityView_->onCaveButtonPress();
}

void CityStateSpecialEvent::transitionToConqAltar() {
    cityView_->openConqAltar(kAltarTab);
}

void CityStateSpecialEvent::transitionToObelisk() {
    cityView_->openAltar(kAltarTab);
}
