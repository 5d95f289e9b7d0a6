/*
 * Drives a loaded map scene through changes of locations and taps on invaders, and checks which
 * nodes, labels and popup texts result. The fixture writes plain pictures, feeds one small world
 * of static data to both of its holders, and loads the scene last. The tests then push Location
 * messages into the map or hand invaders to the model and tap their views. Steps within a test
 * build on the state left by the step before, so they can't be reordered.
 */
#include <gtest/gtest.h>

#include "engine/control/Button.h"
#include "engine/platform/Files.h"
#include "engine/render/Image.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/InvaderModel.h"
#include "screens/map/MapView.h"
#include "screens/map/invader/InvaderMapView.h"
#include "screens/map/location/MapCampInfo.h"
#include "screens/map/location/MapCampView.h"
#include "screens/map/location/MapCityView.h"
#include "screens/map/location/MapUserInfo.h"
#include "support/Messages.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"

namespace {

// The id is written out again in the text of kWorld, and the two must agree. If they differ,
// location() makes camps whose type the data lacks, and such camps get no label.
constexpr int64_t kCamp = 880001;

// Invaders of level 7 grow; of level 8 have left; of level 9 are a beaten camp.
constexpr char kWorld[] = R"(
    towerType { id: 880001 title2Id: 10632 mineLevel: 3 baseResourceName: "camp_ground" }
    towerType { id: 9 invader_type_id: 1 baseResourceName: "horde" emptyResourceName: "horde_camp" }
    invaders { id: 1
        level_steps { level: 7 atlasIndex: 1 stats { statName: INVADER_PHASE value: 0 }
                                             stats { statName: INVADER_HITPOINTS value: 200 } }
        level_steps { level: 8 atlasIndex: 1 stats { statName: INVADER_PHASE value: 2 } }
        level_steps { level: 9 atlasIndex: 1 stats { statName: INVADER_PHASE value: 3 } } })";

/// The text of a label of the popup.
std::string textOf(const engine::Node& node, const std::string& name) {
    // Searches depth first: a child is tested before its own subtree. A matching label with an
    // empty text returns an empty string, which the caller one level up takes for no match before
    // it goes on to the next sibling. An empty result therefore means either no such label or one
    // without text.
    for (const auto& child : node.children()) {
        if (const auto* label = dynamic_cast<const engine::Label*>(child.get()); label && child->name() == name) {
            return label->text();
        }
        if (std::string text = textOf(*child, name); !text.empty()) {
            return text;
        }
    }
    return "";
}

/// A map scene without a jar, whose layers stand ready.
class MapLocationChanges : public ViewTest {
protected:
    MapLocationChanges() {
        engine::Files::addSearchPath(data().path());
        for (const char* name : {"camp_ground.png", "horde_01.png", "horde_camp.png"}) {
            engine::Image image{80, 60, std::vector<uint8_t>(80 * 60 * 4, 200)};
            EXPECT_TRUE(image.savePng(data().path() + name));
        }
        const auto world = std::make_shared<go::VersionData>(message<go::VersionData>(kWorld));
        StaticData::current().add(*world, false);
        Client::sharedInstance()->getModelsFacade()->updateVersionData(world);
        map_ = show(loadLayout<MapView>("screenMap"));
    }

    // The id and the coordinates are fixed, so successive calls describe the same place and differ
    // in kind and owner alone. That lets a CHANGE or REMOVE hit the node that an earlier ADD made.
    // Without an owner name the user record stays unset.
    static cm::Location location(cm::TargetType type, const std::string& owner = "") {
        cm::Location place;
        place.set_id(77);
        place.set_targettype(type);
        place.set_citytypeid(type == cm::TT_CITY ? 1 : kCamp);
        place.set_xpx(400);
        place.set_ypx(-300);
        place.set_zonex(1);
        place.set_inzonex(4);
        place.set_zoney(2);
        place.set_inzoney(6);
        if (!owner.empty()) {
            place.mutable_sud_()->set_id(31);
            place.mutable_sud_()->set_nickname(owner);
        }
        return place;
    }

    MapLocationView* nodeAt(int x, int y) const {
        // The list is keyed by the pixel position, here (400, -300), and not by the location's id
        // 77. The pointer returned is borrowed from the list.
        const auto found = map_->getObjectList().find({x, y});
        return found == map_->getObjectList().end() ? nullptr : found->second.get();
    }

    template <class Label>
    std::vector<Label*> labels() const {
        std::vector<Label*> found;
        for (const auto& child : map_->getLabelLayer()->children()) {
            if (auto* label = dynamic_cast<Label*>(child.get())) {
                found.push_back(label);
            }
        }
        return found;
    }

    static void setInvaders(const std::vector<std::string>& texts) {
        RecordList<InvaderModel::Instance> list;
        for (const auto& text : texts) {
            *list.Add() = message<InvaderModel::Instance>(text);
        }
        Client::sharedInstance()->getModelsFacade()->getInvaderModel()->updateJarInvaders(list);
    }

