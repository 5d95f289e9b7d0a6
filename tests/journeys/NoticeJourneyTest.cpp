/*
 * Plays through the notices and daily tasks in both windows that show them, NotificationWindow and
 * the older NotificationsView, and the pop-up for another player's epic drop. A test may first
 * shape the player's state in the sandbox realm; it then enters the city, drives the screen
 * through driver_, and checks what is shown and which requests the server received. Rows are found
 * by walking the node tree for a cell that holds the wanted notice or task. Realm changes made
 * before entry reach the client on entry, while later ones go with a reconnect, a push or a direct
 * update of the client.
 */
#include <functional>

#include <gmock/gmock.h>

#include "fight.pb.h"
#include "game.pb.h"

#include "engine/control/Button.h"
#include "engine/control/TableView.h"
#include "engine/text/Label.h"
#include "journeys/EpicFinds.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/quest/TaskCenter.h"
#include "logic/platform/Settings.h"
#include "sandbox/Realm.h"
#include "sandbox/features/DailyQuests.h"
#include "sandbox/features/Finder.h"
#include "sandbox/features/Mail.h"
#include "screens/army/defence/ArmyDefenceView.h"
#include "screens/city/CityView.h"
#include "screens/finder/TargetFindView.h"
#include "screens/notice/DailyQuestCell.h"
#include "screens/notice/NotificationCell.h"
#include "screens/notice/NotificationCellView.h"
#include "screens/notice/NotificationsRandomTable.h"
#include "screens/notice/NotificationsView.h"
#include "screens/tutorial/GuideController.h"
#include "support/Drawn.h"
#include "support/JourneyTest.h"
#include "support/ScreenOf.h"
#include "support/Stores.h"
#include "support/TestScreen.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/text/TextColors.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

// The three states a daily task can be met in: ready to collect, in progress at 1/3, and cooling
// down. The test of the "Show me" leads clears these tasks and uses the same ids again without
// progress, so there 7801 is not done.
constexpr int64_t kDoneTask = 7801;
constexpr int64_t kTaskUnderWay = 7802;
constexpr int64_t kCoolingTask = 7803;

// Holds no nodes of its own. The helpers search the tree afresh at each call, because a row can go
// away or be replaced when its task changes.
class NoticeJourney : public JourneyTest {
protected:
    // Marks the news as shown at the start time, so that the news window does not open by itself
    // over the city and take the taps.
    NoticeJourney() { Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs); }

    static GameNotificationCenter& notices() { return *Client::sharedInstance()->getGameNotificationCenter(); }

    // Searches depth first, the node itself before its children, and returns the first cell of the
    // type that wanted accepts, or null. A predicate that always returns false turns the search
    // into a visit of all such cells, which several tests use to check every row. Callers name
    // Cell because it cannot be deduced from a lambda; the recursion can leave it out, as wanted
    // is a std::function by then.
    template <class Cell>
    static Cell* findCell(engine::Node& node, const std::function<bool(Cell&)>& wanted) {
        if (auto* cell = dynamic_cast<Cell*>(&node); cell && wanted(*cell)) {
            return cell;
        }
        for (engine::Node* child : node.children()) {
            if (Cell* found = findCell(*child, wanted)) {
                return found;
            }
        }
        return nullptr;
    }

    // Also matches the node itself, and returns the first match in depth-first order or null. Most
    // callers dereference the result at once, so the name must exist below the node they pass.
    static engine::Node* child(engine::Node& node, std::string_view name) {
        if (node.name() == name) {
            return &node;
        }
        for (engine::Node* each : node.children()) {
            if (engine::Node* found = child(*each, name)) {
                return found;
            }
        }
        return nullptr;
    }

    // Null when no cell in the window holds the task. Cells without a manager are passed over
    // before their task is asked for.
    DailyQuestCell* taskRow(int64_t taskId) {
        return findCell<DailyQuestCell>(driver_.wait("NotificationWindow"), [&](DailyQuestCell& cell) {
            return cell.getManager() && cell.getManager()->getTask()->getID() == taskId;
        });
    }

    // Null may mean that there is no such notice, or just that its row lies out of view and has no
    // cell yet; the daily quest test scrolls until the row turns up.
    NotificationCell* noticeRow(NoticeType type) {
        return findCell<NotificationCell>(driver_.wait("NotificationWindow"), [&](NotificationCell& cell) {
            return cell.getManager() && cell.getManager()->getNotification().type == type;
        });
    }

    // The window opens on the notices, so the tasks need one more tap. It must be closed
    // beforehand and the city's button within reach.
    void openWindow(bool tasksTab) {
        driver_.tap("notificationButton");
        driver_.wait("NotificationWindow");
        if (tasksTab) {
            driver_.tap("Daily tasks");
        }
        settle();
    }

    // Climbs from the row to the nearest TableView above it. The row has to hang in one, since
    // finding it is the loop's only way out.
    static engine::TableView& tableOf(engine::Node& row) {
        engine::Node* table = row.parent();
        while (!dynamic_cast<engine::TableView*>(table)) {
            table = table->parent();
        }
        return static_cast<engine::TableView&>(*table);
    }

    // Gives an empty text both when the node is not found and when it is no label, so a comparison
    // fails with a readable message instead of a crash.
    std::string text(std::string_view name) {
        auto* label = dynamic_cast<engine::Label*>(driver_.find(name));
        return label ? label->text() : "";
    }
};

