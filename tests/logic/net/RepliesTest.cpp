/*
 * Checks what the client does with a server message once it has been read: which models change,
 * which popups appear and how a refusal is told. The fixture logs in, registers for popups and
 * army edits, and hands messages straight to the router under a chosen request number, where 0
 * means that no request of this client is being answered. Tests in which the timing of an answer
 * or the bytes on the wire matter go by way of the sandbox server instead.
 */
#include <set>

#include <gmock/gmock.h>

#include "army_command.pb.h"
#include "market_command.pb.h"
#include "server_command.pb.h"

#include "logic/model/Client.h"
#include "logic/model/city/CampCraft.h"
#include "logic/model/city/City.h"
#include "logic/model/event/DailyEventDataConverter.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/market/MarketModel.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/net/MessageRecognizer.h"
#include "logic/rules/StaticData.h"
#include "support/Messages.h"
#include "support/OnlineTest.h"

namespace {

using google::protobuf::Message;

class RepliesTest : public OnlineTest, public PopupMessageListener, public CityChangeInterface {
protected:
    static constexpr int64_t kRequest = 9000;

    RepliesTest() {
        logIn();
        client().getPopupMessageCenter()->addListener(this);
        client().addCityListner(this);
    }
    // The client is a shared instance, so the fixture has to take itself off its lists before it
    // is gone.
    ~RepliesTest() override {
        client().getPopupMessageCenter()->removeListner(this);
        client().removeCityListner(this);
    }

    static Client& client() { return *Client::sharedInstance(); }

    // Enters at the router, past the socket and the parsing, so messages with missing required
    // fields can be tried too.
    static void deliver(int id, std::shared_ptr<Message> payload, int64_t requestNumber) {
        GameServer::rttiMsg envelope;
        envelope.id = id;
        envelope.message = std::move(payload);
        envelope.requestNumber = requestNumber;
        router().notifyByType(envelope);
    }

    /// Returns how many popups it showed.
    template <class Reply>
    int deliver(proto::MessageIds id, const std::string& text, int64_t requestNumber = kRequest) {
        // Counting starts anew with each delivery, while lastPopup_ keeps its text until a popup
        // replaces it or a test clears it.
        popups_ = 0;
        deliver(id, std::make_shared<Reply>(message<Reply>(text)), requestNumber);
        return popups_;
    }

