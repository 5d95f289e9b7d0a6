/*
 * Turns user ids into records and nicknames into ids through two maps and two waiting lists. A
 * lookup that hits a map calls back at once. A miss queues the callback, and the first to wait for
 * a key sends the command. `addNick` and `addId` store the reply before they answer whoever waits.
 */
#include "logic/model/lookup/NickList.h"

#include <cctype>

#include "logic/command/PlayerCommands.h"

std::string NickList::lowerCased(std::string nickname) {
    for (char& byte : nickname) {
        // `std::tolower` is undefined for negative values, which a plain `char` may hold, hence
        // the cast.
        byte = static_cast<char>(std::tolower(static_cast<unsigned char>(byte)));
    }
    return nickname;
}

void NickList::getNick(int64_t userId, UserCallback callback) {
    if (const auto known = users_.find(userId); known != users_.end()) {
        // A copy, because the callback may learn of other players, and so make the list forget this one.
        callback(go::UserInfo(known->second));
    } else if (waitingForUser_.add(userId, std::move(callback))) {
        requestNick(userId);
    }
}

void NickList::getId(const std::string& nickname, IdCallback callback) {
    const std::string key = lowerCased(nickname);
    if (const auto known = ids_.find(key); known != ids_.end()) {
        // The caller gets its own spelling back, while one who waits gets the spelling in the
        // server's answer.
        callback(known->second, nickname);
    } else if (waitingForId_.add(key, std::move(callback))) {
        requestId(nickname);
    }
}

void NickList::addNick(int64_t userId, const go::UserInfo& user) {
    // Cleared before the insertion, so that the newcomer survives: at 4096 records the map
    // empties, then holds one.
    forgetAllWhenFull(users_);
    forgetAllWhenFull(ids_);
    users_.try_emplace(userId, user);
    ids_.try_emplace(lowerCased(user.nick()), userId);
    waitingForUser_.answer(userId, user);
}

void NickList::addId(int64_t userId, const std::string& nickname) {
    const std::string key = lowerCased(nickname);
    forgetAllWhenFull(ids_);
    ids_.try_emplace(key, userId);
    waitingForId_.answer(key, userId, nickname);
}

void NickList::requestNicks(const std::set<int64_t>& userIds) {
    gameCommand::IdToNic::create(userIds)->execute(false);
}

void NickList::requestIds(const std::set<std::string>& nicknames) {
    gameCommand::NicToId::create(nicknames)->execute(false);
}
