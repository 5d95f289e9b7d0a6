/*
 * Checks what the map shows for a location: the city or camp picture and the labels that go with
 * it. The fixture writes small pictures to disk, adds camp types, units, a drop, a recipe, draw
 * data and a clan sign to the static rules, and empties the clan list. Most tests then build a
 * record, create a view or label from it and ask which pictures or texts it shows. City rules are
 * set per test through setCityType(). Label tests add clans to the client's list before or after
 * the label needs them.
 */
#include <gtest/gtest.h>

#include "engine/control/Button.h"
#include "engine/platform/Files.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/lookup/GuildList.h"
#include "logic/rules/StaticData.h"
#include "screens/clan/TabardIconBig.h"
#include "screens/map/location/MapCampInfo.h"
#include "screens/map/location/MapCampView.h"
#include "screens/map/location/MapCityView.h"
#include "screens/map/location/MapUserInfo.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"

using engine::Point;

namespace {

// setCityType() rewrites this one record, and MapCityView::pictureName() follows it though it is
// given only a level.
constexpr int64_t kCityType = 1702;
constexpr int64_t kCampType = 880001;
constexpr int64_t kOwnPictureType = 880002;
constexpr int64_t kCaveType = 880003;
// Shared by the composed camp and the cave, so both draw their parts from the same levels.
constexpr int64_t kDrawData = 880101;
constexpr int64_t kDrop = 880201;
constexpr int64_t kRecipe = 880301;
constexpr int64_t kGnome = 880401;
constexpr int64_t kHuman = 880402;
constexpr int64_t kClan = 880501;
constexpr int64_t kSign = 880601;

// Written to disk by the fixture and searched by nameOf(); a picture that a test expects by name
// has to be listed here, or it reads as "?".
constexpr const char* kPictures[] = {"camp_ground.png",
                                     "map_camp_background_walls.png",
                                     "map_camp_background_roofs.png",
                                     "map_camp_resources_gold_sign.png",
                                     "map_camp_resources2_gold_5_6.png",
                                     "map_camp_flag_gnome_big.png",
                                     "map_camp_flag_human_small.png",
                                     "map_camp_flag_norace_small.png",
                                     "castle_07.png",
                                     "castle_01.png",
                                     "castle.png",
                                     "sign_star.png"};

/// Which of the test's pictures the sprite shows.
std::string nameOf(const engine::Sprite* sprite) {
    for (const char* name : kPictures) {
        const engine::SpriteFrame* frame = ContentManager::current().spriteFrameInternal(name);
        // Frames may share one texture, so the texture alone does not tell them apart; the origin
        // of the rectangle does.
        if (sprite && frame && sprite->texture() == frame->texture() &&
            sprite->textureRect().origin == frame->rect().origin) {
            return name;
        }
    }
    return "?";
}

/// The names of the pictures that a node shows, in drawing order.
std::vector<std::string> picturesOf(const engine::Node& node) {
    std::vector<std::string> names;
    for (const auto& child : node.children()) {
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(child.get())) {
            names.push_back(nameOf(sprite));
        }
    }
    return names;
}

go::Layer layer(const std::string& name, int z = 0) {
    go::Layer part;
    part.set_name(name);
    // Each part gets the same place, x 40 and y -20, and the check of the back node's position
    // relies on it.
    part.set_x1(40);
    part.set_y1(-20);
    part.set_z(z);
    return part;
}

/// Pictures of their own for the parts of composed camps, which only the map atlas has.
class MapLocations : public ViewTest {
protected:
    MapLocations() {
        engine::Files::addSearchPath(data().path());
        for (const char* name : kPictures) {
            picture(name, 40, 30);
        }
        go::VersionData data;
        addCampTypes(data);
        StaticData::current().add(data, false);
        // The known clans outlive a test, and a known clan's record stays: this test's clan is to be learnt anew.
        *Client::sharedInstance()->getGuildList() = GuildList();
    }

