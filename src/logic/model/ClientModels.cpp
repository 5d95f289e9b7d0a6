/*
 * Builds the client's models one after another, each into its own shared pointer. The plain
 * getters return null until the model's turn has come, so moving a line in createModels can hand a
 * null to a constructor that asks for a model too early. The statements there set the order, not
 * the declarations in the header, where the window manager, for one, stands last.
 */
#include "logic/content/AvatarContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/ads/AdModel.h"
#include "logic/model/army/ArmyCenter.h"
#include "logic/model/chat/ChatModel.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/model/game/Game.h"
#include "logic/model/informer/UserChangeInformer.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/lookup/GuildList.h"
#include "logic/model/lookup/NickList.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/model/map/MapJar.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/model/offer/ContextActionModel.h"
#include "logic/model/offer/SpecialOfferCenter.h"
#include "logic/model/quest/DailyQuest.h"
#include "logic/model/quest/QuestModel.h"
#include "logic/model/quest/TaskCenter.h"
#include "logic/model/social/FriendsCenter.h"
#include "logic/model/stat/Bufs.h"
#include "logic/model/tournament/CTFModel.h"
#include "logic/model/tournament/TournamentModel.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/rules/ControllersFacade.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"

namespace {

/// Also fits a counted object, whose first reference then stays with the client.
template <class Model, class... Args>
void create(std::shared_ptr<Model>& member, Args&&... args) {
    // The member is set only after the constructor has returned, so a constructor that asks the
    // client for its own model still gets null.
    member = std::make_shared<Model>(std::forward<Args>(args)...);
}

}  // namespace

// The order matters: a constructor may use the models above it.
void Client::createModels() {
    create(processCenter_);
    processCenter_->setClient(this);

    create(realCountry_);
    create(fakeCountry_);

    create(mapJar_);

    create(postOffice_);

    create(nickList_);

    create(guildList_);

    create(myGuild_);

    create(userChangeInformer_);

    create(staticData_);

    create(avatarContentManager_);

    create(armyCenter_);

    create(popupMessageCenter_);

    create(gameNotificationCenter_);

    create(dailyQuest_);

    create(morwickWorldModel_);

    create(friendsCenter_);

    create(chatModel_);

    create(ctfModel_);

    create(taskCenter_);

    create(specialOfferCenter_);

    create(inventory_);

    create(bufs_);

    create(questModel_);

    create(windowManager_);
    create(adModel_);

    create(contextActionModel_);

    create(tournamentModel_);

    create(modelsFacade_);
    // Needs the line above, since the pointer is passed as it stands at this moment. It goes in as
    // an lvalue, so the client keeps its own share.
    create(controllersFacade_, modelsFacade_);

    create(game_);
}
