/*
 * Puts single window elements on the screen and checks what they show and what they pass back.
 * Most cases create a manager or data object, hand it to a view that place has loaded, and then
 * work from either side: they tap, drag or type through driver_ and read the manager, or change
 * the manager and read the screen. The image case adds a local HTTP server, and the loot case
 * converts data without a view.
 */
#include <limits>

#include <gmock/gmock.h>

#include "engine/platform/Files.h"
#include "logic/content/DeliveryWorker.h"
#include "logic/model/BillConverter.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "sandbox/Sandbox.h"
#include "support/ViewTest.h"
#include "ui/window/Shader.h"
#include "ui/window/bill/RewardPanel.h"
#include "ui/window/image/AvatarPanel.h"
#include "ui/window/indicator/BufSmallView.h"
#include "ui/window/indicator/LabelIndicator.h"
#include "ui/window/indicator/ProgressBarNew.h"
#include "ui/window/indicator/TimePanel.h"
#include "ui/window/input/DropDownMenu.h"
#include "ui/window/input/DropDownPanel.h"
#include "ui/window/input/EditBox.h"
#include "ui/window/input/SliderBar.h"

using namespace std::chrono_literals;

namespace {

class WindowElements : public ViewTest {
protected:
    WindowElements() { show(engine::create<engine::ColorLayer>(engine::Rgba{236, 216, 172, 255})); }

    // The holder carries the position, so the view keeps the coordinates of its own layout. It is
    // also the view's parent, and the reward panel's width is read from it.
    template <class View>
    View* place(const std::string& layout, engine::Point at) {
        auto* holder = show(engine::create<engine::Node>());
        auto* view = loadLayout<View>(layout);
        holder->setPosition(at);
        holder->addChild(view);
        return view;
    }
};

struct MenuController : DropDownMenuControllerAbstract {
    using DropDownMenuControllerAbstract::DropDownMenuControllerAbstract;
    // Runs when the menu takes another item; a tap on the current one must leave the count alone.
    void processingChangeSelectedItem() override { ++changes; }

    int changes = 0;
};

}  // namespace

TEST_F(WindowElements, DropDownsCloseOnANewChoiceOnly) {
    const auto panel = std::make_shared<DropDownPanelManager>();
    panel->refreshData({"Bronze", "Silver", "Gold"}, 0);
    place<DropDownPanel>("DropDownPanel", {400, 500})->setManager(panel);

    const auto data = std::make_shared<DropDownMenuData>();
    data->valueVector = {"World", "Clan", "Trade"};
    data->selectedItem = "World";
    const auto controller = std::make_shared<MenuController>(data);
    auto* menu = place<DropDownMenu>("DropDownMenu", {800, 500});
    menu->setViewController(controller);
    menu->setViewData(data);

    // Both lists are opened before either is used, so the menu's list has to stay open while the
    // panel's choices are tapped.
    driver_.tap("selectButton");
    driver_.tap("selectedItemButton");
    shot("drop-downs");
    // Bronze is already chosen as index 0, so this tap is no new choice and the table stays open.
    // The path asks for the Bronze inside the table.
    driver_.tap(driver_.wait("tableLayer/Bronze").toWorld({5, 5}));
    EXPECT_TRUE(panel->isTableShowed());
    driver_.tap(driver_.wait("Gold").toWorld({5, 5}));
    EXPECT_EQ(panel->getSelectedItemText(), "Gold");
    EXPECT_FALSE(driver_.shows("Silver"));

    driver_.tap(driver_.wait("itemListLayer/World").toWorld({5, 5}));
    EXPECT_EQ(controller->changes, 0);
    driver_.tap(driver_.wait("Clan").toWorld({5, 5}));
    EXPECT_EQ(controller->changes, 1);
    EXPECT_TRUE(driver_.shows("Clan"));
    EXPECT_FALSE(driver_.shows("Trade"));
}