    // A void helper of its own, because ASSERT_TRUE returns from the function it is in and so
    // cannot stand in a constructor. A failure ends this call only, and the fixture goes on to the
    // next picture.
    void picture(const std::string& name, int width, int height) {
        engine::Image image{width, height, std::vector<uint8_t>(static_cast<size_t>(width * height * 4), 200)};
        ASSERT_TRUE(image.savePng(data().path() + name));
    }

    static void addCampTypes(go::VersionData& data) {
        auto* camp = data.add_towertype();
        camp->set_id(kCampType);
        camp->set_title2id(10632);
        // Equal to the only level in the draw data, so this camp finds its parts directly; it also
        // gives the pile its ending _5_6.
        camp->set_minelevel(3);
        camp->set_campdrawdataid(kDrawData);
        camp->set_dropid(kDrop);
        auto* mobs = camp->mutable_mobs();
        mobs->set_id(0);
        mobs->set_cityid(0);
        // Column 1 is missing, so its flag has no race to show, and 7 lies beyond the three flag
        // groups below.
        for (const auto& [column, unit] : {std::pair{0, kGnome}, {2, kHuman}, {7, kHuman}}) {
            auto* entry = mobs->add_columns();
            entry->set_id(column);
            entry->add_unit()->set_unittypeid(unit);
        }
        auto* own = data.add_towertype();
        own->set_id(kOwnPictureType);
        own->set_baseresourcename("camp_ground");
        auto* cave = data.add_towertype();
        cave->set_id(kCaveType);
        cave->set_cavetypeid(5);
        // The draw data has no level 9, which sends the cave to the first level there is.
        cave->set_minelevel(9);
        cave->set_campdrawdataid(kDrawData);

        for (const auto& [id, race] : {std::pair{kGnome, pb::unit::GNOME}, {kHuman, pb::unit::HUMAN}}) {
            auto* unit = data.add_unittypes();
            unit->set_id(id);
            unit->set_unitrace(race);
        }
        // Drop and recipe both yield gold: a held camp takes its resource from the drop, an unheld
        // one from the active recipe.
        auto* drop = data.add_drop();
        drop->set_id(kDrop);
        drop->add_lines()->set_dropspec(cm::GOLD);
        auto* recipe = data.add_craftreceipts();
        recipe->set_id(kRecipe);
        recipe->set_spec(cm::GOLD);

        auto* draw = data.add_campdrawdata();
        draw->set_id(kDrawData);
        auto* level = draw->add_levels();
        level->set_level(3);
        *level->mutable_background() = layer("walls", 5);
        *level->mutable_foreground() = layer("roofs", 1);
        auto* sign = level->add_resources();
        sign->set_resource(cm::GOLD);
        *sign->mutable_layer() = layer("sign");
        auto* pile = level->add_resources2();
        pile->set_resource(cm::GOLD);
        *pile->mutable_layer() = layer("pile");
        // One flag group per column, by position. Within a group the flag is picked by race: the
        // gnomes of column 0 take the second entry of {HUMAN, GNOME}, while column 1 has nobody to
        // match its group.
        for (const std::vector<pb::unit::UnitRaces>& races :
             {std::vector{pb::unit::HUMAN, pb::unit::GNOME}, {pb::unit::HUMAN}, {pb::unit::NORACE, pb::unit::HUMAN}}) {
            auto* group = level->add_flags();
            for (const auto race : races) {
                auto* flag = group->add_flag();
                flag->set_race(race);
                *flag->mutable_layer() = layer("flag");
            }
        }
        auto* signItem = data.add_guildsigns();
        signItem->set_id(kSign);
        // The order is the emblem zone that the sign is drawn in, here zone 2.
        signItem->set_order(2);
        signItem->set_baseresourcename("sign_star");
    }

