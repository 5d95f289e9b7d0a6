/*
 * Tests how a portrait presents a GeneralItemData: its picture, state badge, caption and selection
 * frame. A test fills an item, hands it over with setGeneralData() and reads the portrait back.
 * Later changes to an item reach the portrait through the item's changed signal, and a portrait
 * given another item must let go of the signal and the countdown of the one before.
 */
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "screens/general/GeneralPortrait.h"
#include "support/ViewTest.h"

namespace {

class GeneralPortraitItem : public ViewTest {
protected:
    GeneralPortraitItem() {
        // Without a login the server's clock is started here, or no countdown would ever run.
        Client::sharedInstance()->getProcessCenter()->setServerTime(kStartTimeMs);
        Client::sharedInstance()->getProcessCenter()->start();
    }

    // Builds an item whose portrait and state pictures can both be found, so a test changes just
    // the field it is about. An end time of 0 means that no countdown is shown.
    static std::shared_ptr<GeneralItemData> item(int64_t id, int64_t stateEndTime = 0) {
        auto item = std::make_shared<GeneralItemData>();
        item->generalId = id;
        item->portraitFrameName = "general_aldric.png";
        item->stateIconName = "transparent_button.png";
        item->stateEndTime = stateEndTime;
        return item;
    }
    // Texture and rectangle must both match, since frames cut from one sheet share the texture.
    static bool showsFrame(engine::Sprite& sprite, const std::string& name) {
        engine::SpriteFrame* frame = GeneralPortrait::getFrame(name);
        return frame && sprite.texture() == frame->texture() && sprite.textureRect() == frame->rect();
    }
};

TEST_F(GeneralPortraitItem, ShowsThePriceOfAGeneralForHire) {
    GeneralPortrait* portrait = show(GeneralPortrait::load());
    const auto forHire = item(2);
    forHire->price = std::make_shared<GeneralPrice>(GeneralPrice{false, "150", "mini_gem.png"});
    portrait->setGeneralData(forHire);
    EXPECT_EQ(portrait->getGeneralId(), 2);
    EXPECT_TRUE(showsFrame(*portrait->getSprite(), "general_aldric"));
    EXPECT_TRUE(portrait->getStateLayer()->isVisible());
    EXPECT_EQ(portrait->getTimeLabel()->text(), "150");

    // This item has no price and no end time, so the caption of the general before it must be
    // cleared and not left at 150.
    const auto missing = item(3);
    missing->portraitFrameName = "no_such_general.png";
    portrait->setGeneralData(missing);
    EXPECT_TRUE(showsFrame(*portrait->getSprite(), GeneralPortrait::kDefaultFrameName));
    EXPECT_EQ(portrait->getTimeLabel()->text(), "");
}

TEST_F(GeneralPortraitItem, TheBadgeShowsWheneverTheStatesPictureIsFound) {
    GeneralPortrait* portrait = show(GeneralPortrait::load());
    const auto idle = item(1);
    idle->isHired = true;
    portrait->setGeneralData(idle);
    EXPECT_TRUE(portrait->getStateLayer()->isVisible());

    // The badge depends on the picture alone: this item differs from the first one just in an icon
    // name that cannot be found, and that hides the layer again.
    const auto unknown = item(1);
    unknown->isHired = true;
    unknown->stateIconName = "no_such_state.png";
    portrait->setGeneralData(unknown);
    EXPECT_FALSE(portrait->getStateLayer()->isVisible());

    // The end lies 90,000 ms ahead, so the caption reads 1m 30s beside the badge.
    const auto marching = item(1, kStartTimeMs + 90'000);
    marching->isHired = true;
    marching->stateIconName = "ico_general_attack.png";
    portrait->setGeneralData(marching);
    EXPECT_TRUE(portrait->getStateLayer()->isVisible());
    EXPECT_EQ(portrait->getTimeLabel()->text(), "1m 30s");
}

TEST_F(GeneralPortraitItem, TheSelectionFollowsTheItemShown) {
    GeneralPortrait* portrait = show(GeneralPortrait::load());
    const auto first = item(1);
    const auto second = item(2);
    portrait->setGeneralData(first);
    first->isSelected = true;
    // isSelected is a plain field, so the portrait learns of a new value when changed is emitted.
    first->changed.emit();
    EXPECT_TRUE(portrait->isSelectedFrameVisible());

    // A table reuses the portrait for another general; the first one's changes no longer reach it.
    portrait->setGeneralData(second);
    EXPECT_FALSE(portrait->isSelectedFrameVisible());
    // The first item is still marked as selected, so a connection left over from it would bring
    // the frame back here.
    first->changed.emit();
    EXPECT_FALSE(portrait->isSelectedFrameVisible());
    second->isSelected = true;
    second->changed.emit();
    EXPECT_TRUE(portrait->isSelectedFrameVisible());
}

TEST_F(GeneralPortraitItem, AReusedPortraitDropsTheCountdownOfItsLastGeneral) {
    GeneralPortrait* portrait = show(GeneralPortrait::load());
    portrait->setGeneralData(item(1, kStartTimeMs + 90'000));
    EXPECT_EQ(portrait->getTimeLabel()->text(), "1m 30s");
    const auto forHire = item(2);
    forHire->price = std::make_shared<GeneralPrice>(GeneralPrice{true, "$4.99", ""});
    portrait->setGeneralData(forHire);
    // With the clock 10 s further on, a countdown still running would write 1m 20s over the price
    // at the next update.
    Client::sharedInstance()->getProcessCenter()->setServerTime(kStartTimeMs + 10'000);
    advance(1);
    EXPECT_EQ(portrait->getTimeLabel()->text(), "$4.99");
}

}  // namespace
