/*
 * Builds the server delegates and gives each the model it works for. Most of them talk over the
 * one transceiver created here; the rating delegate gets the file loader instead, and the unit
 * delegate also listens to the notification parser.
 */
#include "logic/net/Server.h"

#include "logic/content/FileLoader.h"
#include "logic/model/event/DailyEventServerDelegate.h"
#include "logic/model/game/Model.h"
#include "logic/model/hospital/UnitServerDelegate.h"
#include "logic/model/rating/RatingServerDelegate.h"
#include "logic/model/rating/UserServerDelegate.h"
#include "logic/net/GameServerNotificationParser.h"
#include "logic/net/GameServerTransceiver.h"
#include "logic/net/PreferencesServerDelegate.h"

// The parser is built from transceiver_, which works because members are initialised in the order
// the class declares them, not in the order of this list.
Server::Server(const std::shared_ptr<Model>& model)
    : transceiver_(std::make_shared<GameServerTransceiver>()->establishObservation()),
      fileLoader_(std::make_shared<FileLoader>()),
      notificationParser_(std::make_shared<GameServerNotificationParser>(transceiver_)) {
    dailyEventDelegate_ = std::make_shared<DailyEventServerDelegate>(transceiver_, model->getDailyEventModel());
    unitDelegate_ = std::make_shared<UnitServerDelegate>(transceiver_, notificationParser_, model->getUnitModel());
    userDelegate_ = std::make_shared<UserServerDelegate>(transceiver_, model->getUserModel());
    ratingDelegate_ =
        std::make_shared<RatingServerDelegate>(fileLoader_, model->getRatingModel(), model->getUserModel())
            ->establishObservation();
    preferencesDelegate_ = std::make_shared<PreferencesServerDelegate>(transceiver_, model->getPreferencesModel());
}
