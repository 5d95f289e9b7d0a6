#include "logic/model/lookup/GuildList.h"

#include "logic/command/ClanCommands.h"

void GuildList::getGuild(int64_t guildId, Callback callback, bool refresh) {
    if (refresh) {
        guilds_.erase(guildId);
    }
    if (const auto known = guilds_.find(guildId); known != guilds_.end()) {
        // The callback may refresh the record while it still reads it.
        callback(pb::guild::Guild(known->second));
    } else if (waiting_.add(guildId, std::move(callback))) {
        requestGuildById(guildId);
    }
}

void GuildList::addGuild(int64_t guildId, const pb::guild::Guild& guild) {
    // A long session meets many clans, and a forgotten one is only asked for again.
    constexpr size_t kMaxKnown = 1024;
    if (guilds_.size() >= kMaxKnown) {
        guilds_.clear();
    }
    guilds_.try_emplace(guildId, guild);
    waiting_.answer(guildId, guild);
}

void GuildList::requestGuildById(int64_t guildId) {
    gameCommand::GFind::create(guildId, nullptr, false)->execute(false);
}
