/*
 * Covers the figures that walk about the city, from the grid they find their way on to the
 * pictures they show. The grid tests run alone; the others log in to the sandbox server and reach
 * the walkers through the shared moving center. A click goes from the center to the server, and
 * its reply changes the gold and the cooldown. The center's update then refreshes whether a walker
 * can be clicked now, and a view's update turns its model's state into a picture and a bubble.
 */
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "city_command.pb.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/City.h"
#include "logic/model/stat/Bufs.h"
#include "logic/rules/StaticData.h"
#include "screens/city/walker/AnimationDescriptionModel.h"
#include "screens/city/walker/AnimationMovingCenter.h"
#include "screens/city/walker/AnimationMovingSingle.h"
#include "screens/city/walker/AnimationMovingView.h"
#include "support/Census.h"
#include "support/Messages.h"
#include "support/OnlineTest.h"
#include "support/Stores.h"
#include "support/ViewTest.h"

using engine::Point;

namespace {

// Makes a square grid of plain ground. The cell number is split into two coordinates: with a side
// of 8, cell 10 is (1, 2). A side of 0 skips the loop, so nothing is divided by zero.
engine::Ref<AnimationNetModel> meadow(int side) {
    auto grid = engine::makeRef<AnimationNetModel>();
    for (int cell = 0; cell < side * side; ++cell) {
        grid->setPoint(cell / side, cell % side, AnimationNetModel::kGroundWeight, false);
    }
    return grid;
}

TEST(WalkGrid, RoutesGoAroundBuildingsAndGiveUpOnBlockedGoals) {
    const auto grid = meadow(60);
    go::BuildingType house;
    house.set_terrantype(go::TT_COMMON);
    house.set_width(3);
    house.set_height(3);
    // The house covers 1 to 3 across and 0 to 2 up, which blocks the straight way from (0, 0) to
    // (4, 0).
    grid->addBuilding(house, 1, 0);

    const WalkPath path = AStar::find(*grid, {0, 0}, {4, 0});
    // Three steps up, four across and three down make 10 steps, or 11 points with the start. Point
    // 5 is the second one of the crossing, (2, 3).
    ASSERT_EQ(path.size(), 11u);
    EXPECT_EQ(path[5], (Point{2, 3}));
    // A goal equal to the start gives a path of that one point, while a goal inside the house
    // gives an empty path.
    EXPECT_EQ(AStar::find(*grid, {0, 0}, {0, 0}).size(), 1u);
    EXPECT_TRUE(AStar::find(*grid, {0, 0}, {2, 1}).empty());

    house.set_footpath(true);
    grid->addBuilding(house, 10, 10);
    // The house covers 10 to 12 both ways, so (10, 11) is on its rim and (11, 11) in its middle.
    // With a footpath the two are weighted differently.
    EXPECT_EQ(grid->getWeight(10, 11), 2);
    grid->removeBuilding(house, 10, 10);
    EXPECT_EQ(grid->getWeight(10, 11), 1);
    EXPECT_EQ(grid->getWeight(11, 11), 0);
}

TEST(WalkGrid, DrawsEndWithoutSuitableCells) {
    EXPECT_FALSE(meadow(0)->randomPoint());
    // With no cells, or just four, the draw has to give up with an empty result instead of trying
    // for ever.
    for (const int side : {0, 2}) {
        EXPECT_FALSE(meadow(side)->randomPointPair(50));
        EXPECT_FALSE(meadow(side)->randomPointFrom({0, 0}, 50));
    }
}

class WalkersTest : public Online<ViewTest> {
protected:
    static AnimationMovingCenter& center() { return AnimationMovingCenter::current(); }
    // The lookup by at throws for an unknown id, so a test needs to log in before it asks for a
    // walker.
    static AnimationMovingModel& walker(int id) { return *center().getModels(AMCS_OWN).at(id); }
};

TEST_F(WalkersTest, StrollOnWalkableCellsAndStandWithoutAny) {
    logIn();
    const auto grid = meadow(8);
    // The grid is handed over before start, so that the walkers have ground to plan on from their
    // first step.
    center().setNetModel(AMCS_OWN, grid.get());
    center().start(AMCS_OWN);
    std::set<std::pair<float, float>> visited;
    // 2000 frames of 0.05 s are 100 s of walking, with the path checked against the grid after
    // each frame.
    for (int frame = 0; frame < 2000; ++frame) {
        center().update(0.05f);
        ASSERT_TRUE(walker(1).checkPath(*grid));
        visited.emplace(walker(1).getToPoint().x, walker(1).getToPoint().y);
    }
    // One straight line across this grid has 8 cells, so more than 8 different points means that
    // the walker also turned.
    EXPECT_GT(visited.size(), 8u);

    grid->clear();
    // The grid was emptied in place, so the center is told to look at it again; from then on the
    // walker must stand in each frame.
    center().correct(AMCS_OWN);
    for (int frame = 0; frame < 200; ++frame) {
        center().update(0.05f);
        ASSERT_EQ(walker(1).getMovingType(), AMT_STAND);
    }
}

TEST_F(WalkersTest, TwoClicksSendOneRequestWhoseReplyStartsTheCooldown) {
    logIn();
    Client& client = *Client::sharedInstance();
    const int64_t gold = client.getCurCity()->getCurrentAmount(cm::OT_RESOURCE, cm::GOLD);
    ASSERT_TRUE(walker(1).canBeClicked());

    center().doPass(1, client.getUser().id());
    // Sent before settle, so the first click has no reply yet. This one must be dropped on the
    // client's side.
    center().doPass(1, client.getUser().id());
    settle();

    EXPECT_EQ(server().received<proto::WalkerClick_in>().size(), 1u);
    EXPECT_GT(client.getCurCity()->getCurrentAmount(cm::OT_RESOURCE, cm::GOLD), gold);
    EXPECT_FALSE(walker(1).canBeClicked());
    // The cooldown belongs to one walker: clicking the first leaves the second ready.
    EXPECT_TRUE(walker(2).canBeClicked());
}

TEST_F(WalkersTest, AWalkerWhoseGoldFindsTheStoreFullSaysSo) {
    // Leaves no room for gold before the login, so the client starts with a full store.
    server().with([](sandbox::Realm& realm) { leaveRoom(realm, cm::GOLD, 0); });
    logIn();
    census::Toasts toasts;
    // Has to listen before the click, or the message would be missed.
    toasts.follow(Client::sharedInstance()->getPopupMessageCenter());
    center().doPass(1, Client::sharedInstance()->getUser().id());
    settle();
    ASSERT_EQ(server().received<proto::WalkerClick_in>().size(), 1u);
    EXPECT_EQ(toasts.texts(), std::vector<std::string>{"Gold storage is full\n"}) << "not that there was nothing";
}

TEST_F(WalkersTest, AWalkerWhoseCollectionIsDueAgainTakesAnotherClick) {
    logIn();
    const int64_t me = Client::sharedInstance()->getUser().id();
    center().doPass(1, me);
    settle();
    // The cooldown must be running here, otherwise the later click would prove nothing.
    ASSERT_FALSE(walker(1).canBeClicked());

    // The cooldown passes on the server's side, and the next reply brings the walker's list.
    server().with([](sandbox::Realm& realm) { realm.city().mutable_walkers(0)->set_own_last_collected(1); });
    // The client does not see the server's change by itself. A click on the second walker brings a
    // reply, and with it the first walker's new time.
    center().doPass(2, me);
    settle();
    ASSERT_TRUE(walker(1).canBeClicked());
    center().doPass(1, me);
    center().doPass(1, me);
    settle();
    // One click on the first walker, one on the second, and one of the last two on the first make
    // three.
    EXPECT_EQ(server().received<proto::WalkerClick_in>().size(), 3u);
    EXPECT_FALSE(walker(1).canBeClicked());
}

TEST_F(WalkersTest, ABubbleFollowsTheCooldownFromTheFrameThatTheConstantsOrABuffChangeIt) {
    logIn();
    Client& client = *Client::sharedInstance();
    center().start(AMCS_OWN);
    center().doPass(1, client.getUser().id());
    settle();
    // An update of 0 moves nobody but refreshes canClickNow, which keeps its old value until then.
    center().update(0);
    ASSERT_FALSE(walker(1).canClickNow());
    ASSERT_TRUE(walker(2).canClickNow());

    // With a cooldown of 0 minutes the walker just clicked is ready at once.
    StaticData::current().add(message<go::VersionData>("globalConstants { walkersCooldownMinutes: 0 }"), false);
    center().update(0);
    EXPECT_TRUE(walker(1).canClickNow());

    StaticData::current().add(
        message<go::VersionData>("bufTypes { id: 9001 constants { walkersCooldownMinutes: 60 } }"), false);
    auto used = message<pb::buf::BufUsed>("id: 9001");
    // The buff lasts an hour from now, so it is in force for the checks below.
    used.set_expiretime(ProcessCenter::now() + 3'600'000);
    client.getBufs()->addBuf(used);
    center().update(0);
    // The buff's 60 minutes outweigh the 0 of the global constants. The first walker was clicked
    // moments ago and has to wait, while the second was not clicked and stays ready.
    EXPECT_FALSE(walker(1).canClickNow());
    EXPECT_TRUE(walker(2).canClickNow());

    client.getBufs()->removeBuf(used);
    center().update(0);
    EXPECT_TRUE(walker(1).canClickNow());
}

TEST_F(WalkersTest, AFigureThatStopsShowsItsStandingStripFromTheSameFrameNumber) {
    logIn();
    walker(1).setMovePoints({5, 5}, {6, 5});
    AnimationMovingView* view = show(AnimationMovingView::create());
    view->setModel(&walker(1));
    view->update(0);
    const std::string walking = view->getPictureName();
    // Both strips begin at their first frame.
    walker(1).setMovePoints({6, 5}, {6, 5});
    view->update(0);
    EXPECT_NE(view->getPictureName(), walking);
    // The last seven characters are the frame number and the extension, such as "001.png", so the
    // strips may differ while the number agrees.
    EXPECT_EQ(view->getPictureName().substr(view->getPictureName().size() - 7), walking.substr(walking.size() - 7));
}

TEST_F(WalkersTest, AFigurePlaysItsStripAndTakesTapsOnlyUnderItsBubble) {
    logIn();
    walker(1).setMovePoints({5, 5}, {6, 5});
    AnimationMovingView* view = show(AnimationMovingView::create());
    view->setModel(&walker(1));
    view->update(0);
    view->update(0.35f);
    EXPECT_EQ(view->getPictureName(), "peasant_walk_top_004.png");
    // The further 0.9 s run past the end of the strip, which starts over: the number falls from
    // 004 to 002.
    view->update(0.9f);
    EXPECT_EQ(view->getPictureName(), "peasant_walk_top_002.png");

    // A point 10 above the figure's origin, which takes a tap only while the bubble is there.
    const engine::Touch touch(view->toWorld({0, 10}));
    EXPECT_FALSE(view->isTouchInside(touch));
    walker(1).setCanClickNow(true);
    view->update(0);
    EXPECT_TRUE(view->isTouchInside(touch));
    // Takes effect without an update, and the update after it must not undo it while the walker's
    // own flag is still set.
    view->setIsClickable(false);
    EXPECT_FALSE(view->isTouchInside(touch));
    view->update(0);
    EXPECT_FALSE(view->isTouchInside(touch));

    // Collected, the bubble hides; when it shows again, so does the walker take a tap.
    walker(1).setCanClickNow(false);
    // The view has to see the flag down in one update and up in the next; that change is what
    // makes it clickable again.
    view->update(0);
    walker(1).setCanClickNow(true);
    view->update(0);
    EXPECT_TRUE(view->isTouchInside(touch));
}

TEST_F(WalkersTest, AFigureShowsThePictureOfItsNameThroughTurnsStopsAndADroppedCache) {
    logIn();
    AnimationMovingView* view = show(AnimationMovingView::create());
    view->setModel(&walker(1));
    // Tells the figure from the view's other children by its type and its z-order of 10. Gives
    // null if there is none.
    const auto figure = [view]() -> engine::Sprite* {
        for (const auto& child : view->children()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get()); sprite && child->zOrder() == 10) {
                return sprite;
            }
        }
        return nullptr;
    };
    // Looks the picture up by name on its own and compares texture and rectangle with those of the
    // sprite. A failed ASSERT leaves this lambda only, not the whole test.
    const auto expectNamedPicture = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::string name = view->getPictureName();
        ASSERT_FALSE(name.empty());
        const engine::SpriteFrame* frame = ContentManager::current().spriteFrameInternal(name);
        ASSERT_TRUE(frame);
        ASSERT_TRUE(figure());
        EXPECT_TRUE(figure()->isVisible());
        EXPECT_EQ(figure()->texture(), frame->texture());
        EXPECT_EQ(figure()->textureRect(), frame->rect());
    };
    // Each strip is shown, left and shown again, so that its pictures come from what the view found before.
    const std::pair<Point, Point> legs[] = {{{5, 5}, {6, 5}}, {{6, 5}, {6, 6}}, {{6, 6}, {6, 6}},
                                            {{5, 5}, {6, 5}}, {{6, 5}, {6, 6}}, {{6, 6}, {6, 6}}};
    std::set<std::string> shown;
    // Two walks in different directions and a stand, gone through twice. Equal end points make the
    // walker stand.
    for (const auto& [from, to] : legs) {
        walker(1).setMovePoints(from, to);
        for (int frame = 0; frame < 12; ++frame) {
            view->update(0.1f);
            expectNamedPicture(view->getPictureName().c_str());
            shown.insert(view->getPictureName());
        }
    }
    EXPECT_GT(shown.size(), 8u);

    // The frames that nothing shows are dropped, and found again by name.
    engine::SpriteFrame::dropUnused();
    for (int frame = 0; frame < 12; ++frame) {
        view->update(0.1f);
        expectNamedPicture("after the cache dropped its unused frames");
    }
}