TEST_F(NoticeJourney, TheWindowListsTheNoticesAndARowLeadsToItsScreen) {
    server().with([](sandbox::Realm& realm) { sandbox::forgetLetters(realm); });
    enterCity();
    // Mirela warns of her raid two minutes before she strikes, half an hour after the world first meets her.
    for (int frame = 0; frame < 59; ++frame) {
        step(30);
    }
    driver_.waitUntil([] { return notices().exists(NT_UNDER_ATTACK); });
    EXPECT_TRUE(driver_.shows("notificationButton/indicatorRed"));

    openWindow(false);
    EXPECT_FALSE(driver_.shows("notificationButton/indicatorRed"));
    // Opening the window marks the notices as seen, which is also why the red indicator has gone.
    for (const auto& [id, notice] : notices().getNotificationMap()) {
        EXPECT_FALSE(notice.isNew()) << id;
    }
    // Row 0 has the highest sort key and lies at the bottom, so the attack, of the lowest key, is the top row.
    ASSERT_NE(noticeRow(NT_UNDER_ATTACK), nullptr);
    EXPECT_EQ(noticeRow(NT_RANDOM_TASK), nullptr);
    NotificationCell& row = *noticeRow(NT_UNDER_ATTACK);
    EXPECT_TRUE(driver_.shows("Under attack!")) << "in view without scrolling";
    // World coordinates grow upwards, so the top row has the largest y. The loop below compares
    // the attack's row with itself too, hence less or equal.
    const float attackAt = row.worldBoundingBox().origin.y;
    findCell<NotificationCell>(driver_.wait("NotificationWindow"), [&](NotificationCell& other) {
        EXPECT_LE(other.worldBoundingBox().origin.y, attackAt) << other.getManager()->getNotification().type;
        return false;
    });
    // The row still wears its "new" mark although the notice no longer counts as new: the player
    // should see in this visit what was new when he opened the window.
    EXPECT_TRUE(child(row, "spriteNew")->isVisible());
    EXPECT_TRUE(child(row, "timePanel")->isVisible());
    EXPECT_FALSE(child(row, "countLabel")->isVisible());
    EXPECT_TRUE(driver_.shows("Under attack!"));
    // Every row's way to its screen is drawn as a button that a thumb can tap: 44 points each way.
    findCell<NotificationCell>(driver_.wait("NotificationWindow"), [&](NotificationCell& other) {
        engine::Node& button = *child(other, "helpButton");
        // The drawn face is the first child of the button's tintLayer and may be smaller than the
        // button, so the two are measured apart.
        const engine::Node& face = *child(button, "tintLayer")->children().front();
        EXPECT_GE(face.boundingBox().size.height, 44) << other.getManager()->getNotification().type;
        EXPECT_GE(face.boundingBox().size.width, 44) << other.getManager()->getNotification().type;
        EXPECT_GE(button.contentSize().height, face.boundingBox().size.height) << "the touch covers the face";
        return false;
    });
    shot("notices");

    driver_.tap(*child(row, "helpButton"));
    driver_.wait("ArmyDefenceView");
    EXPECT_FALSE(driver_.shows("NotificationWindow"));
}

TEST_F(NoticeJourney, AdventuresAreOfferedOnlyOnceTheHallOpensThem) {
    enterCity();
    openWindow(false);
    EXPECT_EQ(noticeRow(NT_ADVENTURES), nullptr) << "the finder's adventures open at hall level 5";
    EXPECT_FALSE(notices().exists(NT_ADVENTURES));

    // Building 0 is the hall. The level changes in the realm alone, and the client takes it in
    // with the reconnect that follows.
    server().with([](sandbox::Realm& realm) { realm.city().mutable_building(0)->set_level(5); });
    dropAndAwaitCity();
    EXPECT_TRUE(notices().exists(NT_ADVENTURES));
}

