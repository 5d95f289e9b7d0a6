/*
 * Feeds fight letters through the post office and checks the notice counts they produce while the
 * map is on screen, without logging in to a server.
 */
#include <gtest/gtest.h>

#include "fight.pb.h"

#include "logic/model/Client.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "screens/map/MapView.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"

namespace {

class MapHud : public ViewTest {
protected:
    MapHud() { map_ = show(loadLayout<MapView>("screenMap")); }

    static GameNotificationCenter& notices() { return *Client::sharedInstance()->getGameNotificationCenter(); }

    // A type that has no notice is counted as zero, so tests need not tell the two apart.
    static int countOf(NoticeType type) {
        const GameNotification* notice = notices().getNotification(type);
        return notice ? notice->count : 0;
    }

    MapView* map_ = nullptr;
};

TEST_F(MapHud, UnreadFightReportsCountByStatusAndAReportWithoutOneCountsNowhere) {
    ASSERT_NE(map_, nullptr);
    google::protobuf::RepeatedPtrField<go::Letter> letters;
    int64_t id = 0;
    const auto add = [&](go::LetterType type, std::string data) {
        // Ids count up from 1, so the letters stay distinct.
        go::Letter& letter = *letters.Add();
        letter.set_id(++id);
        letter.set_lettertype(type);
        letter.set_data(std::move(data));
        letter.set_posttimems(10);
    };
    // Reports written after the player last looked at them are unread.
    Client::sharedInstance()->getClientData().set_battlesviewedms(1);
    for (const cm::FightStatus status :
         {cm::WINNER, cm::WINNER_SPOT_MADE, cm::NOFIGHT_COOLDOWN, cm::NOFIGHT_INVADER_ARMY_NOT_FOUND}) {
        proto::FightEnd_ntfc_task fight;
        fight.set_status(status);
        // The partial form serializes even when required fields are unset, as only the status
        // matters here.
        add(go::BATTLE, fight.SerializePartialAsString());
    }
    add(go::BATTLE, "");
    // A single byte is no complete report: a field begins and its value is missing. Like the empty
    // data above, it must add to no count.
    add(go::BATTLE, "\x08");
    PostOffice& post = *Client::sharedInstance()->getPostOffice();
    post.updateLetters(letters);
    // Called after the letters are in, since the counts are made from what the post office then
    // holds.
    post.onPostChanged();

    EXPECT_EQ(countOf(NT_BATTLE_WIN), 2);
    // Six letters give three counted: both winner statuses as wins, and only one of the two
    // NOFIGHT statuses.
    EXPECT_EQ(countOf(NT_BATTLE_NOFIGHT), 1);
    EXPECT_FALSE(notices().exists(NT_BATTLE_LOSE));
    shot("map-hud");
}

}  // namespace
