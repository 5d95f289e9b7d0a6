#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client.pb.h"
#include "command.pb.h"
#include "static.pb.h"

#include "engine/base/Ref.h"
#include "logic/command/ModelPack.h"
#include "logic/model/army/AttackNotification.h"
#include "logic/model/army/ThiefNextTarget.h"

class AdModel;
class AvatarContentManager;
class Bufs;
class CTFModel;
class ChatModel;
class City;
class CityChangeInterface;
class ContentManager;
class ContextActionModel;
class ControllersFacade;
class Country;
class DailyQuest;
class FriendsCenter;
class Game;
class GameNotificationCenter;
class GuildList;
class Inventory;
class ModelsFacade;
class MorwickWorldModel;
class MyGuild;
class NickList;
class PopupMessageCenter;
class PostOffice;
class ProcessCenter;
class QuestModel;
class Settings;
class ShaderCollection;
class SpecialOfferCenter;
class StaticData;
class TaskCenter;
class TournamentModel;
class WindowManagerOld;

namespace mclient {
class ArmyCenter;
class MapJar;
class UserChangeInformer;
}  // namespace mclient

namespace proto {
class Thief3Next_out;
}

/// The root of the player's state, and the owner of every model.
///
/// The account and the kingdom exist twice: the real copy is what the server has confirmed, and the predicted (fake)
/// copy also holds the expected results of requests under way. Screens read the predicted copy, as do all plain
/// getters.
class Client : public engine::Object {
public:
    /// What stands on a map cell, as far as an attack on it is concerned.
    enum LocationType {
        LOCATION_UNKNOWN = 0,
        LOCATION_FORTRESS = 1,
        LOCATION_EXPEDITION = 2,
        LOCATION_ELITE_CAMP = 3,
        LOCATION_CAVE = 4,
        LOCATION_CAPTURABLE_CAMP = 5,
        LOCATION_CAMP = 6,
        LOCATION_CITY = 7,
    };

    /// Made on first use and never destroyed. A model's constructor may call this, and finds the models made before it.
    static Client* sharedInstance();

    // The models, in the order of their creation (ClientModels.cpp).

    Settings* getSettings() const;
    ProcessCenter* getProcessCenter() const { return processCenter_.get(); }
    mclient::MapJar* getMapJar() const { return mapJar_.get(); }
    PostOffice* getPostOffice() const { return postOffice_.get(); }
    NickList* getNickList() const { return nickList_.get(); }
    GuildList* getGuildList() const { return guildList_.get(); }
    MyGuild* getMyGuild() const { return myGuild_.get(); }
    mclient::UserChangeInformer* getUserChangeInformer() const { return userChangeInformer_.get(); }
    StaticData* getStaticData() const { return staticData_.get(); }
    AvatarContentManager* getAvatarContentManager() const { return avatarContentManager_.get(); }
    mclient::ArmyCenter* getArmyCenter() const { return armyCenter_.get(); }
    PopupMessageCenter* getPopupMessageCenter() const { return popupMessageCenter_.get(); }
    GameNotificationCenter* getGameNotificationCenter() const { return gameNotificationCenter_.get(); }
    DailyQuest* getDailyQuest() const { return dailyQuest_.get(); }
    MorwickWorldModel* getMorwickWorldModel() const { return morwickWorldModel_.get(); }
    FriendsCenter* getFriendsCenter() const { return friendsCenter_.get(); }
    ChatModel* getChatModel() const { return chatModel_.get(); }
    CTFModel* getCTFModel() const { return ctfModel_.get(); }
    TaskCenter* getTaskCenter() const { return taskCenter_.get(); }
    SpecialOfferCenter* getSpecialOfferCenter() const { return specialOfferCenter_.get(); }
    Inventory* getInventory() const { return inventory_.get(); }
    Bufs* getBufs() const { return bufs_.get(); }
    ShaderCollection* getShaderCollection() const;
    QuestModel* getQuestModel() const { return questModel_.get(); }
    AdModel* getAdModel() const { return adModel_.get(); }
    ContextActionModel* getContextActionModel() const { return contextActionModel_.get(); }
    TournamentModel* getTournamentModel() const { return tournamentModel_.get(); }
    WindowManagerOld* getWindowManagerOld() const { return windowManager_.get(); }
    const std::shared_ptr<ModelsFacade>& getModelsFacade() const { return modelsFacade_; }
    const std::shared_ptr<ControllersFacade>& getControllersFacade() const { return controllersFacade_; }
    const std::shared_ptr<Game>& getGame() const { return game_; }

    // Members of later layers, which `app/` hands over at launch. Null where logic runs without a screen.

    /// Null before the first `ContentManager::install`.
    ContentManager* getContentManager() const;