TEST_F(NoticeJourney, TheCityCountsUnreadReportsByStatusAndAReportWithoutOneNowhere) {
    server().with([](sandbox::Realm& realm) { sandbox::forgetLetters(realm); });
    enterCity();
    // Five battle reports are handed straight to the client's post office: one for each of three
    // statuses, and two from which no status can be read.
    google::protobuf::RepeatedPtrField<go::Letter> letters;
    int64_t id = 900'000;
    const auto add = [&](std::string data) {
        go::Letter& letter = *letters.Add();
        letter.set_id(++id);
        letter.set_lettertype(go::BATTLE);
        letter.set_data(std::move(data));
        // Posted at 10 while the battles were last viewed at 1, as set below, so all the reports
        // count as unread.
        letter.set_posttimems(10);
    };
    for (const cm::FightStatus status : {cm::WINNER, cm::LOOSER, cm::NOFIGHT_COOLDOWN}) {
        proto::FightEnd_ntfc_task fight;
        fight.set_status(status);
        // The partial form writes the message although other required fields may be unset.
        add(fight.SerializePartialAsString());
    }
    // Empty data parses into a report without a status. If the enum's default were taken for it,
    // one of the counts below could rise to 2.
    add("");
    // The byte 0x08 announces a varint in field 1, but no value follows, so the report cannot be
    // parsed.
    add("\x08");
    Client::sharedInstance()->getClientData().set_battlesviewedms(1);
    PostOffice& post = *Client::sharedInstance()->getPostOffice();
    post.updateLetters(letters);
    // The notices are counted again on this call, so it has to come after the letters are in.
    post.onPostChanged();

    for (const NoticeType type : {NT_BATTLE_WIN, NT_BATTLE_LOSE, NT_BATTLE_NOFIGHT}) {
        const GameNotification* notice = notices().getNotification(type);
        // An absent notice is read as a count of 0, so the check fails instead of following a null
        // pointer.
        EXPECT_EQ(notice ? notice->count : 0, 1) << type;
    }
}

TEST_F(NoticeJourney, PointsOfADoneTaskOpenTheChestInTheOpenWindow) {
    enterCity();
    openWindow(true);
    // The chest needs 10 points and the player has 7. The done task brings enough for the rest, so
    // collecting it below swaps the key count for the open chest.
    EXPECT_EQ(text("keyCountLabel"), "7/10");
    ASSERT_NE(taskRow(kCoolingTask), nullptr);
    EXPECT_TRUE(child(*taskRow(kCoolingTask), "inCooldownStateLayer")->isVisible());
    auto* underWay = dynamic_cast<engine::Label*>(child(*taskRow(kTaskUnderWay), "titleLabel"));
    EXPECT_EQ(underWay->text(), "Train recruits   1/3");
    EXPECT_LT(taskRow(kTaskUnderWay)->worldBoundingBox().origin.y, taskRow(kDoneTask)->worldBoundingBox().origin.y)
        << "the task with the most points is row 0, the lowest";
    shot("daily-tasks");
    // A done task's prize is collected; one under way shows where to do it.
    EXPECT_TRUE(driver_.shows("doButton/Collect"));
    EXPECT_TRUE(driver_.shows("doButton/Show me"));
    EXPECT_FALSE(driver_.shows("Release"));

    driver_.tap(*child(*taskRow(kDoneTask), "doButton"));
    settle();
    const auto collected = server().received<proto::TaskRandomGetPoints_in>();
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0].taskid(), kDoneTask);
    EXPECT_EQ(taskRow(kDoneTask), nullptr) << "a new task takes its place";
    EXPECT_TRUE(driver_.shows("openedChestButton"));
    EXPECT_FALSE(driver_.shows("keyLayer"));
    shot("daily-chest");

    driver_.tap("openedChestButton");
    settle();
    EXPECT_EQ(server().received<proto::TaskRandomGetChest_in>().size(), 1u);
    EXPECT_FALSE(driver_.shows("NotificationWindow"));
    // Opening the chest uses up the points, and the count for the next one starts from nothing.
    EXPECT_EQ(Client::sharedInstance()->getTaskCenter()->getPoints(), 0);

    // The chest held a unique item of quality 4.
    driver_.wait("RareDrop");
    auto* found = dynamic_cast<engine::Label*>(driver_.find("RareDrop/layerDrop/Battle Fury"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->tintable()->color(), (engine::Color{153, 1, 210}));
    shot("rare-drop");
    driver_.tap("RareDrop/buttonOK");
    settle();
    EXPECT_FALSE(driver_.shows("RareDrop"));
    // The drop's window has to give its hold on touches back when it closes.
    EXPECT_TRUE(cityTakesTouches());
}

