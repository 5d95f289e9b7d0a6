#include <memory>
#include <optional>

#include "command.pb.h"

#include "logic/command/MapCommands.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/ads/AdModel.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/game/PreferencesModel.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/model/offer/ContextActionModel.h"
#include "logic/model/quest/DailyQuest.h"
#include "logic/model/quest/QuestModel.h"
#include "logic/model/rating/UserModel.h"
#include "logic/model/social/FriendsCenter.h"
#include "logic/model/tournament/TournamentModel.h"
#include "logic/net/Router.h"
#include "logic/net/replies/Replies.h"
#include "logic/net/replies/ReplyHandlers.h"
#include "logic/platform/social/Facebook.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/GeneralModel.h"
#include "logic/rules/models/TutorialModel.h"

namespace {

// The order matters: a model may read those filled before it.
void fillModels(Client& client, const proto::Login_out& login) {
    const go::User& user = login.user();
    client.initCountry(login.country());
    client.setRealUser(user);
    client.setUser(user);
    client.getProcessCenter()->start();

    client.getPopupMessageCenter()->start();
    client.getGameNotificationCenter()->start();

    client.getInventory()->initWithUser(user);

    gameCommand::Thief3Next::create()->execute(false);

    client.getDailyQuest()->updateDailyObject(login.userquestobject());
    client.getQuestModel()->updateQuests(login.userquestsentity());

    client.getMorwickWorldModel()->updateWithTotalMorwickInfo(login.totalmorwickinfo());
    client.getMorwickWorldModel()->updateWithMorwickInfoMas(login.mymorwickinfo());

    client.getContextActionModel()->updateActionVector(login.usercontextactions());

    client.getTournamentModel()->updateTournamentState(login.tournament());

    client.getModelsFacade()->getGeneralModel()->updateDynamicDataGeneralModel(login.generals());

    Game::getModel()->getPreferencesModel()->updateIsEUCitizen(login.consent_required());

    TutorialModel& tutorials = *client.getModelsFacade()->getTutorialModel();
    if (user.has_completed_beginner_tutorial_id()) {
        tutorials.updateCompletedTutorialId(user.completed_beginner_tutorial_id());
    }
    tutorials.updateCreateUserTime(user.createtimems());

    client.getMyGuild()->initMyGuild();

    client.getAdModel()->updateAdDynamicData(login.videoadscount());

    client.getFriendsCenter()->initR();
    FB::Facebook::getInstance()->checkApiAccess();

    Game::getModel()->getUserModel()->setUserServerId(user.id());
}

/// The models depend on the player's A/B overlay of the static data, so the login reply is kept until that has come.
class LoginSequence {
public:
    void onLogin(const proto::Login_out& reply) {
        if (reply.code() != cm::OK) {
            return;
        }
        Client& client = *Client::sharedInstance();
        // Mends the last account's souls, private chats and windows shown as this one's after a switch of accounts:
        // the login merges into what the client holds, which only a relogin of the same account may keep.
        if (const int64_t held = client.getRealUser().id(); held != 0 && held != reply.user().id()) {
            client.forgetAccount();
        }
        client.getProcessCenter()->setServerTime(reply.user().lastlogintimems());
        client.setNickname(reply.nickname());
        loginReply_ = reply;
        Router::sharedInstance()->send(proto::GetABTests, proto::GetABTests_in());
        for (const go::KeyValue& value : reply.keyvalues()) {
            client.userKeySet(value);
        }
    }

    void onABTests(const proto::GetABTests_out& reply) const {
        GameServer* server = Router::sharedInstance()->getGameServer();
        // A reply that outlived its connection must not fill the models that the restart has just emptied.
        if (!loginReply_ || !server || server->getServerState() != GameServer::ONLINE) {
            return;
        }
        if (reply.code() != cm::OK) {
            // Closed, so that the monitor tells the loss and starts again: ignored, it would leave the game on the
            // loading screen for good, online with empty models.
            server->disconnect();
            return;
        }
        Client& client = *Client::sharedInstance();
        if (reply.has_data()) {
            StaticData::current().add(reply.data(), false);
        }
        fillModels(client, *loginReply_);
        server->stateChanged.emit(GameServer::ONLINE);
    }

private:
    std::optional<proto::Login_out> loginReply_;
};

}  // namespace

void addLoginReplies(ReplyHandlers& handlers) {
    const auto sequence = std::make_shared<LoginSequence>();
    handlers.on<proto::Login_out>(proto::Login, std::bind_front(&LoginSequence::onLogin, sequence));
    handlers.on<proto::GetABTests_out>(proto::GetABTests, std::bind_front(&LoginSequence::onABTests, sequence));
}