    /// Taps the middle of the invader's picture.
    void tapInvader(int64_t id) {
        const InvaderMapView& view = *map_->getInvaderDelegate()->getInvaderMapViews().at(id);
        // The point is taken in the view's own space, where x 0 is the horizontal middle, and goes
        // through world space into that of the pan-zoom layer, which onClicked expects. An id
        // without a view makes at() throw, so the invaders have to be set first.
        const engine::Point world = view.toWorld({0, view.getBackSize().height / 2});
        map_->onClicked(map_->getPanZoomLayer(), map_->getPanZoomLayer()->toLocal(world), 1);
    }

    MapView* map_ = nullptr;
};

TEST_F(MapLocationChanges, AChangeReplacesTheNodeAndItsLabelAndARemovalLeavesNothing) {
    map_->onChangeLocation(location(cm::TT_CITY, "Brannoc"), cm::ADD);
    MapLocationView* city = nodeAt(400, -300);
    ASSERT_NE(dynamic_cast<MapCityView*>(city), nullptr);
    EXPECT_EQ(city->getLocationId(), 77);
    // Zone and place within the zone combine as tens and units: 1 * 10 + 4 = 14 and 2 * 10 + 6 =
    // 26.
    EXPECT_EQ((engine::Point{static_cast<float>(city->getX()), static_cast<float>(city->getY())}),
              (engine::Point{14, 26}));
    EXPECT_EQ(city->zOrder(), 10000);
    ASSERT_EQ(labels<MapUserInfo>().size(), 1u);
    EXPECT_EQ(labels<MapUserInfo>().front()->getUserData().nickname(), "Brannoc");
    EXPECT_EQ(labels<MapUserInfo>().front()->position(), city->position());

    map_->onChangeLocation(location(cm::TT_EXT), cm::CHANGE);
    MapLocationView* camp = nodeAt(400, -300);
    ASSERT_NE(dynamic_cast<MapCampView*>(camp), nullptr);
    EXPECT_EQ(city->parent(), nullptr);
    EXPECT_TRUE(labels<MapUserInfo>().empty());
    ASSERT_EQ(labels<MapCampInfo>().size(), 1u);
    EXPECT_EQ(map_->getObjectLayer()->childCount(), 1u);

    map_->onChangeLocation(location(cm::TT_EXT, "Corvina"), cm::CHANGE);
    EXPECT_EQ(labels<MapCampUserInfo>().size(), 1u);
    // Holds because MapCampUserInfo isn't a kind of MapCampInfo; as a subclass it would pass the
    // cast in labels() too.
    EXPECT_TRUE(labels<MapCampInfo>().empty());

    // The removal names no owner although the camp on the map has one, so the node is found
    // without comparing owners.
    map_->onChangeLocation(location(cm::TT_EXT), cm::REMOVE);
    EXPECT_EQ(nodeAt(400, -300), nullptr);
    EXPECT_EQ(map_->getObjectLayer()->childCount(), 0u);
    EXPECT_EQ(map_->getLabelLayer()->childCount(), 0u);

    // A camp type that the data lacks shows no label; a city without an owner neither.
    cm::Location unknown = location(cm::TT_EXT);
    unknown.set_citytypeid(5);
    map_->onChangeLocation(unknown, cm::ADD);
    map_->onChangeLocation(location(cm::TT_CITY), cm::ADD);
    EXPECT_EQ(map_->getLabelLayer()->childCount(), 0u);
}

TEST_F(MapLocationChanges, AnInvaderOpensItsPopupAndASecondTapClosesIt) {
    map_->getInvaderDelegate()->setDrawingLayer(map_->getLabelLayer());
    // Invader 5 takes level 7 and so phase 0, invader 6 takes level 8 and phase 2. They stand 400
    // apart, far more than the 80 of a picture's width.
    setInvaders({R"(id: 5 type_id: 1 level: 7 hitpoints: 150 tower_location_ { displayX: 300 displayY: 200 })",
                 R"(id: 6 type_id: 1 level: 8 tower_location_ { displayX: 700 displayY: 200 })"});
    BuildingPopupMenuView& popup = *map_->getBuildingMenu();

    tapInvader(5);
    EXPECT_EQ(map_->getSelectedObjectId(), 5);
    EXPECT_TRUE(map_->isInState(MapStateId::ObjectIn));
    engine::Button* attack = popup.getButtonByIndex(6);
    EXPECT_TRUE(attack->isVisible());
    EXPECT_EQ(attack->title(), "Attack");
    EXPECT_EQ(textOf(popup, "invasionPhaseValueLabel"), "Growing");
    EXPECT_TRUE(popup.getIsVisible());
    driver_.advance(1);
    shot("invader-popup");

    // While the popup is open, a tap on an invader only closes it.
    tapInvader(6);
    EXPECT_TRUE(map_->isInState(MapStateId::Look));
    // Closing doesn't touch the selected id: it stays 5, neither cleared nor moved to the tapped
    // 6. The state, not the id, tells whether the popup is open.
    EXPECT_EQ(map_->getSelectedObjectId(), 5);

    // An invader that has left has no button.
    tapInvader(6);
    EXPECT_EQ(map_->getSelectedObjectId(), 6);
    EXPECT_FALSE(popup.getButtonByIndex(6)->isVisible());
    EXPECT_EQ(textOf(popup, "invasionPhaseValueLabel"), "Invader Camp");
}

}  // namespace