    /// A message that holds only the code and, if it can, an update of the diamonds. Null for an unknown name.
    static std::shared_ptr<Message> bare(const std::string& name, cm::ErrorCodes code, int diamonds) {
        const auto* type = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName("proto." + name);
        if (!type) {
            return nullptr;
        }
        std::shared_ptr<Message> made(google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
        // The type is compared too, since a field named code may hold something other than an
        // error code.
        if (const auto* field = type->FindFieldByName("code");
            field && field->enum_type() == cm::ErrorCodes_descriptor()) {
            made->GetReflection()->SetEnumValue(made.get(), field, code);
        }
        if (const auto* field = type->FindFieldByName("update")) {
            // The cast is unchecked: it relies on a field named update being a proto::Update.
            static_cast<proto::Update*>(made->GetReflection()->MutableMessage(made.get(), field))
                ->mutable_user()
                ->set_diamonds(diamonds);
        }
        return made;
    }

    static bool isRecognised(int id) {
        GameServer::rttiMsg envelope;
        envelope.id = id;
        // The same Echo_in serves for any id, as its reqnum shows whether the recognizer wrote the
        // number into the message; for an id it does not recognise, the field keeps its default.
        envelope.message = bare("Echo_in", cm::OK, 0);
        envelope.requestNumber = kRequest;
        MessageRecognizer::setRequiredNumberMessage(envelope);
        return envelope.as<proto::Echo_in>()->reqnum() == kRequest;
    }

    void onAdd(const PopupMessage& popup) override {
        ++popups_;
        lastPopup_ = popup.text;
    }
    bool onArmyEdit(int armyId, cm::ErrorCodes code) override {
        armyEdits_.emplace_back(armyId, code);
        return true;
    }

    int popups_ = 0;
    std::string lastPopup_;
    std::vector<std::pair<int, cm::ErrorCodes>> armyEdits_;
};

TEST_F(RepliesTest, EveryMessageIsSurvivedBareAndAppliesItsUpdateByTheTable) {
    // Exceptions to the rule that a reply's update is applied whatever its code: these apply it
    // with OK alone, and those of the next set not at all.
    const std::set<int> onlyAccepted{proto::ChangeNick, proto::GUpdate, proto::BuyColumn, proto::CraftCollect};
    const std::set<int> never{proto::GSendGift, proto::GuildSendSpecialGift, proto::GRequestApprove, proto::GArmyShow,
                              proto::GHAddUser, proto::GuildUpgradeLevel};
    int diamonds = 100'000;
    int replies = 0;
    for (int i = 0; i < proto::MessageIds_descriptor()->value_count(); ++i) {
        const int id = proto::MessageIds_descriptor()->value(i)->number();
        const std::string name = proto::MessageIds_Name(id);
        SCOPED_TRACE(name);
        // The amount rises with each message, so the client can match it only if this very message
        // was applied; a value left by an earlier one cannot pass.
        if (const auto push = bare(name + "_task", cm::OK, ++diamonds)) {
            deliver(id, push, 0);
            EXPECT_EQ(client().getRealUser().diamonds() == diamonds, id == proto::DiamondAdReward_ntfc);
        }
        // These two would log in anew.
        if (!isRecognised(id) || id == proto::Login || id == proto::GetABTests) {
            continue;
        }
        ++replies;
        for (const cm::ErrorCodes code : {cm::OK, cm::MAX_ARMY}) {
            const auto reply = bare(name + "_out", code, ++diamonds);
            deliver(id, reply, kRequest);
            const bool applies = reply->GetDescriptor()->FindFieldByName("update") && !never.contains(id) &&
                                 (code == cm::OK || !onlyAccepted.contains(id));
            EXPECT_EQ(client().getRealUser().diamonds() == diamonds, applies) << code;
        }
    }
    // Guards against a loop that passes because it skipped nearly everything.
    EXPECT_GT(replies, 120);
    settle();
}

TEST_F(RepliesTest, AnEchoThatArrivesByteByByteIsAnsweredWithItsContent) {
    server().hold();
    server().push(proto::Echo_ntfc, message<proto::Echo_ntfc_task>("text: 'ping' timeStamp: 5"));
    while (server().trickle(1) > 0) {
        step();
    }
    server().resume();
    ASSERT_TRUE(runUntil([&] { return !server().received<proto::Echo_in>().empty(); }));
    EXPECT_EQ(server().receivedIds().back(), 1);
    EXPECT_EQ(server().received<proto::Echo_in>().at(0).data().ShortDebugString(), R"(text: "ping" timeStamp: 5)");
}

TEST_F(RepliesTest, ARefusalIsNotShownAsSuccess) {
    int completions = 0;
    auto& completed = Game::getModel()->getMarketModel()->exchangeCompleted;
    completed.connect(this, [&] { ++completions; });
    EXPECT_EQ(deliver<proto::MarketExchange_out>(proto::MarketExchange, "code: MAX_ARMY"), 0);
    EXPECT_EQ(deliver<proto::MarketExchange_out>(proto::MarketExchange, "code: OK"), 1);
    // The signal reports the end of the exchange, not its success, so the refusal raises it as
    // well.
    EXPECT_EQ(completions, 2);

    StaticData::current().add(message<go::VersionData>("locStrings { locId: 31022123 textData: 'Shield' }"), false);
    const int64_t typeId = StaticData::current().getItemTypeMap().begin()->first;
    // Gives the client the item 900, which the two ItemsUse replies below refer to by that id.
    deliver<proto::GetPrise_out>(
        proto::GetPrise,
        "code: OK update { items { type: ADD item { id: 900 count: 2 itemTypeId: " + std::to_string(typeId) + " } } }");
    EXPECT_EQ(deliver<proto::ItemsUse_out>(proto::ItemsUse, "code: MAX_ARMY inData { items: 900 cmdId: ICI_SHIELD }"),
              0);
    EXPECT_EQ(deliver<proto::ItemsUse_out>(proto::ItemsUse, "code: OK inData { items: 900 cmdId: ICI_SHIELD }"), 1);
    // The slot refers to a local variable, so it must be cut off before the test returns.
    completed.disconnectAll(this);
}

TEST_F(RepliesTest, ARefusalSaysTheErrorTablesWordsOrTheGamesOwnWhereTheTableHoldsNone) {
    const std::pair<const char*, const char*> refusals[] = {
        {"FORBIDEN", "Your rank does not allow that."},
        {"INCORRECTDATA", "This cannot be done right now."},
        {"CB_TOWERNOTFIND", "This cannot be done right now."},
    };
    for (const auto& [code, shown] : refusals) {
        SCOPED_TRACE(code);
        EXPECT_EQ(deliver<proto::GRequestApprove_out>(proto::GRequestApprove, std::string("code: ") + code), 1);
        EXPECT_EQ(lastPopup_, shown);
        // Cleared so that the next reply cannot pass on the text of the one before.
        lastPopup_.clear();
        deliver<proto::ArmyRelease_out>(proto::ArmyRelease, std::string("code: ") + code + " inData { armyId: 7 }");
        EXPECT_EQ(lastPopup_, shown);
    }
}

TEST_F(RepliesTest, TheAnswerToALoadAskedBeforeASaveKeepsWhatWasSaved) {
    // Holds back the answer to the first load, so that it arrives after the save although it was
    // asked for earlier.
    server().withhold(proto::GetClientData);
    client().loadClientData();
    settle();
    client().getClientData().set_rateappstate(3);
    client().saveClientData();
    settle();
    server().release();
    settle();
    EXPECT_EQ(client().getClientData().rateappstate(), 3) << "the older answer came last";

    // A load asked after the save brings the server's record, which holds the change.
    client().getClientData().Clear();
    client().loadClientData();
    settle();
    EXPECT_EQ(client().getClientData().rateappstate(), 3);
}

TEST_F(RepliesTest, AnAttackOrderEndsTheDailyEventAtItsTargetOnlyWhenAccepted) {
    const auto events = Game::getModel()->getDailyEventModel();
    events->updateDailyEventDynamicData(
        {DailyEventDataConverter::convertDailyEventDynamic(
            message<pb::daily_event::DailyEventEntity>("id: 1 target_coordinates { x: 3 y: 4 }"))},
        nullptr);
    const std::string order = " inData { army { id: 2 targetData { wx: 3 wy: 4 } } }";

    EXPECT_EQ(deliver<proto::ArmyEdit_out>(proto::ArmyEdit, "code: MAX_ARMY" + order), 1);
    // Any other refusal of a march says why, since its window has closed as though the army had gone.
    EXPECT_EQ(deliver<proto::ArmyEdit_out>(proto::ArmyEdit, "code: LOW_ITEMS" + order), 1);
    EXPECT_EQ(lastPopup_, StaticData::current().getRefusalText(cm::LOW_ITEMS));
    // Without a request number the accepted order answers nothing this player asked: it shows no
    // popup, leaves the event in place and is missing from armyEdits_ at the end.
    EXPECT_EQ(deliver<proto::ArmyEdit_out>(proto::ArmyEdit, "code: OK" + order, 0), 0);
    EXPECT_EQ(events->getDailyEventDynamicVector().size(), 1u);
    // The army's target, 3 and 4, is that of the event, so the accepted order takes the event
    // away.
    EXPECT_EQ(deliver<proto::ArmyEdit_out>(proto::ArmyEdit, "code: OK" + order), 1);
    EXPECT_TRUE(events->getDailyEventDynamicVector().empty());
    EXPECT_THAT(armyEdits_,
                testing::ElementsAre(std::pair(2, cm::MAX_ARMY), std::pair(2, cm::LOW_ITEMS), std::pair(2, cm::OK)));
}

TEST_F(RepliesTest, TheShareOfACampsCraftFallsWithItsDistance) {
    go::VersionData data;
    auto& constants = *data.add_globalconstants();
    constants.set_crafttower100distance(2);
    constants.set_craftdecreaseperjar(10);
    constants.set_craftminvalue(5);
    StaticData::current().add(data);
    const City& city = *client().getCurCity();
    // A case holds the offset on x, the offset on y and the expected percentage. 25 along y cost 5
    // percent while 50 along x cost nothing, so the axes do not weigh the same; at 200 the share
    // stops at the minimum of 5. The first case names std::array so that the type of the others
    // can be deduced.
    for (const auto [dx, dy, percent] : {std::array{0, 25, 95}, {50, 0, 100}, {0, 200, 5}, {-10, 0, 100}}) {
        go::Tower camp;
        // The camp is placed by subtraction, so an offset is city minus camp, and -10 puts the
        // camp on the other side of the city.
        camp.mutable_altar()->set_x(city.getX() - dx);
        camp.mutable_altar()->set_y(city.getY() - dy);
        EXPECT_EQ(craftPercent(city, camp), percent) << dx << "," << dy;
    }
}

}  // namespace