    // The two copies.

    /// What the predicting commands pass to `execute`.
    static constexpr bool isFakeMode() { return true; }

    go::User& getUser() { return fakeUser_; }
    go::User& getRealUser() { return realUser_; }
    Country* getCountry() const { return fakeCountry_.get(); }
    Country* getRealCountry() const { return realCountry_.get(); }
    gameCommand::ModelPack getModelsPack() { return getFakeModelsPack(); }
    gameCommand::ModelPack getFakeModelsPack() { return {&fakeUser_, getCountry()}; }
    gameCommand::ModelPack getRealModelsPack() { return {&realUser_, getRealCountry()}; }

    int getCurCityID() const { return curCityId_; }
    void setCurCityID(int id) { curCityId_ = id; }
    /// Never null: a city that does not exist is `City::emptyCity`.
    City* getCurCity() const;
    City* getCurRealCity() const;
    City* getCityById(int id) const;
    City* getRealCityById(int id) const;

    /// These act on the city that is current at the time of the call.
    void addCityListner(CityChangeInterface* listener);
    void removeCityListner(CityChangeInterface* listener);
    /// Also replays the city's buildings and resources, to all its listeners.
    void addCityListnerWithInform(CityChangeInterface* listener);

    // What the server sends (ClientUpdates.cpp).

    /// Fills both countries.
    void initCountry(const go::Country& country);
    /// Merge the fields that `user` has into the real or the predicted copy.
    void setRealUser(const go::User& user);
    void setUser(const go::User& user);
    /// Adds the diamonds of `difference` to the predicted copy.
    void updateUserIncremental(const go::User& difference);
    /// Applies a state delta to the real copy.
    void setUpdate(const proto::Update& update);
    void setServerTime(const proto::Update& update);
    void refreshAttackerFightCounter(int counter);

    /// The level-ups that are yet to be shown.
    std::vector<go::UpdateObject>& getUpdateObjects() { return updateObjects_; }
    void setUpdateObjects(const google::protobuf::RepeatedPtrField<go::UpdateUpdateObject>& updates);

    const std::map<go::UserKey, go::KeyValue>& getUserKeys() const { return userKeys_; }
    void userKeySet(const go::KeyValue& value);

    /// Incoming attacks by fight id.
    const std::map<int64_t, mclient::AttackNotification>& getAttackNotifications() const { return attacks_; }
    void addAttackNotify(const mclient::AttackNotification& attack);
    void removeAttackNotify(int64_t fightId);
    /// Keeps the warnings of raids on their way that still stand when the player goes to the city or the map standing
    /// there until his next touch, as a warning that comes there does.
    void carryRaidWarningsOver();

    std::vector<ThiefNextTarget>& getCurrentTargets() { return currentTargets_; }
    /// The target-search state by tab.
    const std::map<int, go::Thief3TabData>& getTabData() const { return tabData_; }
    void setTabData(const google::protobuf::RepeatedPtrField<go::Thief3TabData>& tabs);
    /// Takes a target-search reply; null forgets all targets.
    void setCurrentNextTarget(const proto::Thief3Next_out* reply);
    /// Replaces the targets of the tabs that `targets` covers, and keeps the others.
    void setCurrentNextTarget(const google::protobuf::RepeatedPtrField<go::NextTarget>& targets);
    /// True until a search has covered the events tab.
    bool getEventsFirstSeaching() const { return eventsFirstSearching_; }
    void setEventsFirstSeaching(bool first) { eventsFirstSearching_ = first; }

    LocationType getLocationTypeByID(int64_t locationId) const;

    // Requests.

    /// The player's flags that the server keeps for the client. Change them, then call `saveClientData`.
    pb::client::Data& getClientData() { return clientData_; }
    void loadClientData();
    void saveClientData();
    /// Whether the reply to the load of that request number may replace the record: the server answers in order, so
    /// the answer to a load asked before the last save is older than what the player has changed since.
    bool acceptsClientData(int64_t requestNumber) const { return requestNumber > lastClientDataSave_; }
    bool Exchange(int cityId, cm::Resource resource, int64_t count);

    // Credentials (ClientCredentials.cpp).

    void loadUserInfo();
    /// With `onlyIfLoginSet`, a session that has no login yet leaves the stored credentials alone.
    void saveUserInfo(bool onlyIfLoginSet);
    /// Goes back to this device's own account.
    void resetUserInfo();
    /// Drops what belonged to the account that the client held before another one logged in: its records, which the
    /// login only adds to, its keys, the attacks on their way to it and their warnings on the screen, its chat and the
    /// windows that were to open for it.
    void forgetAccount();

