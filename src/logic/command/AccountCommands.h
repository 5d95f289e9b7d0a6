/*
 * Defines requests about the player's account and device, such as registration, sign-in, nickname
 * and stored client data. The factories that take arguments copy them into a protobuf input and
 * hand it to make(). Several leave an optional field unset when its argument holds no real value,
 * so that the receiver can tell "absent" from "empty". SetClientData also steps into execution,
 * where it can withhold its message.
 */
#pragma once

#include <string>

#include "advertisement.pb.h"
#include "client.pb.h"
#include "game.pb.h"
#include "server_command.pb.h"

#include "logic/command/Command.h"

namespace gameCommand {

struct Register : Command<Register, proto::Register, proto::Register_in> {
    static Register* create(const std::string& deviceId, const std::string& login, const std::string& password,
                            const std::string& language) {
        In in;
        in.set_deviceid(deviceId);
        in.set_login(login);
        in.set_password(password);
        in.set_language(language);
        return make(in);
    }
};

/// Signs in with the credentials that a social network gave.
struct LoginAs : Command<LoginAs, proto::LoginAs, proto::LoginAs_in> {
    static LoginAs* create(const std::string& s1, const std::string& s2, const std::string& s3,
                           go::AuthProvider provider, go::WhatToDo todo, pb::user::PLATFORM platform) {
        In in;
        // An empty credential is left out of the request rather than sent as an empty string; the
        // same goes for the other two.
        if (!s1.empty()) {
            in.set_s1(s1);
        }
        if (!s2.empty()) {
            in.set_s2(s2);
        }
        if (!s3.empty()) {
            in.set_s3(s3);
        }
        in.set_provider(provider);
        in.set_todo(todo);
        in.set_platform(platform);
        return make(in);
    }
};

struct ChangeNick : Command<ChangeNick, proto::ChangeNick, proto::ChangeNick_in> {
    // The two overloads differ in how the avatar is given: here by address, below by id. Either
    // can be omitted, and then just the nickname is sent.
    static ChangeNick* create(const std::string& nickname, const std::string& socialAvatarUrl) {
        In in;
        in.set_newnick(nickname);
        if (!socialAvatarUrl.empty()) {
            in.set_socialavatarurl(socialAvatarUrl);
        }
        return make(in);
    }
    static ChangeNick* create(const std::string& nickname, int avatarId) {
        In in;
        in.set_newnick(nickname);
        // Avatar 0 is a valid choice, so a negative id is what means "no avatar given".
        if (avatarId >= 0) {
            in.set_avatarid(avatarId);
        }
        return make(in);
    }
};

struct SetPushToken : Command<SetPushToken, proto::SetPushToken, proto::SetPushToken_in> {
    static SetPushToken* create(const std::string& token, pb::user::PLATFORM platform) {
        In in;
        in.set_token(token);
        // ANON stands for an unknown platform here, and the field is then left unset.
        if (platform != pb::user::ANON) {
            in.set_platform(platform);
        }
        return make(in);
    }
};

/// The answer to the server's heartbeat.
struct Echo : Command<Echo, proto::Echo, proto::Echo_in> {
    static Echo* create(const proto::Echo_ntfc_task& task) {
        // The task is copied whole, so the answer carries back just what the heartbeat brought.
        In in;
        *in.mutable_data() = task;
        return make(in);
    }
};

using GetClientData = BareCommand<proto::GetClientData, proto::GetClientData_in>;

/// Data that cannot be serialised makes an envelope without a message, which is never sent.
struct SetClientData : Command<SetClientData, proto::SetClientData, proto::SetClientData_in> {
    static SetClientData* create(const pb::client::Data& data) {
        In in;
        // Protobuf data with a required field missing is not initialized and cannot be serialised
        // properly. The field then stays unset, which executeInit() later takes as its signal.
        if (data.IsInitialized()) {
            in.set_data(data.SerializeAsString());
        }
        return make(in);
    }
    std::optional<GameServer::rttiMsg> executeInit() override {
        auto envelope = Command::executeInit();
        // The base class has built the envelope by this point, so only its message is dropped and
        // the caller still gets an envelope back.
        if (!request_.has_data()) {
            envelope->message.reset();
        }
        return envelope;
    }
};

struct RegisterAdCommand : Command<RegisterAdCommand, proto::RegisterAdvertisement, proto::RegisterAdvertisement_in> {
    static RegisterAdCommand* createRegisterAdCommand() { return make(); }
};

}  // namespace gameCommand