TEST_F(NoticeJourney, EachTasksShowMeLeadsWhereTheTaskIsDone) {
    struct Lead {
        int64_t task;
        std::string_view shows;
    };
    const Lead leads[] = {
        {7801, "BuildingUpgradeWindow/Fountain"},  // where the townsfolk meet
        {7802, "BuildingUpgradeWindow/Barracks"},
        {7803, "BuildingUpgradeWindow/Gold Mine"},
        {7804, "TargetFindView"},
        {7805, ""},  // an arrow on the clan house, whose members' cities may be visited
    };
    // Swaps the player's tasks for the five leads. None has any progress, so each row offers "Show
    // me" and not "Collect".
    server().with([&](sandbox::Realm& realm) {
        go::TaskData& data = *realm.user().mutable_taskdata();
        data.clear_random();
        for (const Lead& lead : leads) {
            go::TaskDataItem& item = *data.add_random();
            item.set_id(lead.task);
            item.set_points(1);
            item.set_current(0);
        }
    });
    testScreen::resize(window_, {1176, 664});
    enterCity();
    for (const Lead& lead : leads) {
        // Names the task in the message of any check that fails inside the loop.
        SCOPED_TRACE(lead.task);
        // Each lead closes the window, so it is opened again for the next task.
        openWindow(true);
        // Any filled row will do here; it only serves to reach the table that holds it.
        DailyQuestCell* any = findCell<DailyQuestCell>(
            driver_.wait("NotificationWindow"), [](DailyQuestCell& cell) { return cell.getManager() != nullptr; });
        ASSERT_NE(any, nullptr);
        // The player scrolls the list until the task's row shows.
        engine::TableView& table = tableOf(*any);
        DailyQuestCell* row = nullptr;
        // The order of the rows depends on the tasks' points and not on the leads array, so each
        // index is scrolled into view and its cell compared by id. The search stops at the first
        // match.
        for (size_t index = 0; !row && index < std::size(leads); ++index) {
            table.scrollToShow(index);
            driver_.advance(0.2f);
            auto* cell = dynamic_cast<DailyQuestCell*>(table.cellAtIndex(index));
            // cellAtIndex may give null or a cell that is not filled yet, so both are checked
            // before the task is read.
            if (cell && cell->getManager() && cell->getManager()->getTask()->getID() == lead.task) {
                row = cell;
            }
        }
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(driver_.shows("doButton/Show me"));
        // No arrow may be there beforehand, or the arrow on the clan house would prove nothing.
        ASSERT_FALSE(GuideController::sharedInstance()->hasArrows());
        driver_.tap(*child(*row, "doButton"));
        driver_.advance(0.5f);
        settle();
        EXPECT_FALSE(driver_.shows("NotificationWindow"));
        shot("show-me-" + std::to_string(lead.task));
        if (lead.shows.empty()) {
            EXPECT_TRUE(GuideController::sharedInstance()->hasArrows());
            EXPECT_TRUE(cityTakesTouches());
            // This lead opens no window, so there is nothing for the back key to close.
            continue;
        }
        EXPECT_TRUE(driver_.shows(lead.shows)) << driver_.dump();
        if (lead.task == 7804) {
            EXPECT_EQ(driver_.wait<TargetFindView>("TargetFindView").getCurrentTab(), TargetFindView::kPlayers)
                << "the other lords, whom the battles are won against";
        }
        driver_.back();
        settle();
        ASSERT_TRUE(cityTakesTouches()) << driver_.dump();
    }
}

TEST_F(NoticeJourney, AWaitingChestStopsTheGreenButton) {
    // A drop id other than zero stands for a chest that has been won and not opened yet.
    server().with([](sandbox::Realm& realm) { realm.user().mutable_taskdata()->set_randomdropid(7700); });
    enterCity();
    openWindow(true);
    EXPECT_TRUE(driver_.shows("openedChestButton"));
    driver_.tap(*child(*taskRow(kDoneTask), "doButton"));
    settle();
    EXPECT_TRUE(driver_.shows("Open the chest that is waiting first"));
    // The client refuses by itself, so the points are not asked for while the chest waits.
    EXPECT_TRUE(server().received<proto::TaskRandomGetPoints_in>().empty());
}

// A string literal cannot be a template argument, but a named array with static storage can.
constexpr char k1176x664[] = "1176x664";
// Bases are constructed in the order they are listed, so ScreenOf is in place before JourneyTest
// builds the game, and it is destroyed after it.
class SmallNoticeJourney : ScreenOf<k1176x664>, public NoticeJourney {};

TEST_F(SmallNoticeJourney, TheDailyChestIntoAFullGoldStoreAsksFirstAndThenTellsTheGoldLost) {
    // The chest's drop brings up to 500 gold, 5 diamonds and an item; the gold store is full.
    server().with([](sandbox::Realm& realm) {
        realm.user().mutable_taskdata()->set_randomdropid(7700);
        // Leaves no room at all for gold, which gives the "Room for 0 of 500" below.
        leaveRoom(realm, cm::GOLD, 0);
    });
    enterCity();
    openWindow(true);
    driver_.tap("openedChestButton");
    settle();
    EXPECT_TRUE(driver_.shows("AlertBox/Room for 0 of 500"));
    shot("daily-chest-into-full-stores");
    EXPECT_TRUE(server().received<proto::TaskRandomGetChest_in>().empty()) << "nothing is taken before the answer";

    // The player waits: the chest stays open for later.
    driver_.tap("AlertBox/closeButton");
    settle();
    EXPECT_FALSE(driver_.shows("AlertBox"));
    EXPECT_TRUE(driver_.shows("NotificationWindow/openedChestButton"));
    EXPECT_TRUE(server().received<proto::TaskRandomGetChest_in>().empty());

    // He goes to make room first: the window steps aside for the stores, and the chest waits.
    driver_.tap("openedChestButton");
    settle();
    driver_.tap("AlertBox/Upgrade");
    settle();
    EXPECT_FALSE(driver_.shows("NotificationWindow"));
    EXPECT_TRUE(server().received<proto::TaskRandomGetChest_in>().empty());
    driver_.back();
    settle();

    openWindow(true);
    driver_.tap("openedChestButton");
    settle();
    driver_.tap("AlertBox/Collect");
    settle();
    // Gives the toasts time to appear before they are read.
    driver_.advance(0.2f);
    ASSERT_EQ(server().received<proto::TaskRandomGetChest_in>().size(), 1u);
    EXPECT_FALSE(driver_.shows("NotificationWindow"));
    // The 5 diamonds arrive and all 500 gold are lost. The match allows further toasts, such as
    // one for the item.
    EXPECT_THAT(toasts(driver_), testing::IsSupersetOf({"Received: 5", "No room in storage, lost: 500"}));
    shot("daily-chest-gold-lost");
}

