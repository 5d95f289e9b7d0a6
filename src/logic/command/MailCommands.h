/*
 * Builds the requests for letters and for the revenge book. Factories copy the letter, record or
 * list of ids into the message, so the caller's object is no longer needed once the command
 * exists. The command then sends that copy.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "game.pb.h"
#include "postoffice_command.pb.h"

#include "logic/command/Command.h"

namespace gameCommand {

struct POSend : Command<POSend, proto::POSend, proto::POSend_in> {
    static POSend* create(const go::Letter& letter) {
        In in;
        *in.mutable_message() = letter;
        return make(in);
    }
};

// Takes the same kind of letter as POSend, but the message keeps it under another field name.
struct POGuildSendNewsletter
    : Command<POGuildSendNewsletter, proto::POGuildSendNewsletter, proto::POGuildSendNewsletter_in> {
    static POGuildSendNewsletter* create(const go::Letter& letter) {
        In in;
        *in.mutable_letter() = letter;
        return make(in);
    }
};

struct POInbox : Command<POInbox, proto::POInbox, proto::POInbox_in> {
    static POInbox* create(const std::vector<int64_t>& letterIds) {
        In in;
        in.mutable_ids()->Add(letterIds.begin(), letterIds.end());
        return make(in);
    }
};

struct PODelete : Command<PODelete, proto::PODelete, proto::PODelete_in> {
    // The braces matter: they make a list holding this one id, where parentheses would make a list
    // of that many zeros.
    static PODelete* create(int64_t letterId) { return create(std::vector{letterId}); }
    static PODelete* create(const std::vector<int64_t>& letterIds) {
        In in;
        in.mutable_letterids()->Add(letterIds.begin(), letterIds.end());
        // The list never goes out empty. No ids become the single id 0, while {7, 9} is sent
        // unchanged.
        if (letterIds.empty()) {
            in.add_letterids(0);
        }
        return make(in);
    }
};

// One flag covers the whole list, so letters to be marked and letters to be unmarked need separate
// commands.
struct POFavorite : Command<POFavorite, proto::POFavorite, proto::POFavorite_in> {
    static POFavorite* create(const std::vector<int64_t>& letterIds, bool favorite) {
        In in;
        in.mutable_ids()->Add(letterIds.begin(), letterIds.end());
        in.set_flag(favorite);
        return make(in);
    }
};

using RevengeBookList = BareCommand<proto::RevengeBookList, proto::RevengeBookList_in>;

struct RevengeBookUpdate : Command<RevengeBookUpdate, proto::RevengeBookUpdate, proto::RevengeBookUpdate_in> {
    static RevengeBookUpdate* create(const go::RevengeBookRecord& record) {
        In in;
        *in.mutable_record() = record;
        return make(in);
    }
};

struct RevengeBookDelete : Command<RevengeBookDelete, proto::RevengeBookDelete, proto::RevengeBookDelete_in> {
    static RevengeBookDelete* create(int64_t recordId) {
        In in;
        // The field is narrower than the argument; ids up to 2147483647 pass unchanged.
        in.set_id(static_cast<int32_t>(recordId));
        return make(in);
    }
};

}  // namespace gameCommand
