/*
 * Drives a running sandbox server the way a game client would, through plain HTTP and through
 * framed messages on its game and chat links, and checks what comes back. Peers hold the client
 * end of a connection, while Sandbox::with reaches behind the wire into the Realm to arrange state
 * or read it for comparison. Time and delivery are steered by calls such as advance, hold,
 * release, settle and awaitHttp instead of sleeps, so a check that nothing has arrived must follow
 * the call that proves the server got that far. Tests of saves run several sandboxes on one file,
 * and the earlier one has to end before the next opens it.
 */
#include <fstream>
#include <random>

#include <gmock/gmock.h>
#include <google/protobuf/io/gzip_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include "army_command.pb.h"
#include "fight.pb.h"
#include "guild.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Peer.h"
#include "sandbox/features/Clan.h"

namespace sandbox {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// The reading at which the clocks here are stopped, in milliseconds. As it is fixed, expected
// times can be written as sums, such as kStartMs + 599'000 after the clock is advanced by 599 s.
constexpr std::int64_t kStartMs = 1'700'000'000'000;

// Gives a test its own server and its own scratch folder. The default server is started without a
// save file, so it leaves nothing in the folder; tests that need a save start further sandboxes
// with a path inside it.
class SandboxTest : public testing::Test {
protected:
    SandboxTest() { fs::create_directories(folder); }
    // This body runs before the members are destroyed, so `server` is still alive when the folder
    // goes. Sandboxes that a test declares locally have ended by then and no longer use their
    // saves.
    ~SandboxTest() override { fs::remove_all(folder); }

    int httpPort() { return std::stoi(server.baseUrl().substr(server.baseUrl().rfind(':') + 1)); }

    // Speaks HTTP by hand and returns the reply unparsed, with status line, headers and body. That
    // lets tests look at replies that an HTTP client would reject, such as a body shorter than its
    // announced length.
    std::string get(const std::string& target) {
        Peer peer(httpPort());
        peer.write("GET " + target + " HTTP/1.1\r\n\r\n");
        return peer.read(SIZE_MAX);
    }

    // Fetches a target and parses its body as the protobuf message File. The name decides the
    // format: a target ending in ".gz" is inflated first, any other is parsed as it stands.
    template <class File>
    File download(const std::string& target) {
        const std::string response = get(target);
        const std::string body = response.substr(response.find("\r\n\r\n") + 4);
        // This stream reads from `body` without copying it, so `body` has to outlive the parse.
        // The gzip stream on top reads nothing until it is asked, so it does no harm for a plain
        // body.
        google::protobuf::io::ArrayInputStream bytes(body.data(), static_cast<int>(body.size()));
        google::protobuf::io::GzipInputStream inflated(&bytes);
        File file;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns File. After a failed parse the caller goes on with
        // whatever was read.
        EXPECT_TRUE(target.ends_with(".gz") ? file.ParseFromZeroCopyStream(&inflated) : file.ParseFromString(body));
        return file;
    }

    /// Buys the personal offer with any receipt.
    static cm::ErrorCodes buyOffer(Peer& peer, std::int64_t offerId) {
        // Buying takes two steps: PurchaseInit opens the purchase and returns a payload, and that
        // payload is sent back as the receipt in ConfirmPayment. The result is the code of the
        // second step.
        proto::PurchaseInit_in start;
        start.set_contextactionid(offerId);
        proto::ConfirmPayment_in confirm;
        confirm.set_payload(peer.ask<proto::PurchaseInit_out>(std::move(start)).payload());
        return peer.ask<proto::ConfirmPayment_out>(std::move(confirm)).code();
    }