TEST_F(WindowElements, TheSliderAndTheFieldFeedTheirManagers) {
    const auto amount = std::make_shared<SliderBarManager>();
    place<SliderBar>("SliderBar", {640, 400})->setManager(amount);
    amount->setMaxValue(10);
    // Setting the maximum has also moved the value there, without a call to updateValue.
    EXPECT_EQ(amount->getValue(), 10);
    driver_.tap("decrementButton");
    EXPECT_EQ(amount->getValue(), 9);
    // The slider is placed at x 640, so a drag that ends there leaves it at its middle, half of
    // 10.
    driver_.drag({760, 400}, {640, 400});
    EXPECT_NEAR(amount->getValue(), 5, 0.01);
    // A whole step from 9.5 would reach 10.5; the value stops at the maximum instead, and the
    // button that could raise it is disabled.
    amount->updateValue(9.5);
    driver_.tap("incrementButton");
    EXPECT_EQ(amount->getValue(), 10);
    EXPECT_FALSE(driver_.wait<IconButton>("incrementButton").isEnabled());

    const auto typed = std::make_shared<EditBoxManager>(Game::getModel());
    place<EditBox>("EditBox", {640, 300})->setManager(typed);
    driver_.tap(engine::Point{640, 300});
    // The x is dropped without using up a place, and the field is full after four characters, so
    // the 5 is lost.
    driver_.type("12x345");
    EXPECT_EQ(typed->getText(), "1234");
    amount->updateValue(4);
    shot("input");
}

