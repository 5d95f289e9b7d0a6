/*
 * Runs the ratings page: a choice in the drop-down menu sets currentType_, and sendRatingMessage
 * turns it into the filter's caption and the rating that the top list is asked for. The members
 * that bind connects are used by onLayoutLoaded without a check, so the layout has to supply them.
 * While the menu is open the page is registered with the window manager for the back key; closing
 * the menu, onExit and the destructor end that.
 */
#include "screens/fortress/MorwickClanRatings.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/rules/LocString.h"
#include "screens/city/HudClearance.h"
#include "screens/rating/RatingTopList.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr int kButtonPriority = kFirstTouchPriority + 79;
constexpr float kLabelInset = 1.8f;

struct FortressRating {
    TextId title;
    cm::Ratings rating;
};

// In the order of the types: entry 0 belongs to type 1 and entry 3 to type 4. A new type needs a
// row here as well as a higher kLastType.
constexpr FortressRating kRatings[] = {
    {TextId{40340854}, cm::R_MOR_1},
    {TextId{40340866}, cm::R_MOR_2},
    {TextId{40340860}, cm::R_MOR_3},
    {TextId{40535852}, cm::R_MOR_4},
};

}  // namespace

MorwickClanRatings* MorwickClanRatings::Load() {
    return loadLayout<MorwickClanRatings>("MorwickClanRatings");
}

MorwickClanRatings::~MorwickClanRatings() {
    // Repeats what onExit does, for a page that is destroyed without it; the manager must not keep
    // a pointer to a dead page.
    WindowManagerOld::current().unregisterWindow(this);
}

void MorwickClanRatings::onExit() {
    WindowManagerOld::current().unregisterWindow(this);
    Layer::onExit();
}

cm::Ratings MorwickClanRatings::ratingOf(int type) {
    // Type 3 reads index 2, R_MOR_3. A type outside the range never indexes the table and gets
    // R_MOR_1.
    return type >= kFirstType && type <= kLastType ? kRatings[type - kFirstType].rating : cm::R_MOR_1;
}

void MorwickClanRatings::bind(engine::Binder& layout) {
    layout.member("topList", topList_);
    layout.member("typeFilterButton", typeFilterButton_);
    layout.member("typeFilterLabel", typeFilterLabel_);
    layout.member("typeMenu", typeMenu_);
    for (int type = kFirstType; type <= kLastType; ++type) {
        // The index operator creates the entry that is bound. A std::map leaves its entries in
        // place while others are added, so those bound earlier stay valid.
        layout.member("typeMenuLabel" + std::to_string(type), menuLabels_[type]);
        layout.member("typeMenuButton" + std::to_string(type), menuButtons_[type]);
    }
    layout.selector("onTypeFilterButtonPress", &MorwickClanRatings::onTypeFilterButtonPress);
    layout.selector("onTypeMenuButtonPress", &MorwickClanRatings::onTypeMenuButtonPress);
}

void MorwickClanRatings::onLayoutLoaded() {
    typeFilterButton_->setTouchPriority(kButtonPriority);
    for (int type = kFirstType; type <= kLastType; ++type) {
        engine::Label* label = menuLabels_[type];
        engine::Button* button = menuButtons_[type];
        label->setText(locString(kRatings[type - kFirstType].title));
        button->setTouchPriority(kButtonPriority);
        // Taking the label from its parent may drop the last reference to it, so this one keeps it
        // alive until the button owns it.
        const engine::Ref<engine::Label> held(label);
        label->removeFromParent();
        label->setAnchor({0, 0.4f});
        label->setPosition({scaled(kLabelInset), button->contentSize().height / 2});
        button->addChild(label);
    }
    typeMenu_->setVisible(false);
    // The clan house's window grows on a tall screen: the filter, its menu and the column heads rise with its top,
    // and the rows' well takes the height.
    hudClearance::growsAtItsOwnLine(*this, *topList_->getTableLayer());
    hudClearance::keepsToTheTop(*typeMenu_);
}

void MorwickClanRatings::switchTypeFilter(int type) {
    // Choosing the current type again sends nothing; loadDetails calls sendRatingMessage directly
    // and so always asks anew.
    if (type == currentType_) {
        return;
    }
    currentType_ = type;
    sendRatingMessage();
}

void MorwickClanRatings::sendRatingMessage() {
    // A tag outside the menu keeps the last name that the filter showed.
    if (const auto label = menuLabels_.find(currentType_); label != menuLabels_.end() && label->second) {
        typeFilterLabel_->setText(label->second->text());
    }
    topList_->setFilter(ratingOf(currentType_), cm::RT_ALLTIME);
}

void MorwickClanRatings::onTypeFilterButtonPress() {
    showTypeMenu(!typeMenu_->isVisible());
}

void MorwickClanRatings::showTypeMenu(bool shown) {
    typeMenu_->setVisible(shown);
    if (shown) {
        WindowManagerOld::current().registerWindow(this);
    } else {
        WindowManagerOld::current().unregisterWindow(this);
    }
}

void MorwickClanRatings::keyBackClicked() {
    if (isVisible()) {
        showTypeMenu(false);
        return;
    }
    // Another tab of the window is shown: the key is the window's.
    for (engine::Node* above = parent(); above; above = above->parent()) {
        if (auto* window = dynamic_cast<BackButtonInterface*>(above)) {
            window->keyBackClicked();
            return;
        }
    }
}

void MorwickClanRatings::onTypeMenuButtonPress(engine::Object* sender) {
    if (const auto* button = dynamic_cast<engine::Button*>(sender)) {
        // The button's tag is the type itself, so the layout's tags must run from 1 to 4 like the
        // table above.
        switchTypeFilter(button->tag());
    }
    showTypeMenu(false);
}
