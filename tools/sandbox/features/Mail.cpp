#include "sandbox/features/Mail.h"

#include <algorithm>
#include <string>

#include "army_command.pb.h"
#include "game.pb.h"
#include "postoffice_command.pb.h"

#include "sandbox/Handlers.h"
#include "sandbox/features/Clan.h"
#include "sandbox/features/Offers.h"
#include "sandbox/features/People.h"
#include "sandbox/features/Raids.h"

// The player's letters and revenge book. The world's people answer a private letter a little later.
namespace sandbox {
namespace {

constexpr std::int64_t kLetterLifeMs = 30LL * 24 * 60 * 60 * 1000;
constexpr std::int64_t kAnswerDelayMs = 20'000;
constexpr std::int64_t kStartingLetterSpacingMs = 40 * 60 * 1000;
constexpr size_t kRevengeBookSize = 60;
constexpr int kMostCoordinate = 9999;
/// The fight logs of the sample letters' battles are kept under ids of their own, below those of live fights.
constexpr int kFirstSampleFight = 1001;

/// Letters that people have written and that fall due at their post time.
google::protobuf::RepeatedPtrField<go::Letter>& comingLetters(Realm& realm) {
    return *realm.record<proto::Inbox_ntfc_task>("mailComing").mutable_letters();
}

google::protobuf::RepeatedPtrField<go::RevengeBookRecord>& revengeBook(Realm& realm) {
    return *realm.record<go::RevengeBook>("revengeBook").mutable_records();
}

/// The highest letter id given, kept past the letter's deletion.
proto::POInbox_in& mailCounter(Realm& realm) {
    return realm.record<proto::POInbox_in>("mailCounter");
}

std::int64_t nextLetterId(Realm& realm) {
    std::int64_t last = 0;
    for (const auto* letters : {&inbox(realm), &comingLetters(realm)}) {
        for (const go::Letter& letter : *letters) {
            last = std::max(last, letter.id());
        }
    }
    auto& counter = mailCounter(realm);
    const std::int64_t id = std::max(last, counter.reqnum()) + 1;
    counter.set_reqnum(id);
    return id;
}

/// Stamps a letter as the server sends it: with its time, its lifetime and the sender's profile.
go::Letter posted(Realm& realm, go::Letter letter, std::int64_t postTimeMs) {
    letter.set_posttimems(postTimeMs);
    if (!letter.favorite()) {
        letter.set_validuntil(postTimeMs + kLetterLifeMs);
    }
    // What others know of a player: not how they sign in.
    if (const auto sender = profileOf(realm, letter.senderid())) {
        *letter.mutable_sender_() = *sender;
        letter.mutable_sender_()->clear_socialid();
    }
    if (const auto recipient = profileOf(realm, letter.recipientid())) {
        *letter.mutable_recipient_() = *recipient;
        letter.mutable_recipient_()->clear_socialid();
    }
    return letter;
}

/// The client opens its mailbox once after each login by asking for the promo codes, so the letters come with
/// them; it keeps those it holds already.
void openMailbox(Realm& realm, const proto::GetPromoCodes_in&, proto::GetPromoCodes_out& reply) {
    listPromoCodes(realm, reply);
    proto::Inbox_ntfc_task task;
    *task.mutable_letters() = inbox(realm);
    realm.push(proto::Inbox_ntfc, task);
}

void deliverComing(Realm& realm) {
    auto& coming = comingLetters(realm);
    for (auto letter = coming.begin(); letter != coming.end();) {
        if (letter->posttimems() > realm.nowMs()) {
            ++letter;
            continue;
        }
        *inbox(realm).Add() = *letter;
        proto::PONewLetter_ntfc_task task;
        *task.mutable_letter() = *letter;
        realm.push(proto::PONewLetter_ntfc, task);
        letter = coming.erase(letter);
    }
}

/// What a person writes back, by the first word of the player's letter.
std::string answerTo(const cm::Location& person, const std::string& text) {
    const std::string greeting = "Well met! " + person.sud_().nickname() + " here. ";
    if (text.find('?') != std::string::npos) {
        return greeting + "A fair question. Ask me again when my hall is done.";
    }
    return greeting + "I read your letter. Watch the northern pass, and write again any time.";
}

void sendLetter(Realm& realm, const proto::POSend_in& request, proto::POSend_out& reply) {
    const go::Letter& letter = request.message();
    const cm::Location* person = nullptr;
    for (const cm::Location& each : people(realm).locations()) {
        if (each.sud_().id() == letter.recipientid()) {
            person = &each;
        }
    }
    if (!person || letter.message().empty()) {
        throw Refusal{person ? cm::INCORRECTDATA : cm::NOTFIND};
    }
    go::Letter sent = letter;
    sent.set_id(nextLetterId(realm));
    sent.set_senderid(realm.user().id());
    sent.set_lettertype(go::PRIVATE);
    *reply.mutable_message() = posted(realm, sent, realm.nowMs());

    go::Letter answer;
    answer.set_id(nextLetterId(realm));
    answer.set_senderid(person->sud_().id());
    answer.set_recipientid(realm.user().id());
    answer.set_lettertype(go::PRIVATE);
    answer.set_message(answerTo(*person, letter.message()));
    *comingLetters(realm).Add() = posted(realm, answer, realm.nowMs() + kAnswerDelayMs);
}

void sendNewsletter(Realm& realm, const proto::POGuildSendNewsletter_in& request, proto::POGuildSendNewsletter_out&) {
    const auto player = profileOf(realm, realm.user().id());
    if (!player || player->guildid() <= 0) {
        throw Refusal{cm::GUILDNOTFIND};
    }
    // Only the head and his helper write to the whole clan, as the clan window offers it.
    const pb::guild::Guild* clan = clanRecord(realm, player->guildid());
    const pb::guild::GuildRole role = clan ? roleIn(*clan, realm.user().id()) : pb::guild::NOTINGUILD;
    if (role != pb::guild::HEAD && role != pb::guild::HEAD_HELPER) {
        throw Refusal{cm::FORBIDEN};
    }
    if (request.letter().message().empty()) {
        throw Refusal{cm::INCORRECTDATA};
    }
    // The clan's members read it; the player, one of them, gets it too.
    go::Letter newsletter = request.letter();
    newsletter.set_id(nextLetterId(realm));
    newsletter.set_senderid(realm.user().id());
    newsletter.set_recipientid(player->guildid());
    newsletter.set_lettertype(go::GUILD_NEWSLETTER);
    newsletter = posted(realm, newsletter, realm.nowMs());
    *inbox(realm).Add() = newsletter;
    proto::PONewLetter_ntfc_task task;
    *task.mutable_letter() = newsletter;
    realm.push(proto::PONewLetter_ntfc, task);
}

void deleteLetters(Realm& realm, const proto::PODelete_in& request, proto::PODelete_out&) {
    auto& letters = inbox(realm);
    for (const std::int64_t id : request.letterids()) {
        const auto found =
            std::find_if(letters.begin(), letters.end(), [&](const go::Letter& l) { return l.id() == id; });
        if (found != letters.end()) {
            // Mends a deleted letter's id given to the next letter: the game knows a letter by its id.
            mailCounter(realm).set_reqnum(std::max(mailCounter(realm).reqnum(), id));
            letters.erase(found);
        }
    }
}

void favoriteLetters(Realm& realm, const proto::POFavorite_in& request, proto::POFavorite_out&) {
    for (const std::int64_t id : request.ids()) {
        if (go::Letter* letter = findById(inbox(realm), id)) {
            letter->set_favorite(request.flag());
            letter->set_validuntil(request.flag() ? 0 : realm.nowMs() + kLetterLifeMs);
        }
    }
}

void listBook(Realm& realm, const proto::RevengeBookList_in&, proto::RevengeBookList_out& reply) {
    *reply.mutable_list() = revengeBook(realm);
}

void updateBook(Realm& realm, const proto::RevengeBookUpdate_in& request, proto::RevengeBookUpdate_out& reply) {
    auto& book = revengeBook(realm);
    const go::RevengeBookRecord& record = request.record();
    if (record.x() < 0 || record.y() < 0 || record.x() > kMostCoordinate || record.y() > kMostCoordinate) {
        throw Refusal{cm::INCORRECTDATA};
    }
    if (go::RevengeBookRecord* kept = record.id() >= 0 ? findById(book, record.id()) : nullptr) {
        *kept = record;
    } else {
        if (static_cast<size_t>(book.size()) >= kRevengeBookSize) {
            throw Refusal{cm::FORBIDEN};
        }
        if (std::any_of(book.begin(), book.end(),
                        [&](const auto& each) { return each.x() == record.x() && each.y() == record.y(); })) {
            throw Refusal{cm::DUPLICATE};
        }
        int last = 0;
        for (const auto& each : book) {
            last = std::max(last, each.id());
        }
        go::RevengeBookRecord& added = *book.Add();
        added = record;
        added.set_id(last + 1);
    }
    *reply.mutable_list() = book;
}

void deleteFromBook(Realm& realm, const proto::RevengeBookDelete_in& request, proto::RevengeBookDelete_out& reply) {
    auto& book = revengeBook(realm);
    const auto found =
        std::find_if(book.begin(), book.end(), [&](const auto& each) { return each.id() == request.id(); });
    if (found != book.end()) {
        book.erase(found);
    }
    *reply.mutable_list() = book;
}

}  // namespace

google::protobuf::RepeatedPtrField<go::Letter>& inbox(Realm& realm) {
    const bool fresh = !realm.hasRecord("letters");
    auto& letters = *realm.record<proto::Inbox_ntfc_task>("letters").mutable_letters();
    if (!fresh) {
        return letters;
    }
    std::int64_t postTime = realm.nowMs() - kStartingLetterSpacingMs * letters.size();
    // Nothing was posted to an account before it was made, and nobody fought it: a new account's first letters come
    // as it is made, without the sample's battle.
    const std::int64_t madeMs = realm.user().createtimems();
    for (int i = 0; i < letters.size();) {
        const bool beforeAccount = postTime + kStartingLetterSpacingMs * (i + 1) < madeMs;
        if (beforeAccount && letters[i].lettertype() == go::BATTLE) {
            letters.DeleteSubrange(i, 1);
            postTime += kStartingLetterSpacingMs;
        } else {
            ++i;
        }
    }
    int battles = 0;
    for (go::Letter& letter : letters) {
        letter.set_recipientid(realm.user().id());
        postTime += kStartingLetterSpacingMs;
        letter = posted(realm, letter, std::max(postTime, std::min(madeMs, realm.nowMs())));
        if (letter.lettertype() == go::BATTLE) {
            // A raid by the sender, fought as live raids are, so that the letter, the report and the replay agree.
            const std::string ftId = std::to_string(kFirstSampleFight + battles++);
            if (const auto report = pastRaid(realm, letter.senderid(), postTime, ftId)) {
                letter.set_data(report->SerializePartialAsString());
            }
        } else if (letter.lettertype() == go::EXPEDITION) {
            letter.set_data(realm.world().sample<go::ExpEvenType>("letterExpedition").SerializePartialAsString());
        }
    }
    return letters;
}

void postBattleReport(Realm& realm, const proto::FightEnd_ntfc_task& report, std::optional<std::int64_t> postedAtMs) {
    go::Letter letter;
    letter.set_id(nextLetterId(realm));
    letter.set_lettertype(go::BATTLE);
    letter.set_senderid(report.attackerid());
    letter.set_recipientid(realm.user().id());
    letter.set_data(report.SerializePartialAsString());
    letter = posted(realm, letter, postedAtMs.value_or(realm.nowMs()));
    *inbox(realm).Add() = letter;
    proto::PONewLetter_ntfc_task task;
    *task.mutable_letter() = letter;
    realm.push(proto::PONewLetter_ntfc, task);
}

void postGameLetter(Realm& realm, go::LetterType type, const std::string& message, const std::string& data) {
    go::Letter letter;
    letter.set_id(nextLetterId(realm));
    letter.set_lettertype(type);
    letter.set_senderid(0);
    letter.set_recipientid(realm.user().id());
    letter.set_message(message);
    letter.set_data(data);
    letter = posted(realm, letter, realm.nowMs());
    *inbox(realm).Add() = letter;
    proto::PONewLetter_ntfc_task task;
    *task.mutable_letter() = letter;
    realm.push(proto::PONewLetter_ntfc, task);
}

void forgetLetters(Realm& realm) {
    inbox(realm).Clear();
    comingLetters(realm).Clear();
}

void addMail(Handlers& handlers) {
    handlers.on(openMailbox);
    handlers.onTick(deliverComing);
    handlers.on(sendLetter);
    handlers.on(sendNewsletter);
    handlers.on(deleteLetters);
    handlers.on(favoriteLetters);
    handlers.on(listBook);
    handlers.on(updateBook);
    handlers.on(deleteFromBook);
}

}  // namespace sandbox
