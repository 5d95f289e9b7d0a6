#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "static.pb.h"

#include "logic/model/lookup/WaitingList.h"

/// Resolves user ids to short records and nicknames to ids. What is known already is answered inside the call.
class NickList {
public:
    using UserCallback = engine::Delegate<const go::UserInfo&>;
    using IdCallback = engine::Delegate<int64_t, const std::string&>;

    /// The server's answer for a nickname that nobody has.
    static constexpr int64_t kUnknownId = -1;

    /// Nicknames are compared in this form.
    static std::string lowerCased(std::string nickname);

    void getNick(int64_t userId, UserCallback callback = {});
    template <class Target, class Method>
    void getNick(int64_t userId, Target* target, Method method) {
        getNick(userId, UserCallback(target, method));
    }
    void getId(const std::string& nickname, IdCallback callback = {});
    template <class Target, class Method>
    void getId(const std::string& nickname, Target* target, Method method) {
        getId(nickname, IdCallback(target, method));
    }
    /// Withdraws all questions of the target.
    template <class Target>
    void removeListener(const Target* target) {
        waitingForUser_.remove(target);
        waitingForId_.remove(target);
    }

    // The server's answers. The first one for a key is kept.
    void addNick(int64_t userId, const go::UserInfo& user);
    void addId(int64_t userId, const std::string& nickname);

    void requestNicks(const std::set<int64_t>& userIds);
    void requestNick(int64_t userId) { requestNicks({userId}); }
    void requestIds(const std::set<std::string>& nicknames);
    void requestId(const std::string& nickname) { requestIds({nickname}); }

    /// Of each kind: a long session meets many players, and a forgotten one is only asked for again.
    static constexpr size_t kMaxKnown = 4096;

private:
    template <class Map>
    static void forgetAllWhenFull(Map& known) {
        if (known.size() >= kMaxKnown) {
            known.clear();
        }
    }

    std::map<int64_t, go::UserInfo> users_;
    std::map<std::string, int64_t> ids_;
    WaitingList<int64_t, const go::UserInfo&> waitingForUser_;
    WaitingList<std::string, int64_t, const std::string&> waitingForId_;
};