TEST_F(NoticeJourney, DeletingAsksFirstAndWaitsOutTheRefreshCooldown) {
    enterCity();
    openWindow(true);
    // The task of the most points is the lowest row, under the window's first view.
    const engine::Rect tasks = driver_.find("dailyQuestTableLayer")->worldBoundingBox();
    // Drags from 20 above the list's lower edge to 20 below its upper edge, which pulls the lowest
    // rows into view.
    driver_.drag({tasks.midX(), tasks.minY() + 20}, {tasks.midX(), tasks.maxY() - 20});
    driver_.advance(1);
    driver_.tap(*child(*taskRow(kTaskUnderWay), "deleteButton"));
    driver_.wait("DialogWindow");
    shot("delete-task");
    driver_.tap("Yes");
    settle();
    const auto forgotten = server().received<proto::TaskRandomForget_in>();
    ASSERT_EQ(forgotten.size(), 1u);
    EXPECT_EQ(forgotten[0].taskid(), kTaskUnderWay);
    // A forgotten task keeps its row, now cooling down, whereas a collected one is replaced by
    // another.
    EXPECT_TRUE(child(*taskRow(kTaskUnderWay), "inCooldownStateLayer")->isVisible());

    // Sets an hour's wait before the next refresh in two places: in the realm, and below in the
    // client, because changing the realm here does not tell the running client.
    server().with([](sandbox::Realm& realm) {
        realm.user().mutable_taskdata()->set_cooldownrefreshrandomtillms(realm.nowMs() + 3'600'000);
    });
    go::UpdateTaskData update;
    update.set_type(cm::CHANGE);
    update.set_cooldownrefreshrandomtillms(ProcessCenter::now() + 3'600'000);
    google::protobuf::RepeatedPtrField<go::UpdateTaskData> updates;
    *updates.Add() = update;
    Client::sharedInstance()->getTaskCenter()->update(updates);
    settle();
    driver_.tap(*child(*taskRow(kDoneTask), "deleteButton"));
    driver_.wait("DialogWindow");
    // While the wait lasts the dialog only informs: it offers OK and no Yes, and the count of
    // requests stays at the one from before.
    EXPECT_FALSE(driver_.shows("Yes"));
    driver_.tap("OK");
    settle();
    EXPECT_EQ(server().received<proto::TaskRandomForget_in>().size(), 1u);
}

TEST_F(NoticeJourney, AnotherPlayersEpicDropShowsForFiveSecondsAndFadesForThree) {
    // Done before the city is entered, so that the client already has the raised hall when the
    // find is pushed.
    server().with(raiseHallForEpicFinds);
    enterCity();
    server().with([](sandbox::Realm& realm) { realm.pushUpdate(epicFindOf(101, "Brannoch")); });
    settle();

    driver_.wait("EpicDropNotificationView");
    // The reference keeps the label alive while the view fades and is taken away.
    const engine::Ref<engine::Node> nick = driver_.find("EpicDropNotificationView/Brannoch");
    ASSERT_NE(nick, nullptr);
    EXPECT_EQ(nick->tintable()->color(), kRedText) << "a stranger";
    shot("epic-drop");
    // The times add up from when the pop-up is found: at 4.5 seconds it is still opaque, at 6.5 it
    // is halfway through the fade that runs from 5 to 8, and at 8.5 it is gone.
    driver_.advance(4.5f);
    EXPECT_EQ(nick->tintable()->opacity(), 255);
    driver_.advance(2);
    ASSERT_TRUE(driver_.shows("EpicDropNotificationView"));
    EXPECT_LT(nick->tintable()->opacity(), 255);
    driver_.advance(2);
    EXPECT_FALSE(driver_.shows("EpicDropNotificationView"));
}