    // Adds the record again under the same id; the tests rely on the later call taking the place
    // of the earlier one. Each step is a level and its atlas index.
    static void setCityType(const std::string& name, go::FunctionType function,
                            std::vector<std::pair<int, int>> steps) {
        go::VersionData data;
        auto* type = data.add_buildingtypes();
        type->set_id(kCityType);
        type->set_altbaseresourcename(name);
        type->set_function(function);
        for (const auto& [level, atlasIndex] : steps) {
            auto* step = type->add_levelsteps();
            step->set_level(level);
            step->set_atlasindex(atlasIndex);
        }
        StaticData::current().add(data, false);
    }

    static cm::Location campRecord(int64_t type, int64_t ownerId = 0) {
        cm::Location location;
        location.set_id(42);
        location.set_citytypeid(type);
        location.set_targettype(cm::TT_EXT);
        // An owner of 0 leaves the holder's data unset, which makes the camp one that nobody
        // holds.
        if (ownerId != 0) {
            location.mutable_sud_()->set_id(ownerId);
        }
        return location;
    }
};

TEST_F(MapLocations, CityPicturesFollowTheHallsLevelSteps) {
    // Level 3 has index 0, which still gives 01; level 4 gives 07; level 9 has no step and falls
    // back to 01.
    setCityType("castle", go::TOWNHALL, {{3, 0}, {4, 7}});
    EXPECT_EQ(MapCityView::pictureName(3), "castle_01.png");
    EXPECT_EQ(MapCityView::pictureName(4), "castle_07.png");
    EXPECT_EQ(MapCityView::pictureName(9), "castle_01.png");
    // With this function the level's index is ignored and the bare name is used, although level 4
    // still has index 7.
    setCityType("castle", go::DECOR, {{4, 7}});
    EXPECT_EQ(MapCityView::pictureName(4), "castle.png");
    setCityType("", go::TOWNHALL, {});
    EXPECT_EQ(MapCityView::pictureName(4), "");

    cm::Location location;
    location.set_level(4);
    MapCityView* nothing = show(MapCityView::create(location));
    // With no picture the view hides, has no size and is missed even at its own origin.
    EXPECT_FALSE(nothing->isVisible());
    EXPECT_EQ(nothing->getBackSize(), engine::Size{});
    EXPECT_FALSE(nothing->isTouchInside(nothing->toWorld({0, 0})));
}

TEST_F(MapLocations, ACityIsHitOnItsPictureAndBouncesBackToItsScale) {
    setCityType("castle", go::TOWNHALL, {{4, 7}});
    cm::Location location;
    location.set_level(4);
    // The view reports the type id of the location record, whichever building type its picture
    // came from.
    location.set_citytypeid(9);
    MapCityView* city = show(MapCityView::create(location));
    city->setPosition({300, 200});
    EXPECT_EQ(city->getType(), MapLocationView::CITY);
    EXPECT_EQ(city->getTypeId(), 9);
    EXPECT_EQ(city->getLocationId(), 0);
    ASSERT_TRUE(city->isVisible());
    EXPECT_EQ(picturesOf(*city), std::vector<std::string>{"castle_07.png"});

    // The picture's bottom centre stands on the node's position.
    EXPECT_TRUE(city->isTouchInside({280, 200}));
    // A picture of 40 by 30 at (300, 200) covers x 280 to 320 and y 200 to 230, borders included;
    // the three misses below lie one unit outside.
    EXPECT_TRUE(city->isTouchInside({320, 230}));
    EXPECT_FALSE(city->isTouchInside({321, 230}));
    EXPECT_FALSE(city->isTouchInside({300, 231}));
    EXPECT_FALSE(city->isTouchInside({300, 199}));

    city->playSelectAnimation();
    // The bounce is over within 0.2 s and must end at the starting scale, or repeated selections
    // would leave the city larger or smaller.
    advance(0.2);
    EXPECT_NEAR(city->scale(), 1, 1e-5);
}