TEST_F(WindowElements, IndicatorsShowTheirManagers) {
    const auto countdown = std::make_shared<TimePanelManager>(Game::getModel());
    // Times are in milliseconds: 90 minutes, counted from a server clock at zero.
    countdown->setTargetServerTime(90 * 60'000);
    place<TimePanel>("TimePanel", {400, 600})->setManager(countdown);
    const std::string first = driver_.wait<engine::Label>("TimePanel/label").text();
    EXPECT_EQ(first, "1h 30m");

    const auto badge = std::make_shared<LabelIndicatorManager>(Game::getModel());
    place<LabelIndicator>("LabelIndicator", {520, 600})->setManager(badge);
    badge->setText("12");
    EXPECT_FALSE(driver_.shows("12"));
    badge->setVisible(true);
    EXPECT_TRUE(driver_.shows("12"));

    const auto progress = std::make_shared<ProgressBarData>();
    // The widths below are not in proportion to 3 and 250 percent: the small value is raised to a
    // least width of 10, and the large one is held at 200.
    progress->setProgressPercent(3);
    progress->setProgressPercent(ProgressBarData::ProgressType::SECONDARY, 250);
    place<ProgressBarNew>("ProgressBarNew", {700, 600})->setViewData(progress);
    EXPECT_EQ(driver_.wait("fill").contentSize().width, 10);
    EXPECT_EQ(driver_.wait("fillSecondary").contentSize().width, 200);

    // A reward panel is as wide as its cells, up to the size of its layout.
    for (const auto& [cells, width] : {std::pair{0, 304}, {2, 152}, {6, 304}}) {
        const auto bill = std::make_shared<Bill>();
        for (int i = 0; i < cells; ++i) {
            bill->add(BillItemType::RESOURCE, cm::DIAMOND + i % 4, 250 * (i + 1));
        }
        const auto reward = std::make_shared<RewardPanelManager>();
        reward->setData(bill);
        auto* panel = place<RewardPanel>("RewardPanel", {100 + 200.f * std::min(cells, 3), 450 - 50.f * cells});
        panel->setManager(reward);
        // Two cells take 152, which is 76 each, so 304 is room for four. An empty panel keeps that
        // full width for its message.
        EXPECT_EQ(panel->parent()->contentSize().width, width);
    }
    EXPECT_TRUE(driver_.shows("No reward"));
    // The third of the six items has 250 * 3, and its kind is not repeated by i % 4.
    EXPECT_TRUE(driver_.shows("750"));

    place<BufSmallView>("BufSmallView", {850, 570});
    place<LoadingSpinner>("LoadingSpinner", {980, 600});
    place<AvatarPanel>("AvatarPanel", {1080, 600});
    const Shader& shaders = *Shader::getShaderInstance();
    float y = 450;
    for (auto* program : {shaders.getGrayscaleShader(), shaders.getSepiaShader(), shaders.getTiltShader(512)}) {
        ASSERT_TRUE(program);
        auto* buff = place<BufSmallView>("BufSmallView", {1100, y -= 80});
        GraphicsManager().setShaderRecursive(buff, program);
        // The shader was set on the view itself, so finding it on a child shows that it was passed
        // down.
        EXPECT_EQ(buff->children().front()->shader(), program);
    }
    shot("indicators");

    // This is ten minutes past the target, and the countdown stops at 0 instead of going negative.
    Game::getModel()->getTimeModel()->updateServerTime(100 * 60'000);
    EXPECT_EQ(driver_.wait<engine::Label>("TimePanel/label").text(), "0");
    // A server time that no clock shows still leaves a countdown to show, as long as it can be.
    Game::getModel()->getTimeModel()->updateServerTime(std::numeric_limits<int64_t>::min());
    // The time left exceeds int64_t and is held at its maximum, 106751991167 days and 7 hours in
    // milliseconds. A day count that long is shown as a plus sign.
    EXPECT_EQ(driver_.wait<engine::Label>("TimePanel/label").text(), "+d 7h");
}

TEST_F(WindowElements, ALoadableImageIsDownloadedOnceAndFitted) {
    const std::string file = data().path() + "source.png";
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    ASSERT_TRUE((engine::Image{144, 72, std::vector<uint8_t>(144 * 72 * 4, 200)}.savePng(file)));
    sandbox::Sandbox server;
    server.onHttp("/face.png", sandbox::HttpReply{.body = *engine::Files::read(file)});
    server.onHttp("/gone/face.png", sandbox::HttpReply{.status = 404});
    // Clearing the scene first means that a sprite found by name belongs to the new image, not to
    // the one before.
    const auto load = [&](const std::string& path) {
        scene_->removeAllChildren();
        place<LoadableImage>("LoadableImage", {640, 370})
            ->setManager(std::make_shared<LoadableImageManager>(server.baseUrl() + path, Game::getExternalService()));
    };
    // The loading sprite goes away after a failure as well as a success, so this wait serves both.
    const auto settle = [&] { return runUntil([&] { return !driver_.shows("loadingSprite"); }); };

    load("/face.png");
    EXPECT_TRUE(driver_.shows("loadingSprite"));
    ASSERT_TRUE(settle());
    // The picture is 144 by 72, so half scale shows it 72 by 36 with its proportions kept.
    EXPECT_EQ(driver_.wait("targetSprite").scale(), 0.5f);

    // There is no wait this time: the picture has to be there at once, from the first download.
    load("/face.png");
    EXPECT_FALSE(DeliveryWorker::hasRequestsInFlight());
    EXPECT_EQ(server.httpRequests().size(), 1u);
    EXPECT_TRUE(driver_.shows("targetSprite"));

    // The file name is the same as before but the folder differs, so the stored picture must not
    // be used for this address.
    load("/gone/face.png");
    ASSERT_TRUE(settle());
    EXPECT_FALSE(driver_.shows("targetSprite"));
}

TEST_F(WindowElements, LootBecomesABillWithoutTheBuffsThatWereWon) {
    std::vector<cm::RobData> loot(3);
    loot[0].set_type(cm::OT_BUF);
    loot[0].set_stealvalue(3);
    // This buff differs from the first in having no stealvalue; one of the two becomes an item and
    // the other does not.
    loot[1].set_type(cm::OT_BUF);
    loot[2].set_type(cm::OT_RESOURCE);
    loot[2].set_spec(cm::WOOD);
    loot[2].set_stealvalue(40);

    const auto bill = BillConverter().convertBill(loot);
    EXPECT_EQ(bill->items.size(), 2u);
    EXPECT_EQ(bill->getCountOfBillItem(BillItemType::UNDEFINED, 0), -1);
    EXPECT_EQ(bill->getCountOfBillItem(BillItemType::RESOURCE, cm::WOOD), 40);
    // The bill has two items but the reward shows one cell, so an item can be counted in a bill
    // and still not be displayed.
    EXPECT_EQ(BillToGraphicsDataConverter().convertToReward(bill)->cells.size(), 1u);
}
