#include <vector>

#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "screens/clan/ClanEditMenu.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"

namespace {

/// The small clan menu as a caller uses it: it hands the buttons their actions, shows those it needs and lays them out.
class ClanEditMenuTest : public ViewTest {
protected:
    ClanEditMenu& menu = *show(loadLayout<ClanEditMenu>("ClanEditMenu"));
    std::vector<int> pressed;

    /// Gives a button an action that closes the menu, as a caller's action does.
    void offer(int index) {
        engine::Button& button = *menu.getButtonByIndex(index);
        button.addHandler(engine::EventHandler([this, index] {
            pressed.push_back(index);
            menu.setVisible(false);
        }));
        button.setVisible(true);
    }
};

TEST_F(ClanEditMenuTest, EachButtonRunsTheActionItWasGivenAndAResetTakesThemAway) {
    ASSERT_NE(menu.getButtonByIndex(1), nullptr);
    ASSERT_NE(menu.getButtonByIndex(2), nullptr);
    EXPECT_EQ(menu.getButtonByIndex(3), nullptr);
    menu.setPosition({200, 200});
    menu.resetClickHandlers();
    for (int index : {1, 2}) {
        offer(index);
    }
    menu.updateView();
    // Stacked from the bottom by index, inside a background that fits them.
    const engine::Button& first = *menu.getButtonByIndex(1);
    const engine::Button& second = *menu.getButtonByIndex(2);
    EXPECT_LT(first.position().y, second.position().y);
    EXPECT_GE(menu.contentSize().height, second.position().y + second.contentSize().height / 2);
    shot("clan-edit-menu");

    for (int index : {2, 1}) {
        menu.setVisible(true);
        driver_.tap(*menu.getButtonByIndex(index));
        EXPECT_FALSE(menu.isVisible()) << index;
    }
    EXPECT_THAT(pressed, testing::ElementsAre(2, 1));

    const float both = menu.contentSize().height;
    menu.setVisible(true);
    menu.resetClickHandlers();
    EXPECT_FALSE(first.isVisible());
    EXPECT_FALSE(second.isVisible());
    menu.getButtonByIndex(1)->setVisible(true);
    menu.updateView();
    EXPECT_LT(menu.contentSize().height, both) << "the background shrinks to the one button shown";
    driver_.tap(*menu.getButtonByIndex(1));
    EXPECT_THAT(pressed, testing::ElementsAre(2, 1)) << "a reset button keeps no action";
}

}  // namespace