TEST_F(WalkersTest, EveryKindHasItsPictures) {
    using enum pb::walker::WalkerKeyType;
    float x = 0;
    for (const auto kind : {WKT_WARD, WKT_BRIDGE, WKT_CLAN, WKT_GLORY, WKT_ROAD, WKT_RANK}) {
        for (const auto side : {AMD_TOP, AMD_DOWN}) {
            for (const auto moving : {AMT_WALK, AMT_STAND}) {
                const AnimationMovingSingle* strip = AnimationMovingSingle::getDrawData(kind, side, moving);
                ASSERT_TRUE(strip);
                // Checks the last frame's picture for each kind, side and movement. The number is
                // padded to three digits, so 4 gives "004.png".
                EXPECT_TRUE(ContentManager::current().isSpriteExist(
                    formatText("%s%03d.png", strip->namePrefix, strip->lastFrame)));
            }
        }
        auto* view = static_cast<AnimationMovingView*>(AnimationDescriptionModel(kind).makeWalkerPreview()->view);
        // Puts the bubble on one kind only, so the screenshot shows figures with and without it.
        view->getModel()->setCanClickNow(kind == WKT_GLORY);
        engine::Node* stage = show(engine::create<engine::Node>());
        stage->setScale(3);
        stage->setPosition({x, 150});
        stage->addChild(view);
        x += 170;
    }
    step();
    shot("walkers");
}

}  // namespace
