#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server_command.pb.h"

#include "sandbox/World.h"

namespace sandbox {

/// Everything that handlers work on: the world, the one player, the time, and the pushes waiting to go out.
class Realm {
public:
    /// What has been pushed and not yet sent.
    struct Outbox {
        std::vector<proto::Notification_out> game;
        std::vector<cd::ChatMessage> chat;
    };

    /// Continues from `saveFile` when it exists. With an empty path nothing is ever saved.
    Realm(World world, std::filesystem::path saveFile);

    World& world() { return world_; }

    /// The start-up configuration. Its `staticVersion` also stamps every frame of the game server.
    go::StartUpInfo& config() { return config_; }

    /// The server time. It stands still while a handler runs.
    std::int64_t nowMs() const { return nowMs_; }

    /// The player's state, in the form in which a login delivers it.
    proto::Login_out& player() { return record<proto::Login_out>("player"); }
    go::User& user() { return *player().mutable_user(); }
    go::Country& country() { return *player().mutable_country(); }
    go::City& city() { return *country().mutable_cities(0); }

    /// True once, at the first login of a player whose save file does not exist yet: that player is a new account.
    bool takeNewAccount() { return std::exchange(newAccount_, false); }

    /// The player as others see them.
    cm::ShortUserData profile();

    /// A feature's own state, saved with the player. It starts as the world's sample of that name.
    template <class T>
    T& record(std::string_view name) {
        return dynamic_cast<T&>(record(name, T::default_instance()));
    }
    /// Whether a record of that name has been made; it makes none.
    bool hasRecord(std::string_view name) const { return records_.contains(name); }
    void dropRecord(const std::string& name) {
        found_.erase(name);
        records_.erase(name);
    }

    /// Pushes go out after the reply to the current request. While the player is away they are lost.
    void push(proto::MessageIds id, const Message& payload);
    void push(proto::MessageIds id, const Message& payload, const proto::Update& update);
    void pushUpdate(const proto::Update& update);

    /// Delivers a chat message to everyone in the chat but its sender.
    void pushChat(const cd::ChatMessage& message);

    /// The notice of a purchase that found the player away waits for his next login: his state shows what came, but
    /// only the notice tells that a purchase brought it.
    void holdForLogin(proto::Notification_out envelope) { heldForLogin_.push_back(std::move(envelope)); }
    std::vector<proto::Notification_out> takeHeldForLogin() { return std::exchange(heldForLogin_, {}); }

    // For the server that runs the handlers.
    void setNowMs(std::int64_t nowMs) { nowMs_ = nowMs; }
    Outbox takeOutbox();
    void saveIfChanged();
    /// Points the addresses of `host` that the loaded records keep, whichever port an earlier run served them on, at
    /// `base`, where this run serves them.
    void moveAddresses(const std::string& host, const std::string& base);

private:
    /// By a view of the name, which makes no string of it once the record has been asked for.
    Message& record(std::string_view name, const Message& prototype);
    void load();

    World world_;
    go::StartUpInfo config_;
    std::int64_t nowMs_ = 0;
    std::map<std::string, std::unique_ptr<Message>, std::less<>> records_;
    /// The records asked for so far, by the names that `records_` keeps: handlers ask for a few of them for every
    /// person at every tick, and the save file needs them in the order of their names.
    std::unordered_map<std::string_view, Message*> found_;
    Outbox outbox_;
    std::vector<proto::Notification_out> heldForLogin_;
    std::filesystem::path saveFile_;
    std::string lastSaved_;
    std::string lastSavedBytes_;
    bool newAccount_ = false;
};

}  // namespace sandbox
