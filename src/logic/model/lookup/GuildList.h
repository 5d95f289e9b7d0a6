#pragma once

#include <cstdint>
#include <map>

#include "guild.pb.h"

#include "logic/model/lookup/WaitingList.h"

/// Resolves clan ids to clan records. What is known already is answered inside the call, unless `refresh` is set.
class GuildList {
public:
    using Callback = engine::Delegate<const pb::guild::Guild&>;

    void getGuild(int64_t guildId, Callback callback, bool refresh = false);
    template <class Target, class Method>
    void getGuild(int64_t guildId, Target* target, Method method, bool refresh) {
        getGuild(guildId, Callback(target, method), refresh);
    }
    /// Withdraws all questions of the target.
    template <class Target>
    void removeListener(const Target* target) {
        waiting_.remove(target);
    }

    /// The server's answer. It does not replace a known record.
    void addGuild(int64_t guildId, const pb::guild::Guild& guild);
    void requestGuildById(int64_t guildId);

private:
    std::map<int64_t, pb::guild::Guild> guilds_;
    WaitingList<int64_t, const pb::guild::Guild&> waiting_;
};