    // The random number keeps test processes that run at the same time out of each other's
    // folders.
    const fs::path folder = fs::temp_directory_path() / ("vorn-sandbox-" + std::to_string(std::random_device()()));
    // A stopped clock moves when a test calls advance, so replies that carry the time can be
    // compared exactly.
    Sandbox server{{.clock = stoppedAt(kStartMs)}};
};

TEST_F(SandboxTest, ServesWhatAColdStartDownloads) {
    const auto config = download<go::StartUpInfo>("/123/gdata/local.cfg");
    // The configuration has to name the port that this server really listens on, since a client
    // learns the address of the game link from here.
    EXPECT_EQ(config.gameurl(), "127.0.0.1:" + std::to_string(server.port(Link::Game)));
    EXPECT_THAT(config.chaturl(), testing::MatchesRegex("127.0.0.1:[0-9]{4}"));

    const auto data = download<go::VersionData>("/1/gdata/static.bin.gz");
    EXPECT_TRUE(data.globalconstants(0).has_changenickprice());
    EXPECT_FALSE(data.citytypes(0).tiles().empty());

    const auto language = download<go::VersionData>("/1/gdata/lang.de.bin.gz");
    // Each building type refers to its title and description by id. Both must be found in the
    // separately served language file; a failure prints the id of the type that lacks its text.
    for (const auto& type : data.buildingtypes()) {
        EXPECT_TRUE(findById(language.locstrings(), type.titleid())) << type.id();
        EXPECT_TRUE(findById(language.locstrings(), type.descriptionid())) << type.id();
    }
    EXPECT_FALSE(download<go::VersionData>("/9/gdata/news.GOOGLE.bin").newsarticle().empty());
    EXPECT_THAT(get("/api/v1/key/evt/?n=a%20b"), StartsWith("HTTP/1.1 200"));
    // The request log keeps the target as sent, with its query and with "%20" left encoded. back()
    // is the latest request, so this check has to come before the next get.
    EXPECT_EQ(server.httpRequests().back().target, "/api/v1/key/evt/?n=a%20b");
    EXPECT_THAT(get("/missing"), StartsWith("HTTP/1.1 404"));

    Peer game(server);
    game.logIn();
    // The version that the login leaves in the peer must agree with the one in the downloaded
    // configuration, or the two ways of learning it would contradict each other.
    EXPECT_EQ(game.version, static_cast<std::uint32_t>(config.staticversion()));
}

TEST_F(SandboxTest, CutsAndStallsHttpReplies) {
    // The length header still announces the six bytes of "abcdef", but two are sent. The reply
    // therefore ends in "ab" right after the blank line that closes the headers.
    server.onHttp("/cut", {.body = "abcdef", .cutAfter = 2});
    EXPECT_THAT(get("/cut"), testing::AllOf(HasSubstr("Content-Length: 6"), EndsWith("\r\nab")));

    server.onHttp("/slow", {.body = "late", .stall = true});
    Peer released(httpPort());
    released.write("GET /slow HTTP/1.1\r\n\r\n");
    // Waits until the request has reached the server. Without this, the next check could pass
    // merely because the server had not read the request yet.
    ASSERT_TRUE(server.awaitHttp("/slow"));
    EXPECT_FALSE(released.hasInput());
    server.release();
    EXPECT_THAT(released.read(SIZE_MAX), EndsWith("late"));

    // Still stalled when the sandbox ends, which must not hang.
    Peer abandoned(httpPort());
    abandoned.write("GET /slow HTTP/1.1\r\n\r\n");
    // The count is 2 because the released request to the same target was the first. Once the
    // second has arrived, the test ends with its reply outstanding, and the destructor of `server`
    // has to cope with that.
    ASSERT_TRUE(server.awaitHttp("/slow", 2));
}

TEST_F(SandboxTest, AnswersEveryRequestWithACompleteReplyThatEchoesIt) {
    int answered = 0;
    for (const Link link : {Link::Game, Link::Chat}) {
        const auto* ids = link == Link::Game ? proto::MessageIds_descriptor() : cd::MessageIds_descriptor();
        for (int i = 0; i < ids->value_count(); ++i) {
            // Walks the message ids of both links through their enum descriptors, so an id added
            // to the protocol is covered without a change here. Ids for which newRequest returns
            // null have no request to send and are skipped.
            const Operation operation(link, ids->value(i)->number());
            const auto request = newRequest(operation);
            if (!request) {
                continue;
            }
            SCOPED_TRACE(ids->value(i)->name());
            // Required fields have to be set before serializing, as protobuf treats a message that
            // lacks them as an error. The peer is new for every request, so leftovers of one
            // answer cannot be taken for the next.
            fillRequired(*request);
            Peer peer(server, link);
            peer.send(operation.id, request->SerializeAsString());
            const Frame frame = peer.receive();
            EXPECT_EQ(frame.operation, operation);
            const auto reply = newReply(*request);
            // ParseFromString fails on missing required fields as well as on broken bytes, which
            // makes it the test for a complete reply.
            ASSERT_TRUE(reply->ParseFromString(frame.payload));
            // Some replies have no such field, and then the lookup gives null. Where it exists, it
            // has to be set; its content is not compared here.
            if (const auto* echo = reply->GetDescriptor()->FindFieldByName("inData")) {
                EXPECT_TRUE(reply->GetReflection()->HasField(*reply, echo));
            }
            ++answered;
        }
    }
    // Guards against an empty success: if newRequest returned null for nearly everything, the
    // loops would pass without having tested much.
    EXPECT_GT(answered, 200);
}

TEST_F(SandboxTest, ReassemblesRequestsAndSurvivesBadOnes) {
    Peer peer(server);
    // The length 11 is spelled out because the literal contains zero bytes, at the first of which
    // a plain C string would end. One frame is sent a byte at a time, and no answer may come
    // before its last byte.
    for (const char byte : std::string("\0\0\0\x07\0\0\0\x01\xC8\x01\x64", 11)) {
        EXPECT_FALSE(peer.hasInput());
        peer.write({byte});
        // Lets the server deal with this byte before the loop looks for input again; otherwise a
        // premature answer could go unnoticed.
        server.settle();
    }
    const auto echo = peer.receive<proto::Echo_out>();
    EXPECT_EQ(echo.code(), cm::OK);
    EXPECT_EQ(echo.indata().reqnum(), 100);

    // The id 999'999 is unknown and gets no reply, so the next frame received already belongs to
    // the broken Echo. That one has a known id but a payload that does not parse, and is answered
    // with an error code. All three ids still appear in the server's list.
    peer.send(999'999, "");
    peer.send(proto::Echo, "\xFF");
    EXPECT_EQ(peer.receive<proto::Echo_out>().code(), cm::INCORRECTDATA);
    EXPECT_THAT(server.receivedIds(), ElementsAre(proto::Echo, 999'999, proto::Echo));

    // A frame of length zero has no room even for the message id. The server closes the
    // connection, which the peer sees as an empty read.
    peer.write(std::string(4, '\0'));
    EXPECT_EQ(peer.read(1), "");
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(SandboxTest, AppliesEachFaultToOneRequest) {
    int handled = 0;
    server.on([&](Realm&, const proto::Echo_in&, proto::Echo_out&) { ++handled; });
    // The three faults are set up in advance and used up in this order, one for each Echo that
    // arrives: the first is refused, the second gets a garbled reply and the third gets none until
    // release.
    server.refuse(proto::Echo, cm::BUSY);
    server.corrupt(proto::Echo);
    server.withhold(proto::Echo);

    Peer peer(server);
    EXPECT_EQ(peer.ask<proto::Echo_out>(proto::Echo_in()).code(), cm::BUSY);
    peer.send(proto::Echo_in());
    // The partial parse accepts missing required fields, so its failure proves that the bytes
    // themselves are broken.
    EXPECT_FALSE(proto::Echo_out().ParsePartialFromString(peer.receive().payload));

    peer.send(proto::Echo_in());
    ASSERT_TRUE(server.await(proto::Echo, 3));
    // The first call returns true and the second false, so a withheld reply by itself does not
    // keep settle returning true. Only after this does the lack of input mean that the reply is
    // being held back.
    EXPECT_TRUE(server.settle());
    EXPECT_FALSE(server.settle());
    EXPECT_FALSE(peer.hasInput());
    server.release();
    EXPECT_EQ(peer.receive<proto::Echo_out>().code(), cm::OK);
    EXPECT_EQ(peer.ask<proto::Echo_out>(proto::Echo_in()).code(), cm::OK);
    // Four Echo requests have been sent by now, but the refused one never reached the handler: 4 -
    // 1 = 3. The garbled and the withheld one were handled normally, as those faults affect the
    // reply.
    EXPECT_EQ(handled, 3);

    // Calling drop from inside a handler ends the connection instead of answering, so the read
    // comes back empty.
    server.on([&](Realm&, const proto::Echo_in&, proto::Echo_out&) { server.drop(); });
    peer.send(proto::Echo_in());
    EXPECT_EQ(peer.read(1), "");
}

TEST_F(SandboxTest, TricklesHeldOutput) {
    Peer peer(server);
    server.hold();
    server.sendBytes(Link::Game, "abcd");
    EXPECT_FALSE(peer.hasInput());
    // trickle returns how many bytes are still held: of the four in "abcd", one goes out and 3
    // remain. resume then sends the rest in order.
    EXPECT_EQ(server.trickle(1), 3u);
    EXPECT_EQ(peer.read(1), "a");
    EXPECT_FALSE(peer.hasInput());
    server.resume();
    EXPECT_EQ(peer.read(3), "bcd");
}

TEST_F(SandboxTest, DefersPushesUntilTheLoginIsCompleteAndEchoesInTime) {
    Peer peer(server);
    // Sends the bare login message instead of calling logIn, so that the login is still unfinished
    // when the update is pushed below.
    const auto login = peer.ask<proto::Login_out>(proto::Login_in());
    EXPECT_EQ(login.user().lastlogintimems(), kStartMs);
    EXPECT_EQ(login.country().cities(0).building(0).buildingtypeid(), 1702);

    server.with([](Realm& realm) { realm.pushUpdate({}); });
    // ask takes the next frame as its reply. The update was pushed earlier, so getting the
    // GetABTests reply here shows that the push was kept back; it follows once this step is done,
    // after the hospital notification.
    EXPECT_EQ(peer.ask<proto::GetABTests_out>(proto::GetABTests_in()).code(), cm::OK);
    // Every login brings the list of the wounded first.
    EXPECT_EQ(peer.receive<proto::Notification_out>().message(), proto::UpdateHospitalInfo_ntfc);
    proto::Update_ntfc_task task;
    ASSERT_TRUE(task.ParseFromString(peer.receive<proto::Notification_out>().data()));
    EXPECT_EQ(task.update().servertimems(), kStartMs);

    // Moving the stopped clock is enough to bring the Echo notification, with no real waiting. The
    // season's end must then lie beyond the advanced time, not just beyond the start.
    server.advance(599s);
    EXPECT_EQ(peer.receive<proto::Notification_out>().message(), proto::Echo_ntfc);
    EXPECT_GT(peer.ask<proto::GuildGetSeasonEndTime_out>(proto::GuildGetSeasonEndTime_in()).endsatmillis(),
              kStartMs + 599'000);
}

TEST_F(SandboxTest, KeepsThePlayerAndTheirConsentBetweenRuns) {
    const auto saveFile = folder / "player.save";
    {
        Sandbox first({.saveFile = saveFile});
        first.with([](Realm& realm) {
            realm.player().set_consent_required(true);
            // The hash sign, the trailing space and the line break are characters that a text
            // format could misread or trim, so the name shows whether a save restores strings
            // exactly.
            realm.user().set_nickname("#record \n");
        });
        EXPECT_EQ(Peer(first).logIn().code(), cm::CONSENT_REQUIRED);
        EXPECT_EQ(Peer(first).logIn(true).code(), cm::OK);
    }
    {
        Sandbox second({.saveFile = saveFile});
        Peer peer(second);
        // Logs in without passing consent again, as it was given in the first run. After it is
        // revoked, the same peer is asked for it once more.
        EXPECT_EQ(peer.logIn().nickname(), "#record \n");
        peer.ask<proto::RevokeConsent_out>(proto::RevokeConsent_in());
        EXPECT_EQ(peer.logIn().code(), cm::CONSENT_REQUIRED);
    }
    // The stream is a temporary, closed at the end of the statement, so the stray brace is on disk
    // before the third sandbox reads the file. That sandbox has to start all the same and keep the
    // damaged file under another name.
    std::ofstream(saveFile, std::ios::app) << "}";
    Sandbox third({.saveFile = saveFile});
    EXPECT_EQ(Peer(third).logIn().code(), cm::OK);
    EXPECT_TRUE(fs::exists(folder / "player.save.damaged"));
}

TEST_F(SandboxTest, ASavedPlayerKeepsNoAddressOfTheRunThatSavedIt) {
    const auto saveFile = folder / "player.save";
    const std::string picture = "/gdata/defavas/avatar_wizard.png";
    {
        Sandbox first({.saveFile = saveFile});
        Peer(first).logIn();
        first.with([&](Realm& realm) {
            // As a report of an earlier run keeps them, on a port that this run does not serve.
            auto& letter = *realm.record<proto::Inbox_ntfc_task>("letters").add_letters();
            letter.mutable_sender_()->set_avatarurl("http://127.0.0.1:1" + picture);
            // An address on a foreign host has to come back unchanged, which shows that not every
            // URL in a save is rewritten.
            letter.set_recipienttitle("https://example.org:443/elsewhere.png");
            proto::FightEnd_ntfc_task report;
            report.mutable_attacker()->set_avatarurl("http://127.0.0.1:1" + picture);
            auto& battle = *realm.record<proto::Inbox_ntfc_task>("letters").add_letters();
            battle.set_lettertype(go::BATTLE);
            // The report is a serialized message inside a bytes field of the letter, so correcting
            // its address means parsing that field too. The partial form is used because required
            // fields of the report are not set.
            battle.set_data(report.SerializePartialAsString());
        });
    }
    Sandbox second({.saveFile = saveFile});
    second.with([&](Realm& realm) {
        const auto& letters = realm.record<proto::Inbox_ntfc_task>("letters").letters();
        ASSERT_GE(letters.size(), 2);
        // The two letters were added last, so they are found from the end, whatever letters the
        // player already had. The size check above keeps the index from going negative.
        const go::Letter& letter = letters[letters.size() - 2];
        EXPECT_EQ(letter.sender_().avatarurl(), second.baseUrl() + picture);
        EXPECT_EQ(letter.recipienttitle(), "https://example.org:443/elsewhere.png");
        proto::FightEnd_ntfc_task report;
        ASSERT_TRUE(report.ParsePartialFromString(letters.rbegin()->data()));
        EXPECT_EQ(report.attacker().avatarurl(), second.baseUrl() + picture);
    });
    // Fetches the picture for real: an address that is merely rewritten to the new port would be
    // useless if nothing were served there.
    const auto avatar = httplib::Client(second.baseUrl()).Get(picture);
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->status, 200);
}

// The game keeps its letters under the player's id, so two saves must never be one player.
TEST_F(SandboxTest, GivesEachNewSaveAPlayerOfItsOwnAndKeepsItBetweenRuns) {
    EXPECT_EQ(Peer(server).logIn().user().id(), World::kSamplePlayerId);

    // What the world's samples say of the player, seen from a save.
    const auto playerIn = [](Sandbox& sandbox) {
        // Takes the id from a real login, then compares it with the places in the realm and in the
        // world's samples where the player appears: country, city, clan, map and a stored fight.
        // Were one of them left with the sample's id, the game would see a stranger there.
        const std::int64_t id = Peer(sandbox).logIn().user().id();
        sandbox.with([id](Realm& realm) {
            EXPECT_EQ(realm.country().id(), id);
            EXPECT_EQ(realm.city().ownerid(), id);
            EXPECT_EQ(roleIn(*clanRecord(realm, playerClanId(realm)), id), pb::guild::MEMBER);
            const auto map = realm.world().sample<proto::GetJarData_out>("map");
            EXPECT_TRUE(std::ranges::any_of(map.locations(), [&](const cm::Location& place) {
                return place.userid() == id && place.targettype() == cm::TT_CAVE;
            }));
            const auto fight = realm.world().sample<pb::fight::FightAnimationData>("fight1001");
            EXPECT_EQ(fight.settings().defenderid(), id);
            EXPECT_EQ(fight.settings().defendersud().id(), id);
            // Only players are renamed: the sample's letter 7 and item 7 keep their ids.
            EXPECT_NE(findById(realm.user().items(), 7), nullptr);
            return 0;
        });
        return id;
    };
    std::int64_t first = 0;
    {
        // The inner scope ends this sandbox, so that first.save is free to be opened again below
        // by another one.
        Sandbox save({.saveFile = folder / "first.save"});
        first = playerIn(save);
    }
    Sandbox second({.saveFile = folder / "second.save"});
    const std::int64_t other = playerIn(second);
    EXPECT_NE(first, World::kSamplePlayerId);
    EXPECT_NE(other, World::kSamplePlayerId);
    EXPECT_NE(first, other);

    Sandbox again({.saveFile = folder / "first.save"});
    EXPECT_EQ(playerIn(again), first);
}

TEST_F(SandboxTest, ARestartGoesOnWithTheSaleAndTheEventsThatThePlayerHasSeen) {
    // Collects three end times: the first event's, that of the first buff type that has one, and
    // the sale's. The data must hold such a buff type, since the search result is used directly.
    const auto times = [](Sandbox& sandbox) {
        return sandbox.with([](Realm& realm) {
            const go::VersionData& data = realm.world().data;
            const auto special = std::find_if(data.buftypes().begin(), data.buftypes().end(),
                                              [](const auto& type) { return type.has_activetotimems(); });
            return std::vector<std::int64_t>{data.ctfevents(0).finishtimems(), special->activetotimems(),
                                             data.globalconstants(0).blacksaleendtimestampms()};
        });
    };
    const auto saveFile = folder / "player.save";
    std::vector<std::int64_t> first;
    {
        Sandbox started({.clock = stoppedAt(kStartMs), .saveFile = saveFile, .opensCalendar = true});
        first = times(started);
        EXPECT_GT(first[0], kStartMs);
        EXPECT_GT(first[2], kStartMs);
    }
    // Starts two hours later (7'200'000 ms) on the same save. The times must equal the first run's
    // exactly; a calendar counted from each start would have moved by those two hours, as it does
    // for the newcomer.
    Sandbox restarted({.clock = stoppedAt(kStartMs + 7'200'000), .saveFile = saveFile, .opensCalendar = true});
    EXPECT_EQ(times(restarted), first);

    Sandbox newcomer(
        {.clock = stoppedAt(kStartMs + 7'200'000), .saveFile = folder / "other.save", .opensCalendar = true});
    EXPECT_EQ(times(newcomer)[0], first[0] + 7'200'000) << "a new player's calendar begins with him";
}

TEST_F(SandboxTest, AcceptsOnlyTheReceiptOfAnOpenPurchaseAndOnlyOnce) {
    Peer peer(server);
    const auto start = [&](int lot) {
        proto::StartPayment_in request;
        request.set_bankdataid(lot);
        return peer.ask<proto::StartPayment_out>(std::move(request)).payload();
    };
    // The second is started before the first is confirmed.
    const std::string first = start(1), second = start(2);
    // The order of the rows matters, because an accepted receipt is used up. The first one
    // succeeds in the third row and is refused in the fifth, while the two leading receipts were
    // never issued.
    const std::pair<std::string, cm::ErrorCodes> receipts[] = {{"player", cm::INCORRECTDATA},
                                                               {"purchase:999", cm::INCORRECTDATA},
                                                               {first, cm::OK},
                                                               {second, cm::OK},
                                                               {first, cm::INCORRECTDATA}};
    for (const auto& [receipt, code] : receipts) {
        proto::ConfirmPayment_in confirm;
        confirm.set_payload(receipt);
        EXPECT_EQ(peer.ask<proto::ConfirmPayment_out>(std::move(confirm)).code(), code) << receipt;
    }
}

TEST_F(SandboxTest, APersonalOfferDeliversEverythingItLists) {
    Peer peer(server);
    // Counts what the player holds by type and id, the same key that an offer's bonus carries. Of
    // the resources, diamonds alone are included, so a bonus of gold would count as 0 both before
    // and after.
    const auto held = [&] {
        return server.with([](Realm& realm) {
            std::map<std::pair<int, std::int64_t>, std::int64_t> counts{
                {{cm::OT_RESOURCE, cm::DIAMOND}, realm.user().diamonds()}};
            for (const pb::unit::Unit& stack : realm.city().reserve()) {
                counts[{cm::OT_UNIT, stack.unittypeid()}] += stack.count();
            }
            for (const go::Item& item : realm.user().items()) {
                counts[{cm::OT_ITEM, item.itemtypeid()}] += item.count();
            }
            return counts;
        });
    };
    const auto before = held();
    proto::PurchaseInit_in start;
    start.set_contextactionid(1);
    const auto started = peer.ask<proto::PurchaseInit_out>(std::move(start));
    ASSERT_EQ(started.code(), cm::OK);
    proto::ConfirmPayment_in confirm;
    confirm.set_payload(started.payload());
    const auto paid = peer.ask<proto::ConfirmPayment_out>(std::move(confirm));
    ASSERT_EQ(paid.code(), cm::OK);

    const auto after = held();
    const auto countIn = [](const auto& counts, const std::pair<int, std::int64_t>& key) {
        const auto found = counts.find(key);
        return found == counts.end() ? std::int64_t{0} : found->second;
    };
    const auto offer = server.with([](Realm& realm) { return *findById(realm.world().data.contextactions(), 1); });
    // Keeps the loop below from passing on an offer that lists little or nothing.
    ASSERT_GE(offer.bonuses_size(), 4);
    for (const cm::ValuedResource& bonus : offer.bonuses()) {
        const std::pair<int, std::int64_t> key{bonus.description().type(), bonus.description().spec()};
        EXPECT_EQ(countIn(after, key) - countIn(before, key), bonus.amount()) << bonus.ShortDebugString();
    }
    // The troops come in the reply's update, as the reserve stacks that they join.
    std::map<std::int64_t, std::int64_t> reported;
    for (const go::UpdateCity& city : paid.update().cities()) {
        for (const pb::unit::Unit& stack : city.city().reserve()) {
            // Assigned and not added up, because a reported stack carries its new total, not the
            // increase. A type that is missing from the update reads as 0 below and fails against
            // the troops held.
            reported[stack.unittypeid()] = stack.count();
        }
    }
    EXPECT_EQ(reported[4993], countIn(after, {cm::OT_UNIT, 4993}));
    EXPECT_EQ(reported[5007], countIn(after, {cm::OT_UNIT, 5007}));
}

TEST_F(SandboxTest, EveryPersonalOfferFillsTheStoresUpToTheirCapacityAndNoFurther) {
    Peer peer(server);
    const auto offers = server.with([](Realm& realm) { return realm.world().data.contextactions(); });
    // Bought one after another, the offers fill the stores: what comes later finds less room, and then none.
    for (const pb::contextaction::ContextAction& offer : offers) {
        const auto amounts = [&] {
            return server.with([](Realm& realm) {
                std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> held;
                for (const cm::Resource resource : {cm::DIAMOND, cm::GOLD, cm::ORE, cm::WOOD}) {
                    held[resource] = {amountOf(realm, resource), capacityOf(realm, resource)};
                }
                return held;
            });
        };
        const auto before = amounts();
        ASSERT_EQ(buyOffer(peer, offer.id()), cm::OK) << offer.productid();

        auto after = amounts();
        for (const cm::ValuedResource& bonus : offer.bonuses()) {
            if (bonus.description().type() == cm::OT_RESOURCE) {
                const auto [had, capacity] = before.at(bonus.description().spec());
                // What arrives is the bonus cut to the free room, and never less than nothing.
                // With 900 held of 1000, a bonus of 500 brings 100; with 1000 held it brings 0.
                EXPECT_EQ(after[bonus.description().spec()].first - had,
                          std::min(bonus.amount(), std::max<std::int64_t>(capacity - had, 0)))
                    << offer.productid() << ": " << bonus.ShortDebugString();
            }
        }
        for (const auto& [resource, held] : after) {
            EXPECT_LE(held.first, held.second) << offer.productid() << ": " << cm::Resource_Name(resource);
        }
    }
}

TEST_F(SandboxTest, AStoreThatAnOlderSaveLeftOverItsCapacityKeepsAllItHoldsAndTakesNoMore) {
    Peer peer(server);
    const auto offer = server.with([](Realm& realm) {
        for (const auto& offer : realm.world().data.contextactions()) {
            for (const cm::ValuedResource& bonus : offer.bonuses()) {
                if (bonus.description().type() == cm::OT_RESOURCE && bonus.description().spec() == cm::GOLD) {
                    return std::pair{offer.id(), capacityOf(realm, cm::GOLD)};
                }
            }
        }
        // The pair {0, 0} says that no offer contains gold; the assertion on the id below catches
        // it.
        return std::pair<std::int64_t, std::int64_t>{};
    });
    const std::int64_t capacity = offer.second;
    ASSERT_NE(offer.first, 0) << "an offer of gold";
    server.with([capacity](Realm& realm) {
        for (cm::Account& account : *realm.city().mutable_accounts()) {
            if (account.resource() == cm::GOLD) {
                // Overfills the store directly in the realm. The purchase must then neither add
                // gold nor trim the 5000 that are above capacity.
                account.set_count(capacity + 5000);
            }
        }
    });
    ASSERT_EQ(buyOffer(peer, offer.first), cm::OK);
    EXPECT_EQ(server.with([](Realm& realm) { return amountOf(realm, cm::GOLD); }), capacity + 5000);
}

TEST_F(SandboxTest, EveryLotOfTheBankBringsItsOwnDiamondsOrItsOwnCode) {
    Peer peer(server);
    const auto lots = server.with([](Realm& realm) { return realm.world().data.bankdata(); });
    const auto diamondsAndCodes = [&] {
        return server.with([](Realm& realm) {
            return std::pair{realm.user().diamonds(),
                             realm.record<proto::GetPromoCodes_out>("promoCodes").userpromocodes()};
        });
    };
    for (const pb::bankdata::BankData& lot : lots) {
        if (!lot.active()) {
            continue;
        }
        const auto [diamonds, codes] = diamondsAndCodes();
        proto::StartPayment_in start;
        start.set_bankdataid(lot.id());
        proto::ConfirmPayment_in confirm;
        confirm.set_payload(peer.ask<proto::StartPayment_out>(std::move(start)).payload());
        ASSERT_EQ(peer.ask<proto::ConfirmPayment_out>(std::move(confirm)).code(), cm::OK) << lot.productid();

        const auto [diamondsAfter, codesAfter] = diamondsAndCodes();
        // A promo lot leaves the diamonds alone and appends one code that names the lot. Any other
        // active lot adds its base and bonus at once, say 100 + 20 = 120, and no code.
        if (lot.promo()) {
            EXPECT_EQ(diamondsAfter, diamonds) << lot.productid() << ": a promo lot's diamonds come with its code";
            ASSERT_EQ(codesAfter.size(), codes.size() + 1) << lot.productid();
            EXPECT_EQ(codesAfter.rbegin()->productid(), lot.id()) << lot.productid();
        } else {
            EXPECT_EQ(diamondsAfter, diamonds + lot.base() + lot.bonus()) << lot.productid();
            EXPECT_EQ(codesAfter.size(), codes.size()) << lot.productid();
        }
    }
}

TEST_F(SandboxTest, ASpeedUpCostsEveryMinuteBegunAtTheFactorsPrice) {
    Peer game(server);
    game.logIn();
    // Seconds left and the expected price, at 2 diamonds for a minute begun: 60 s is one minute
    // and costs 2, 61 s and 90 s are two and cost 4, 121 s is three and costs 6.
    const std::pair<std::int64_t, std::int64_t> cases[] = {{60, 2}, {61, 4}, {90, 4}, {121, 6}};
    for (const auto& [left, cost] : cases) {
        const std::int64_t seconds = left;
        const std::int64_t price = cost;
        std::string process;
        std::int64_t before = 0;
        server.with([&](Realm& realm) {
            realm.world().data.mutable_globalconstants(0)->set_speed_up_factor(2);
            // With no free time, the whole remainder has to be paid for, so the price depends on
            // the seconds and the factor alone.
            realm.world().data.mutable_globalconstants(0)->set_freetimesec(0);
            before = realm.user().diamonds();
            process = startProcess(realm, buildingOf(realm, 9), pb::process::BUILDINGUPGRADE, seconds).ftid();
        });
        proto::SpeedUp_in request;
        request.set_ftid(process);
        request.set_buildingid(9);
        // The full login may have left notifications in the queue, so the reply is looked for
        // behind them.
        EXPECT_EQ(game.askPastPushes<proto::SpeedUp_out>(std::move(request)).code(), cm::OK) << seconds;
        server.with([&](Realm& realm) { EXPECT_EQ(before - realm.user().diamonds(), price) << seconds; });
    }
}

TEST_F(SandboxTest, RefusesItemsThatAreNotHeldOrDoNotDoWhatIsAsked) {
    Peer peer(server);
    const auto use = [](std::vector<int> items, go::ItemCommandIds command, std::int64_t spec) {
        proto::ItemsUse_in request;
        request.mutable_items()->Add(items.begin(), items.end());
        request.set_cmdid(command);
        request.set_spec(spec);
        return request;
    };
    // The rows share one player and run in order. A refused use must not take anything, or the
    // valid uses further down would lack their parts; the chest opens once and is refused the
    // second time.
    const std::pair<proto::ItemsUse_in, cm::ErrorCodes> uses[] = {
        {use({9, 9, 9, 9}, go::ICI_MANUFACTURE, 900), cm::INCORRECTDATA},  // four parts, three to a chest
        {use({9, 9, 9}, go::ICI_MANUFACTURE, 401), cm::INCORRECTDATA},     // another output
        {use({5}, go::ICI_USE_BUF, 0), cm::INCORRECTDATA},                 // a speed-up is no buff
        {use({99}, go::ICI_USE_BUF, 0), cm::INCORRECTDATA},                // not held
        {use({9, 9, 9}, go::ICI_MANUFACTURE, 900), cm::OK},
        {use({10}, go::ICI_OPEN, 0), cm::OK},  // with the key
        {use({10}, go::ICI_OPEN, 0), cm::INCORRECTDATA},
    };
    for (const auto& [request, code] : uses) {
        EXPECT_EQ(peer.ask<proto::ItemsUse_out>(proto::ItemsUse_in(request)).code(), code)
            << request.ShortDebugString();
    }
    proto::ItemsSale_in sale;
    sale.set_itemid(5);
    sale.set_count(26);
    EXPECT_EQ(peer.ask<proto::ItemsSale_out>(std::move(sale)).code(), cm::INCORRECTDATA) << "25 are held";
    const auto items = server.with([](Realm& realm) { return realm.user().items(); });
    // One accepted manufacture took three parts and left 7, so the refused attempts cost nothing.
    // The 25 speed-ups likewise survive both the wrong use and the attempt to sell 26.
    EXPECT_EQ(findById(items, 9)->count(), 7);
    EXPECT_EQ(findById(items, 5)->count(), 25);
    EXPECT_EQ(findById(items, 11), nullptr) << "the key is spent";
}

TEST_F(SandboxTest, NamesTheLineOfAMalformedWorld) {
    std::ofstream(folder / "bad.textproto") << "\nbuildingTypes { nonsense: 1 }";
    EXPECT_THAT([&] { World{folder}; }, testing::ThrowsMessage<std::runtime_error>(HasSubstr("bad.textproto:2")));
}

}  // namespace
}  // namespace sandbox
