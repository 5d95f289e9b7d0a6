/*
 * Checks that invader views on the map follow the invader model. The fixture supplies pictures and
 * rules; setInvaders() then hands the model a new list, and a delegate that has a drawing layer
 * updates its views in answer, with no further call from the test. After a layer is set,
 * updateInvaderViews() draws what the model already holds. Views are kept by invader id and are
 * children of the drawing layer, so the two counts must agree.
 */
#include <gtest/gtest.h>

#include "engine/platform/Files.h"
#include "engine/render/Image.h"
#include "logic/model/Client.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/InvaderModel.h"
#include "screens/map/invader/InvaderMapView.h"
#include "screens/map/location/MapCampInfo.h"
#include "support/Messages.h"
#include "support/ViewTest.h"

namespace {

// Level 7 grows; level 8 is a beaten camp.
constexpr char kInvaders[] = R"(
    towerType { id: 9 invader_type_id: 1 baseResourceName: "horde" emptyResourceName: "horde_camp" }
    invaders { id: 1
        level_steps { level: 7 atlasIndex: 1 stats { statName: INVADER_PHASE value: 0 } }
        level_steps { level: 8 atlasIndex: 1 stats { statName: INVADER_PHASE value: 3 } } })";

class InvaderViews : public ViewTest {
protected:
    InvaderViews() {
        // The pictures written below are found by name, so their folder has to be on the search
        // path.
        engine::Files::addSearchPath(data().path());
        for (const char* name : {"horde_01.png", "horde_camp.png"}) {
            engine::Image image{60, 40, std::vector<uint8_t>(60 * 40 * 4, 180)};
            EXPECT_TRUE(image.savePng(data().path() + name));
        }
        // The same rules go to StaticData and to the facade, and both are filled before a view is
        // made.
        const auto invaders = std::make_shared<go::VersionData>(message<go::VersionData>(kInvaders));
        StaticData::current().add(*invaders, false);
        Client::sharedInstance()->getModelsFacade()->updateVersionData(invaders);
        layer_ = show(engine::create<engine::Node>());
    }

    static InvaderModel& model() { return *Client::sharedInstance()->getModelsFacade()->getInvaderModel(); }

    // Each text is one invader in protobuf text format. The call hands over the whole list and
    // triggers a redraw where a delegate has a layer.
    static void setInvaders(const std::vector<std::string>& texts) {
        RecordList<InvaderModel::Instance> list;
        for (const auto& text : texts) {
            *list.Add() = message<InvaderModel::Instance>(text);
        }
        model().updateJarInvaders(list);
    }

    engine::Node* layer_ = nullptr;
};

TEST_F(InvaderViews, AppearOnceTheLayerIsSetAndAreRebuiltOnEverySignal) {
    engine::Ref<InvaderMapViewDelegate> delegate = engine::makeRef<InvaderMapViewDelegate>();
    // The delegate has no layer yet, so the model changes but no view is made.
    setInvaders({R"(id: 5 type_id: 1 level: 7 tower_location_ { displayX: 100 displayY: 40 })"});
    EXPECT_TRUE(delegate->getInvaderMapViews().empty());

    delegate->setDrawingLayer(layer_);
    delegate->setScaleFactor(2);
    delegate->setSizePixelHeight(700);
    delegate->updateInvaderViews();
    ASSERT_EQ(delegate->getInvaderMapViews().size(), 1u);
    const InvaderMapView& growing = *delegate->getInvaderMapViews().at(5);
    // Scaled by 2, with y measured down from a height of 700 pixels: 100 * 2 = 200 and 700 - 40 *
    // 2 = 620.
    EXPECT_EQ(growing.position(), (engine::Point{200, 620}));
    EXPECT_EQ(growing.getHeader(), "Invader Horde");
    EXPECT_NE(growing.getBackNode(), nullptr);
    driver_.wait("Invader Horde 7 lvl");

    // Invader 5 stays at level 7; 6 is at phase 3 and so a camp; 4 is a camp with an owner, which
    // changes its header and description.
    setInvaders(
        {R"(id: 5 type_id: 1 level: 7)", R"(id: 6 type_id: 1 level: 8 tower_location_ { displayX: 300 displayY: 200 })",
         R"(id: 4 type_id: 1 level: 8 camp_owner_ { id: 12 nickName: "Corvina" } tower_location_ { displayX: 200 displayY: 300 })"});
    ASSERT_EQ(delegate->getInvaderMapViews().size(), 3u);
    // Exactly three children: the view from the first list is not left behind beside its
    // successor.
    EXPECT_EQ(layer_->childCount(), 3u);
    EXPECT_EQ(delegate->getInvaderMapViews().at(6)->getHeader(), "Invader Camp");
    driver_.wait("Invader Camp");
    const InvaderMapView& claimed = *delegate->getInvaderMapViews().at(4);
    EXPECT_EQ(claimed.getHeader(), "Captured Invader Camp");
    EXPECT_EQ(claimed.getDescription(), "A lord holds this camp and the treasure it guards, until the claim runs out.");
    driver_.wait("Corvina");
    EXPECT_EQ(driver_.wait("nodeSpot").childCount(), 2u);
}

TEST_F(InvaderViews, ForgettingTheLayerDropsTheViewsUntilTheJarIsDrawn) {
    engine::Ref<InvaderMapViewDelegate> delegate = engine::makeRef<InvaderMapViewDelegate>();
    delegate->setDrawingLayer(layer_);
    // The layer is set before the list changes, so this signal alone draws the view.
    setInvaders({R"(id: 5 type_id: 1 level: 7)"});
    ASSERT_EQ(layer_->childCount(), 1u);

    // A jar starts loading: its layers are gone, and a compass move's signal must not draw into them.
    delegate->setDrawingLayer(nullptr);
    EXPECT_TRUE(delegate->getInvaderMapViews().empty());
    EXPECT_EQ(layer_->childCount(), 0u);
    setInvaders({R"(id: 5 type_id: 1 level: 7)", R"(id: 6 type_id: 1 level: 7)"});
    EXPECT_EQ(layer_->childCount(), 0u);

    // The jar is drawn: the views of what the model holds by then appear at once.
    delegate->setDrawingLayer(layer_);
    delegate->updateInvaderViews();
    EXPECT_EQ(delegate->getInvaderMapViews().size(), 2u);

    // An invader that the model does not know has no picture, and is never hit.
    InvaderMapView* unknown = show(InvaderMapView::createInvaderMapView(99));
    EXPECT_EQ(unknown->getBackNode(), nullptr);
    // toWorld({}) is the node's own origin, and even that is a miss.
    EXPECT_FALSE(unknown->isTouchInside(unknown->toWorld({})));
}

}  // namespace
