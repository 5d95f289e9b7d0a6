/*
 * Builds the clan requests: finding and editing clans, handling membership, sending gifts and
 * helping with armies. Requests without arguments are plain aliases of BareCommand, and the others
 * fill a message and hand it to make. Optional arguments are dropped before that point, so an
 * unset field is how the server learns that a value was not given. Clans, users and armies are
 * named by id, under field names that differ from message to message, so check the field before
 * copying a factory.
 */
#pragma once

#include <cstdint>
#include <string>

#include "army_command.pb.h"
#include "guild_command.pb.h"

#include "logic/command/Command.h"

namespace gameCommand {

using GMyGuild = BareCommand<proto::GMyGuild, proto::GMyGuild_in>;
using GDelete = BareCommand<proto::GDelete, proto::GDelete_in>;
using GTactikReport = BareCommand<proto::GTactikReport, proto::GTactikReport_in>;
using GuildGetSeasonEndTime = BareCommand<proto::GuildGetSeasonEndTime, proto::GuildGetSeasonEndTime_in>;

/// Founds a clan, or edits one.
struct GUpdate : Command<GUpdate, proto::GUpdate, proto::GUpdate_in> {
    // Founding and editing share this one path, and the clan id is written in both cases without a
    // test for kNone.
    static GUpdate* create(int64_t clanId, const std::string& title, const std::string& description,
                           const std::string& infoMessage, int cityId, const pb::guild::GuildIcon& icon, int edge,
                           int diamonds) {
        In in;
        in.set_id(clanId);
        in.set_title(title);
        // The misspelled setter is generated from the field name in the protocol, so it has to
        // stay as it is here.
        in.set_decsription(description);
        in.set_infomessage(infoMessage);
        in.set_cityid(cityId);
        *in.mutable_icon() = icon;
        in.set_edge(edge);
        // Only a positive price is sent; 0 and -1 both leave the field unset.
        if (diamonds > 0) {
            in.set_diamonds(diamonds);
        }
        return make(in);
    }
};

/// By id unless that is `kNone`, and by title unless that is null.
struct GFind : Command<GFind, proto::GFind, proto::GFind_in> {
    static GFind* create(int64_t clanId, const char* title, bool shortForm) {
        In in;
        // The two tests are independent. Id -1 with a title sends the title alone, giving both
        // sends both, and giving neither sends just the short form flag.
        if (clanId != kNone) {
            in.set_id(clanId);
        }
        // A null pointer must not reach set_title, which would build a string from it. An empty
        // title is not null and is still written.
        if (title) {
            in.set_title(title);
        }
        in.set_shortform(shortForm);
        return make(in);
    }
};

struct GGetList : Command<GGetList, proto::GGetList, proto::GGetList_in> {
    // The bounds are passed on as they are, with no check that from comes before to.
    static GGetList* create(int from, int to, bool shortForm, bool notComplete) {
        In in;
        in.set_from(from);
        in.set_to(to);
        in.set_shortform(shortForm);
        in.set_notcomplete(notComplete);
        return make(in);
    }
};

/// Asks to join a clan.
struct GRequestPlace : Command<GRequestPlace, proto::GRequestPlace, proto::GRequestPlace_in> {
    static GRequestPlace* create(int64_t clanId, int cityId, int64_t diamonds) {
        In in;
        in.set_gid(clanId);
        in.set_cityid(cityId);
        // As in GUpdate, a price of zero or less is left out.
        if (diamonds > 0) {
            in.set_diamonds(diamonds);
        }
        return make(in);
    }
};

// Names the join request by its clan, while GRequestApprove and GRequestDecline name it by the
// user who asked.
struct GRequestRemove : Command<GRequestRemove, proto::GRequestRemove, proto::GRequestRemove_in> {
    static GRequestRemove* create(int64_t clanId) {
        In in;
        in.set_guildid(clanId);
        return make(in);
    }
};

// The id is that of a user, not of a clan or of a request.
struct GRequestApprove : Command<GRequestApprove, proto::GRequestApprove, proto::GRequestApprove_in> {
    static GRequestApprove* create(int64_t userId) {
        In in;
        in.set_id(userId);
        return make(in);
    }
};

struct GRequestDecline : Command<GRequestDecline, proto::GRequestDecline, proto::GRequestDecline_in> {
    static GRequestDecline* create(int64_t userId) {
        In in;
        in.set_id(userId);
        return make(in);
    }
};

struct GMemberDelete : Command<GMemberDelete, proto::GMemberDelete, proto::GMemberDelete_in> {
    static GMemberDelete* create(int64_t userId) {
        In in;
        in.set_id(userId);
        return make(in);
    }
};

// The member goes into memberid here, but into plain id in GMemberDelete.
struct GMemberUpdate : Command<GMemberUpdate, proto::GMemberUpdate, proto::GMemberUpdate_in> {
    static GMemberUpdate* create(int64_t userId, pb::guild::GuildRole newRole) {
        In in;
        in.set_memberid(userId);
        in.set_newrole(newRole);
        return make(in);
    }
};

struct GSendGift : Command<GSendGift, proto::GSendGift, proto::GSendGift_in> {
    static GSendGift* create(int64_t userId) {
        In in;
        in.set_userid(userId);
        return make(in);
    }
};

struct GuildSendSpecialGift
    : Command<GuildSendSpecialGift, proto::GuildSendSpecialGift, proto::GuildSendSpecialGift_in> {
    static GuildSendSpecialGift* create(int64_t userId) {
        In in;
        in.set_touser(userId);
        return make(in);
    }
};

struct GArmyShow : Command<GArmyShow, proto::GArmyShow, proto::GArmyShow_in> {
    static GArmyShow* create(const std::string& attackFtId) {
        In in;
        in.set_attackftid(attackFtId);
        return make(in);
    }
};

// The army number is sent together with its user, so both must belong to the same army.
struct GArmySpeedUp : Command<GArmySpeedUp, proto::GArmySpeedUp, proto::GArmySpeedUp_in> {
    static GArmySpeedUp* create(int64_t userId, int armyId, int diamonds) {
        In in;
        in.set_userid(userId);
        in.set_armyid(armyId);
        in.set_diamonds(diamonds);
        return make(in);
    }
};

struct GuildGetArmyHelp : Command<GuildGetArmyHelp, proto::GuildGetArmyHelp, proto::GuildGetArmyHelp_in> {
    static GuildGetArmyHelp* create(int armyId) {
        In in;
        in.set_armyid(armyId);
        return make(in);
    }
};

struct GuildSendArmyHelp : Command<GuildSendArmyHelp, proto::GuildSendArmyHelp, proto::GuildSendArmyHelp_in> {
    static GuildSendArmyHelp* create(int armyId, int64_t toUserId) {
        In in;
        in.set_armyid(armyId);
        in.set_touserid(toUserId);
        // The factory takes no city, so this field is the same in every request of this kind.
        in.set_cityid(0);
        return make(in);
    }
};

struct GuildUpgradeLevel : Command<GuildUpgradeLevel, proto::GuildUpgradeLevel, proto::GuildUpgradeLevel_in> {
    static GuildUpgradeLevel* create(cm::Resource resource, int64_t count) {
        In in;
        // The first mutable_price call creates the nested message and the second returns the same
        // one, so resource and count end up in a single price.
        in.mutable_price()->set_resource(resource);
        in.mutable_price()->set_count(count);
        return make(in);
    }
};

}  // namespace gameCommand