    const std::string& getLogin() const { return login_; }
    void setLogin(std::string login) { login_ = std::move(login); }
    const std::string& getPassword() const { return password_; }
    void setPassword(std::string password) { password_ = std::move(password); }
    const std::string& getNickname() const { return nickname_; }
    void setNickname(std::string nickname) { nickname_ = std::move(nickname); }
    const std::string& getUuid() const { return uuid_; }
    void setUuid(std::string uuid) { uuid_ = std::move(uuid); }
    /// Whether the player has ever written in the chat.
    bool getfirstChat() const { return firstChat_; }
    void setfirstChat(bool written) { firstChat_ = written; }
    int getStatus() const { return status_; }
    void setStatus(int status) { status_ = status; }

    // The application's life.

    const go::StartUpInfo& getConfig() const { return config_; }
    void setConfig(const go::StartUpInfo& config) { config_ = config; }
    bool getReloginAfterForeGround() const { return reloginAfterForeground_; }
    void setReloginAfterForeGround(bool relogin) { reloginAfterForeground_ = relogin; }
    bool getLoadingFinish() const { return loadingFinished_; }
    void setLoadingFinish(bool finished) { loadingFinished_ = finished; }

    void update(float seconds);
    void stop();
    /// Answers a memory warning.
    void purgeCachedData();
    /// Logs the memory in use when it has changed noticeably.
    void logUsedMemory();

private:
    void createModels();
    void useDeviceAccount();
    void takeUserLists(const go::User& user);
    void announceDiamonds();
    void announceAttacks();
    /// Whether a raid of that player on the city has yet to land.
    bool raidOnItsWay(int64_t raider) const;
    /// The banner of an attack on its way, once the name of the raider is known.
    void tellAttackOnItsWay(const go::UserInfo& raider);

    std::shared_ptr<ProcessCenter> processCenter_;
    std::shared_ptr<Country> realCountry_;
    std::shared_ptr<Country> fakeCountry_;
    std::shared_ptr<mclient::MapJar> mapJar_;
    std::shared_ptr<PostOffice> postOffice_;
    std::shared_ptr<NickList> nickList_;
    std::shared_ptr<GuildList> guildList_;
    std::shared_ptr<MyGuild> myGuild_;
    std::shared_ptr<mclient::UserChangeInformer> userChangeInformer_;
    std::shared_ptr<StaticData> staticData_;
    std::shared_ptr<AvatarContentManager> avatarContentManager_;
    std::shared_ptr<mclient::ArmyCenter> armyCenter_;
    std::shared_ptr<PopupMessageCenter> popupMessageCenter_;
    std::shared_ptr<GameNotificationCenter> gameNotificationCenter_;
    std::shared_ptr<DailyQuest> dailyQuest_;
    std::shared_ptr<MorwickWorldModel> morwickWorldModel_;
    std::shared_ptr<FriendsCenter> friendsCenter_;
    std::shared_ptr<ChatModel> chatModel_;
    std::shared_ptr<CTFModel> ctfModel_;
    std::shared_ptr<TaskCenter> taskCenter_;
    std::shared_ptr<SpecialOfferCenter> specialOfferCenter_;
    std::shared_ptr<Inventory> inventory_;
    std::shared_ptr<Bufs> bufs_;
    std::shared_ptr<QuestModel> questModel_;
    std::shared_ptr<AdModel> adModel_;
    std::shared_ptr<ContextActionModel> contextActionModel_;
    std::shared_ptr<TournamentModel> tournamentModel_;
    std::shared_ptr<ModelsFacade> modelsFacade_;
    std::shared_ptr<ControllersFacade> controllersFacade_;
    std::shared_ptr<Game> game_;

    std::shared_ptr<WindowManagerOld> windowManager_;

    go::User realUser_;
    go::User fakeUser_;
    int curCityId_ = -1;
    std::vector<go::UpdateObject> updateObjects_;
    std::map<go::UserKey, go::KeyValue> userKeys_;
    std::map<int64_t, mclient::AttackNotification> attacks_;
    /// The banner that warns of each raider's march, by the raider's id.
    std::map<int64_t, int> raidWarnings_;
    std::vector<ThiefNextTarget> currentTargets_;
    std::map<int, go::Thief3TabData> tabData_;
    bool eventsFirstSearching_ = true;
    pb::client::Data clientData_;
    int64_t lastClientDataSave_ = 0;

    std::string login_;
    std::string password_;
    std::string nickname_;
    std::string uuid_;
    bool firstChat_ = false;
    int status_ = 0;

    go::StartUpInfo config_;
    bool reloginAfterForeground_ = false;
    bool loadingFinished_ = false;
    int loggedMemoryMb_ = 0;
};
