/*
 * Owns the objects that make up the server connection and hands out shared pointers to the
 * transceiver and the delegates, so a caller can keep one alive longer than the Server itself. The
 * file loader and the notification parser stay internal.
 */
#pragma once

#include <memory>

// Declarations are enough here, since a shared_ptr may hold an incomplete type; Server.cpp, which
// creates the objects, includes the full ones.
class DailyEventServerDelegate;
class FileLoader;
class GameServerNotificationParser;
class GameServerTransceiver;
class Model;
class PreferencesServerDelegate;
class RatingServerDelegate;
class UnitServerDelegate;
class UserServerDelegate;

/// The game server as a service of the window framework: the transceiver, and the delegates that talk over it.
class Server {
public:
    explicit Server(const std::shared_ptr<Model>& model);

    std::shared_ptr<GameServerTransceiver> getTransceiver() const { return transceiver_; }
    std::shared_ptr<DailyEventServerDelegate> getDailyEventDelegate() const { return dailyEventDelegate_; }
    std::shared_ptr<UnitServerDelegate> getUnitServerDelegate() const { return unitDelegate_; }
    std::shared_ptr<UserServerDelegate> getUserServerDelegate() const { return userDelegate_; }
    std::shared_ptr<RatingServerDelegate> getRatingServerDelegate() const { return ratingDelegate_; }
    std::shared_ptr<PreferencesServerDelegate> getPreferencesServerDelegate() const { return preferencesDelegate_; }

private:
    // Keep this ahead of notificationParser_, whose initialiser reads it.
    std::shared_ptr<GameServerTransceiver> transceiver_;
    std::shared_ptr<FileLoader> fileLoader_;
    std::shared_ptr<GameServerNotificationParser> notificationParser_;
    std::shared_ptr<DailyEventServerDelegate> dailyEventDelegate_;
    std::shared_ptr<UnitServerDelegate> unitDelegate_;
    std::shared_ptr<UserServerDelegate> userDelegate_;
    std::shared_ptr<RatingServerDelegate> ratingDelegate_;
    std::shared_ptr<PreferencesServerDelegate> preferencesDelegate_;
};