TEST_F(SmallNoticeJourney, TheOlderWindowsChestIntoAFullGoldStoreAsksFirstToo) {
    server().with([](sandbox::Realm& realm) {
        realm.user().mutable_taskdata()->set_randomdropid(7700);
        leaveRoom(realm, cm::GOLD, 0);
    });
    enterCity();
    // The character comes out while a raid is on its way: Mirela warns two minutes before she strikes.
    for (int frame = 0; frame < 59; ++frame) {
        step(30);
    }
    driver_.waitUntil([] { return notices().exists(NT_UNDER_ATTACK); });
    // Used twice, as the way to the stores closes the window. The half second lets the character
    // come out before its button is tapped, and the raid must still be on its way at the second
    // visit.
    const auto openTasks = [&] {
        driver_.advance(0.5f);
        driver_.tap("notificationTroll/buttonOpenNotif");
        settle();
        auto& view = driver_.wait<NotificationsView>("NotificationsView");
        driver_.tap(*view.getTabButton(NotificationsView::TAB_TASKS));
        settle();
    };
    openTasks();
    driver_.tap("dailyCollectButton");
    settle();
    EXPECT_TRUE(driver_.shows("AlertBox/Room for 0 of 500"));
    driver_.tap("AlertBox/Upgrade");
    settle();
    EXPECT_FALSE(driver_.shows("NotificationsView")) << "the window steps aside for the stores";
    EXPECT_TRUE(server().received<proto::TaskRandomGetChest_in>().empty());
    driver_.back();
    settle();
    openTasks();
    driver_.tap("dailyCollectButton");
    settle();
    driver_.tap("AlertBox/Collect");
    settle();
    driver_.advance(0.2f);
    EXPECT_EQ(server().received<proto::TaskRandomGetChest_in>().size(), 1u);
    EXPECT_THAT(toasts(driver_), testing::Contains("No room in storage, lost: 500"));
}

TEST_F(NoticeJourney, TheOlderWindowListsTheCharactersNoticesAndItsTasksFillTheChest) {
    enterCity();
    CityView& city = *CityView::current();
    // Called directly, because without a raid on its way the character whose button leads here is
    // not out.
    city.onNotificationsPress();
    auto& view = driver_.wait<NotificationsView>("NotificationsView");
    EXPECT_EQ(view.getTab(), NotificationsView::TAB_NOTIFICATIONS);
    const auto& listed = view.getNotificationsTable()->getNotices();
    EXPECT_FALSE(listed.empty());
    // The tasks have a tab of their own, so their notice is left out of this list.
    EXPECT_TRUE(std::none_of(listed.begin(), listed.end(), [](auto& notice) { return notice.type == NT_RANDOM_TASK; }));
    EXPECT_TRUE(driver_.shows("NotificationCellView"));
    shot("older-notices");

    AdvancedWindow* frame = nullptr;
    // The frame with the bell and the close button lies above the view, so the search climbs
    // through the parents and ends at the first AdvancedWindow or at the root.
    for (engine::Node* node = &view; node && !frame; node = node->parent()) {
        frame = dynamic_cast<AdvancedWindow*>(node);
    }
    ASSERT_NE(frame, nullptr);
    // The bell that hangs from the window's top edge stays clear of what lies under it, in both tabs.
    const auto bell = drawnBox(*findNamed<engine::Node>(*frame, "topLayer"));
    ASSERT_TRUE(bell);
    // The bell's lower edge may overlap the upper edge of what lies under it by one unit: with the
    // bell down to 600, a box up to 601 passes and one up to 602 fails. A failed ASSERT leaves
    // just this lambda, and the test goes on.
    const auto expectClear = [&](const engine::Node& under, const char* what) {
        const auto box = drawnBox(under);
        ASSERT_TRUE(box) << what;
        EXPECT_GE(bell->minY() + 1, box->maxY()) << "the bell hangs over " << what;
    };
    const NotificationCellView* top = nullptr;
    // Visits all the rows and keeps the highest one that is really drawn. Rows that are clipped
    // away give no box and are skipped.
    findCell<NotificationCellView>(view, [&](NotificationCellView& row) {
        if (drawnBox(row) && (!top || row.worldBoundingBox().maxY() > top->worldBoundingBox().maxY())) {
            top = &row;
        }
        return false;
    });
    ASSERT_NE(top, nullptr);
    expectClear(*top, "the first notice");

    driver_.tap(*view.getTabButton(NotificationsView::TAB_TASKS));
    settle();
    EXPECT_EQ(view.getTab(), NotificationsView::TAB_TASKS);
    EXPECT_TRUE(driver_.shows("progressNode/7/10"));
    EXPECT_TRUE(driver_.shows("layerChestClosed"));
    // Here the first task in the list has the most points, as row 0 has in the newer window, where
    // that row lies at the bottom.
    EXPECT_EQ(view.getNotificationsRandomTable()->getTasks().front()->getID(), kTaskUnderWay) << "most points first";
    expectClear(*findNamed<engine::Node>(view, "dailyLayer"), "the chest's panel");
    shot("older-tasks");

    auto* done = findCell<NotificationStoryCellView>(
        view, [](NotificationStoryCellView& row) { return row.getModel()->getID() == kDoneTask; });
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(dynamic_cast<engine::Button&>(*child(*done, "confirmButton")).title(), "Collect");
    driver_.tap(*child(*done, "confirmButton"));
    settle();
    ASSERT_EQ(server().received<proto::TaskRandomGetPoints_in>().size(), 1u);
    EXPECT_TRUE(driver_.shows("layerChestOpened"));
    EXPECT_FALSE(driver_.shows("progressNode"));

    driver_.tap("dailyCollectButton");
    settle();
    EXPECT_EQ(server().received<proto::TaskRandomGetChest_in>().size(), 1u);

    // Closing by the frame's own button has to return the city to its resting state, too.
    driver_.tap(*frame->getCloseButton());
    settle();
    EXPECT_TRUE(city.isInState(CityStateId::Look));
    // In this window the notices are checked as seen after it closes; in the newer one they
    // already are once it has opened.
    for (const auto& [id, notice] : notices().getNotificationMap()) {
        EXPECT_FALSE(notice.isNew()) << "closing marks every notice seen: " << id;
    }
}