TEST_F(MapLocations, AProtectedCityShowsItsShieldAndOneAttackButton) {
    setCityType("castle", go::TOWNHALL, {});
    cm::Location location;
    location.set_cooldowntill(1);
    MapCityView* city = show(MapCityView::create(location));
    EXPECT_EQ(city->childCount(), 2u);

    int presses = 0;
    const engine::Invocation press(
        city, [&](engine::Object*, int) { ++presses; }, engine::Control::kTouchUpInside);
    city->showAttackButton(true, press);
    city->showAttackButton(true, press);
    // Asking twice still leaves one button beside the picture and the shield, and the press below
    // is counted once.
    EXPECT_EQ(city->childCount(), 3u);
    auto* button = dynamic_cast<engine::Button*>(city->children().back().get());
    ASSERT_NE(button, nullptr);
    button->sendEvents(engine::Control::kTouchUpInside);
    EXPECT_EQ(presses, 1);
    city->showAttackButton(false, press);
    EXPECT_EQ(city->childCount(), 2u);
}

TEST_F(MapLocations, ACampWithAPictureOfItsOwnShowsOnlyThat) {
    MapCampView* camp = show(MapCampView::create(campRecord(kOwnPictureType)));
    EXPECT_EQ(camp->getType(), MapLocationView::CAMP);
    EXPECT_EQ(picturesOf(*camp), std::vector<std::string>{"camp_ground.png"});
    EXPECT_EQ(camp->getCaveTypeId(), -1);
    EXPECT_TRUE(camp->isVisible());
}

TEST_F(MapLocations, AHeldCampIsComposedFromItsDropItsLevelAndTheRacesOfItsColumns) {
    // Owner 5 holds this camp, so the type's drop decides the resource of the sign and the pile.
    MapCampView* camp = show(MapCampView::create(campRecord(kCampType, 5)));
    ASSERT_TRUE(camp->isVisible());
    EXPECT_EQ(camp->getBackNode(), camp->children().front().get());
    ASSERT_NE(camp->getForegroundSprite(), nullptr);
    ASSERT_NE(camp->getResourceSprite(), nullptr);
    EXPECT_EQ(nameOf(camp->getResourceSprite()), "map_camp_resources_gold_sign.png");
    ASSERT_NE(camp->getResourcePileSprite(), nullptr);
    EXPECT_EQ(nameOf(camp->getResourcePileSprite()), "map_camp_resources2_gold_5_6.png");

    // Column 0 holds gnomes, column 1 nobody and column 2 humans; column 7 counts for no flag.
    ASSERT_NE(camp->getFlagSprite(0), nullptr);
    EXPECT_EQ(nameOf(camp->getFlagSprite(0)), "map_camp_flag_gnome_big.png");
    EXPECT_EQ(camp->getFlagSprite(1), nullptr);
    ASSERT_NE(camp->getFlagSprite(2), nullptr);
    EXPECT_EQ(nameOf(camp->getFlagSprite(2)), "map_camp_flag_human_small.png");
    EXPECT_EQ(camp->getFlagSprite(3), nullptr);

    // Parts hang by their top-left corner, a quarter of their layer's place from the node's origin.
    const float q = GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor() * 0.25f;
    // With a scale factor of 1, q is 0.25 and the back part stands at (10, -5).
    EXPECT_EQ(camp->getBackNode()->position(), (Point{40 * q, -20 * q}));
    EXPECT_EQ(camp->getBackNode()->zOrder(), 995);

    // Again from nothing.
    camp->init(campRecord(kCampType));
    // Nobody holds the camp now and no recipe is active, so no resource is chosen and the sign
    // from the first init has to go.
    EXPECT_EQ(camp->getResourceSprite(), nullptr);
}

