#include "engine/input/ColorLayer.h"
#include "logic/model/Client.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "screens/startup/LoadingView.h"
#include "support/ViewTest.h"
#include "ui/widget/Metrics.h"

namespace {

using ToastPanelTest = ViewTest;

TEST_F(ToastPanelTest, StacksTheMessagesOfANewSceneAndShrinksAsTheyFade) {
    PopupMessageCenter& center = *Client::sharedInstance()->getPopupMessageCenter();
    center.start();
    center.addMessage({.text = "Old news", .picture = "star.png", .life = 1});
    LoadingView::setNextScene(engine::create<engine::ColorLayer>(engine::Rgba{114, 165, 68, 255}));
    LoadingView::showNext();
    center.addMessage({.text = "Fresh news", .life = 6});

    const engine::Node& older = *driver_.wait("Old news").parent();
    const engine::Node& newer = *driver_.wait("Fresh news").parent();
    const engine::Node& background = driver_.wait("PopupMessagePanelView/NineSlice");
    shot("toasts");
    const float rowHeight = newer.contentSize().height;
    EXPECT_EQ(newer.position().y, 0);
    EXPECT_EQ(older.position().y, rowHeight);
    EXPECT_FLOAT_EQ(background.contentSize().height, older.contentSize().height + rowHeight + scaled(5));

    driver_.advance(5.5f);
    EXPECT_FALSE(driver_.shows("Old news"));
    EXPECT_FLOAT_EQ(background.contentSize().height, std::max(rowHeight + scaled(5), scaled(22)));
    driver_.advance(5);
    EXPECT_FALSE(driver_.shows("Fresh news"));
    EXPECT_EQ(background.tintable()->opacity(), 0);
}

}  // namespace