TEST_F(NoticeJourney, TheCharactersButtonOpensTheOlderWindowWhoseTasksLeadAwayOrGoAndWhoseChestExplainsItself) {
    enterCity();
    // The character comes out while a raid is on its way: Mirela warns two minutes before she strikes.
    for (int frame = 0; frame < 59; ++frame) {
        step(30);
    }
    driver_.waitUntil([] { return notices().exists(NT_UNDER_ATTACK); });
    driver_.advance(0.5f);
    driver_.tap("notificationTroll/buttonOpenNotif");
    settle();
    auto& view = driver_.wait<NotificationsView>("NotificationsView");
    EXPECT_EQ(view.getTab(), NotificationsView::TAB_NOTIFICATIONS);
    driver_.tap(*view.getTabButton(NotificationsView::TAB_TASKS));
    settle();
    ASSERT_EQ(view.getTab(), NotificationsView::TAB_TASKS);
    // Searches again at each use, because forgetting a task may rebuild the rows.
    const auto row = [&](int64_t task) {
        return findCell<NotificationStoryCellView>(
            view, [&](NotificationStoryCellView& each) { return each.getModel()->getID() == task; });
    };

    driver_.tap("dropInfoButton");
    settle();
    ASSERT_TRUE(driver_.shows("ShopInfoView/The daily chest")) << driver_.dump();
    shot("older-chest-info");
    // The back key takes away the explanation and has to leave the window under it open.
    driver_.back();
    settle();
    EXPECT_FALSE(driver_.shows("ShopInfoView"));
    ASSERT_TRUE(driver_.shows("NotificationsView"));

    // A task may be given up, after a question, and lies cooling down.
    ASSERT_NE(row(kDoneTask), nullptr);
    driver_.tap(*child(*row(kDoneTask), "forgetButton"));
    driver_.wait("AlertBox");
    // Saying no must send nothing, so the one request counted further down can only come from the
    // "Yes".
    driver_.tap("AlertBox/Cancel");
    settle();
    EXPECT_TRUE(server().received<proto::TaskRandomForget_in>().empty());
    driver_.tap(*child(*row(kDoneTask), "forgetButton"));
    driver_.wait("AlertBox");
    driver_.tap("AlertBox/Yes");
    settle();
    const auto forgotten = server().received<proto::TaskRandomForget_in>();
    ASSERT_EQ(forgotten.size(), 1u);
    EXPECT_EQ(forgotten[0].taskid(), kDoneTask);
    EXPECT_TRUE(child(*row(kDoneTask), "timerLayer")->isVisible());

    // A task under way leads to where it is done: this one to the barracks.
    ASSERT_NE(row(kTaskUnderWay), nullptr);
    driver_.tap(*child(*row(kTaskUnderWay), "aboutButton"));
    settle();
    EXPECT_TRUE(driver_.shows("BuildingUpgradeWindow/Barracks"));
    EXPECT_FALSE(driver_.shows("NotificationsView"));
}

TEST_F(NoticeJourney, OnTheMapTheCharactersButtonOpensTheNoticesAndTheBackKeyClosesThem) {
    enterCity();
    // The character is out on the map only while the raid is on its way, so the time is first run
    // to 30 seconds before the strike, as in the city.
    for (int frame = 0; frame < 59; ++frame) {
        step(30);
    }
    driver_.waitUntil([] { return notices().exists(NT_UNDER_ATTACK); });
    driver_.tap("mapButton");
    driver_.wait("MapView");
    settle();
    driver_.advance(0.5f);
    driver_.tap("notificationTroll/buttonOpenNotif");
    settle();
    auto& view = driver_.wait<NotificationsView>("NotificationsView");
    EXPECT_EQ(view.getTab(), NotificationsView::TAB_NOTIFICATIONS);
    EXPECT_NE(view.getNotificationsTable()->getNotifByType(NT_UNDER_ATTACK), nullptr);
    shot("older-notices-on-the-map");
    // The first press of the back key belongs to the window; the map under it must not react to
    // the same press.
    driver_.back();
    settle();
    EXPECT_FALSE(driver_.shows("NotificationsView"));
    EXPECT_TRUE(driver_.shows("MapView"));
}