TEST_F(MapLocations, CampsFallBackAsTheirDataRunsShort) {
    go::VersionData data;
    auto* unknownDrop = data.add_towertype();
    // 880001 + 10 is 880011, the id in the message checked below; a separate id leaves the
    // fixture's camp as it was.
    unknownDrop->set_id(kCampType + 10);
    unknownDrop->set_minelevel(3);
    unknownDrop->set_campdrawdataid(kDrawData);
    unknownDrop->set_dropid(999);
    StaticData::current().add(data, false);

    // An unknown drop yields wood, of which this camp has no sign.
    MapCampView* held = show(MapCampView::create(campRecord(kCampType + 10, 5)));
    EXPECT_TRUE(held->isVisible());
    EXPECT_EQ(held->getResourceSprite(), nullptr);
    EXPECT_NE(console().find("[map] No dropId (999) for Camp type with id=880011"), std::string::npos);

    // Nobody holds it: the recipe decides.
    cm::Location crafting = campRecord(kCampType);
    crafting.set_activereceitid(kRecipe);
    EXPECT_NE(MapCampView::create(crafting)->getResourceSprite(), nullptr);

    // A cave without a record for its level shows its first level; it is hit on its back picture only.
    MapCampView* cave = show(MapCampView::create(campRecord(kCaveType)));
    EXPECT_EQ(cave->getCaveTypeId(), 5);
    EXPECT_TRUE(cave->isVisible());
    // 995 is also the order of the walls at level 3, so the cave of level 9 did take that level's
    // parts.
    EXPECT_EQ(cave->getBackNode()->zOrder(), 995);

    MapCampView* unknown = show(MapCampView::create(campRecord(123)));
    EXPECT_FALSE(unknown->isVisible());
}

TEST_F(MapLocations, ThePileGrowsWithTheMineLevel) {
    const std::vector<std::pair<int, std::string>> piles{
        {0, "_1_2"}, {1, "_1_2"}, {3, "_5_6"}, {5, "_9_10"}, {8, "_9_10"}};
    for (const auto& [level, ending] : piles) {
        // Level n gives 2n - 1 and 2n, so 3 gives _5_6. Levels are held between 1 and 5: 0 counts
        // as 1, and 8 as 5.
        EXPECT_EQ(MapCampView::pileName("ore", level), "map_camp_resources2_ore" + ending + ".png") << level;
    }
    EXPECT_EQ(MapCampView::resourceName(6), "spirits");
    EXPECT_EQ(MapCampView::resourceName(7), "");
    EXPECT_EQ(MapCampView::raceName(0), "norace");
    EXPECT_EQ(MapCampView::raceName(8), "");
}

TEST_F(MapLocations, TheCityLabelIsGreenForThePlayerAndGrowsWithTheClan) {
    Client* client = Client::sharedInstance();
    // The label's colour depends on whether its id is that of the client's user: 7 is green, 8
    // red.
    client->getUser().set_id(7);
    pb::guild::Guild clan;
    clan.set_id(kClan);
    clan.set_realtitle("Order of the Long Night Watch");
    client->getGuildList()->addGuild(kClan, clan);

    cm::ShortUserData me;
    me.set_id(7);
    me.set_nickname("Aldric");
    MapUserInfo* mine = show(MapUserInfo::Load());
    mine->setPosition({300, 400});
    mine->setUserData(me);
    const auto& nick = driver_.wait<engine::Label>("Aldric");
    EXPECT_EQ(nick.color(), (engine::Color{130, 255, 39}));

    cm::ShortUserData stranger;
    stranger.set_id(8);
    stranger.set_nickname("Brannoc");
    stranger.set_guildid(kClan);
    MapUserInfo* theirs = show(MapUserInfo::Load());
    theirs->setPosition({300, 250});
    theirs->setUserData(stranger);
    const auto& strangerNick = driver_.wait<engine::Label>("Brannoc");
    const auto& clanName = driver_.wait<engine::Label>("Order of the Long Night Watch");
    EXPECT_EQ(strangerNick.color(), (engine::Color{255, 0, 0}));
    EXPECT_EQ(clanName.color(), (engine::Color{209, 34, 0}));
    EXPECT_GT(strangerNick.position().y, clanName.position().y);
    // A long clan name stretches the label to at least 1.1 times the text's width; 0.01 allows for
    // rounding.
    EXPECT_GE(theirs->contentSize().width, clanName.contentSize().width * 1.1f - 0.01f);
    shot("map-user-info");
}

