#include "logic/net/Server.h"

#include "logic/content/FileLoader.h"
#include "logic/model/game/Model.h"
#include "logic/net/GameServerNotificationParser.h"
#include "logic/net/GameServerTransceiver.h"
#include "logic/net/PreferencesServerDelegate.h"

Server::Server(const std::shared_ptr<Model>& model)
    : transceiver_(std::make_shared<GameServerTransceiver>()->establishObservation()),
      fileLoader_(std::make_shared<FileLoader>()),
      notificationParser_(std::make_shared<GameServerNotificationParser>(transceiver_)) {
    // TODO(event): dailyEventDelegate_ is a DailyEventServerDelegate(transceiver_, model->getDailyEventModel()).

    // TODO(hospital): unitDelegate_ is a UnitServerDelegate(transceiver_, notificationParser_, model->getUnitModel()).

    // TODO(rating): userDelegate_ is a UserServerDelegate(transceiver_, model->getUserModel()), and ratingDelegate_ the
    // establishObservation() of a RatingServerDelegate(fileLoader_, model->getRatingModel(), model->getUserModel()).

    preferencesDelegate_ = std::make_shared<PreferencesServerDelegate>(transceiver_, model->getPreferencesModel());
}