TEST_F(NoticeJourney, VisitingFriendsWithoutASocialAccountOffersOne) {
    enterCity();
    // Both conditions are needed for the offer: the notice that asks for visits, and a player
    // without a social account.
    ASSERT_TRUE(notices().exists(NT_FRIEND_CLICKS));
    ASSERT_FALSE(Settings::sharedInstance()->isUserAuthorizedFacebook());
    openWindow(false);
    NotificationCell* row = noticeRow(NT_FRIEND_CLICKS);
    ASSERT_NE(row, nullptr);
    engine::Node* table = row->parent();
    while (table && !dynamic_cast<engine::TableView*>(table)) {
        table = table->parent();
    }
    ASSERT_NE(table, nullptr);
    // The row may lie out of view, and its button can be tapped only once it has been scrolled in.
    static_cast<engine::TableView*>(table)->scrollToShow(row->index());
    driver_.advance(0.2f);
    driver_.tap(*child(*row, "helpButton"));
    driver_.advance(0.5f);
    settle();
    EXPECT_FALSE(driver_.shows("NotificationWindow"));
    EXPECT_TRUE(driver_.shows("SocialOfferView")) << "the friends are those of a social account";
    shot("visit-friends");
}

TEST_F(NoticeJourney, TheDailyQuestNoticeCountsTheQuestsDoneAndLeadsToTheFindersEvents) {
    constexpr int kEventsTab = 2;
    enterCity();
    EXPECT_FALSE(notices().exists(NT_DAILY_QUESTS)) << "no quest is done yet today";

    // The player beats one of the day's event camps; the server tells the day's objects again.
    server().with([](sandbox::Realm& realm) {
        for (const go::NextTarget& offer : sandbox::finderOffers(realm)) {
            if (offer.tab() == kEventsTab && offer.has_towertypeid()) {
                return sandbox::completeDailyObject(realm, offer.x(), offer.y(), offer.towertypeid());
            }
        }
        ADD_FAILURE() << "the day has no event camp";
    });
    settle();
    // A count that changes only updates a notice that is there; the city raises it when it next opens.
    EXPECT_FALSE(notices().exists(NT_DAILY_QUESTS));
    // Going to the map and back makes the city open anew, and that is what raises the notice.
    driver_.tap("mapButton");
    driver_.wait("MapView");
    settle();
    driver_.tap("cityButton");
    awaitCity();
    ASSERT_TRUE(notices().exists(NT_DAILY_QUESTS));
    EXPECT_EQ(notices().getNotification(NT_DAILY_QUESTS)->text, "1/3") << "done of the day's three";

    // A restart hears the same day.
    dropAndAwaitCity();
    ASSERT_TRUE(notices().exists(NT_DAILY_QUESTS));
    EXPECT_EQ(notices().getNotification(NT_DAILY_QUESTS)->text, "1/3");

    // The row lies below the fold: the player scrolls down to it. It counts the quests left.
    openWindow(false);
    NotificationCell* row = noticeRow(NT_DAILY_QUESTS);
    // Any row of the window leads to the table. Its box on the screen gives the swipes their start
    // and end points.
    const engine::Rect list = tableOf(*findCell<NotificationCell>(driver_.wait("NotificationWindow"), [](auto&) {
                                  return true;
                              })).worldBoundingBox();
    // Each swipe moves the finger up over 60 percent of the list's height, from 0.2 to 0.8, and
    // the row is looked for again after the list comes to rest. Eight swipes are the limit, so a
    // row that never shows ends in the check below and not in an endless loop.
    for (int swipe = 0; !row && swipe < 8; ++swipe) {
        driver_.drag({list.midX(), list.minY() + list.size.height * 0.2f},
                     {list.midX(), list.minY() + list.size.height * 0.8f});
        driver_.advance(1);
        row = noticeRow(NT_DAILY_QUESTS);
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getManager()->getTitleString(), "Daily quests");
    EXPECT_EQ(row->getManager()->getSubtitleString(), "Quests left");
    // The notice holds the quests done, 1/3, while the row tells those left: 3 - 1 = 2, so 2/3.
    EXPECT_EQ(row->getManager()->getCountString(), "2/3");
    shot("daily-quest-notice");
    driver_.tap(*child(*row, "helpButton"));
    TargetFindView& finder = driver_.wait<TargetFindView>("TargetFindView");
    settle();
    EXPECT_EQ(finder.getCurrentTab(), kEventsTab);
    driver_.back();
    settle();

    // The next day has nothing done, and the notice goes.
    const int64_t dayEnd =
        server().with([](sandbox::Realm& realm) { return sandbox::dailyQuestObject(realm).regeneratat(); });
    // Runs the game in steps of 60 until the client's own clock has passed the day's end, so the
    // change of day happens while the player is in the city.
    while (ProcessCenter::now() < dayEnd) {
        step(60);
    }
    settle();
    EXPECT_FALSE(notices().exists(NT_DAILY_QUESTS));
}

}  // namespace