TEST_F(MapLocations, CampLabelsShowNameLevelHolderAndMarks) {
    // The leading space lets the text be appended to a name, as in "Old Mill 4 lvl".
    EXPECT_EQ(campLevelText(4), " 4 lvl");
    MapCampInfo* free = show(MapCampInfo::Load());
    free->setPosition({300, 500});
    free->setDetails("Old Mill", 0, 0);
    driver_.wait("Old Mill");

    pb::guild::Guild clan;
    clan.set_id(kClan);
    clan.set_realtitle("Stonehands");
    clan.mutable_guildicon_()->set_id(1);
    clan.mutable_guildicon_()->add_zs(kSign);
    Client::sharedInstance()->getGuildList()->addGuild(kClan, clan);
    MapCampInfo* clans = show(MapCampInfo::Load());
    clans->setPosition({300, 380});
    clans->setDetails("Old Mill", 4, kClan);
    driver_.wait("Old Mill 4 lvl");
    driver_.wait("Stonehands");
    auto& tabard = driver_.wait<TabardIconBig>("tabardLayer");
    EXPECT_EQ(picturesOf(*tabard.getZoneLayer(2)), std::vector<std::string>{"sign_star.png"});

    cm::ShortUserData holder;
    holder.set_id(9);
    holder.set_nickname("Corvina");
    cm::ShortUserData nobody;
    // Id 0 means nobody, so nodeSpot gets one child; a second user with a real id makes it two.
    nobody.set_id(0);
    MapCampUserInfo* held = show(MapCampUserInfo::Load());
    held->setPosition({300, 200});
    // Here level 0 is written out: the text reads "Attack 0 lvl".
    held->setData(holder, 10632, 0, nobody);
    driver_.wait("Attack 0 lvl");
    EXPECT_EQ(driver_.wait("nodeSpot").childCount(), 1u);
    cm::ShortUserData second;
    second.set_id(3);
    held->setData(holder, 10632, 2, second);
    EXPECT_EQ(driver_.wait("nodeSpot").childCount(), 2u);
    shot("map-camp-labels");
}

TEST_F(MapLocations, AClanThatArrivesLateFillsTheLabelsThatStillLive) {
    MapCampInfo* living = show(MapCampInfo::Load());
    living->setPosition({300, 400});
    // The clan is not known yet, so its name is still to come and is filled in after addGuild() is
    // called.
    living->setDetails("Old Mill", 2, kClan);
    MapCampInfo::Load()->setDetails("Ruins", 1, kClan);
    // The second label was never shown: it dies with the frame, before the answer comes.
    step();

    pb::guild::Guild clan;
    clan.set_id(kClan);
    clan.set_realtitle("Latecomers");
    // The answer must reach the living label without touching the one that is gone.
    Client::sharedInstance()->getGuildList()->addGuild(kClan, clan);
    driver_.wait("Latecomers");
}

TEST_F(MapLocations, AnEmblemRedrawsOnlyTheZonesItNames) {
    auto* emblem = show(loadLayout<TabardIconBig>("TabardIconBig"));
    EXPECT_FALSE(driver_.shows("layerLevel"));
    pb::guild::GuildIcon icon;
    icon.set_id(-1);
    icon.add_zs(kSign);
    // No sign has this id; it is passed over and the known sign still appears.
    icon.add_zs(12345);
    emblem->setIcon(icon);
    EXPECT_EQ(picturesOf(*emblem->getZoneLayer(2)), std::vector<std::string>{"sign_star.png"});

    go::VersionData data;
    auto* blank = data.add_guildsigns();
    blank->set_id(kSign + 1);
    blank->set_order(2);
    StaticData::current().add(data, false);
    // The argument is a sign id, and the zone comes from its record. This sign has order 2 and no
    // picture name, so zone 2 is cleared rather than left with the star.
    emblem->setImageForLayer(kSign + 1);
    EXPECT_TRUE(emblem->getZoneLayer(2)->children().empty());

    emblem->setLevel(1);
    driver_.wait("layerLevel/1");
    emblem->setLevel(0);
    EXPECT_FALSE(driver_.shows("layerLevel"));
}

}  // namespace
