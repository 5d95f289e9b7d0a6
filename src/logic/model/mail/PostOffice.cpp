/*
 * Keeps the mailbox in memory, mirrors it to one file per letter plus a list of file names, and
 * tells the delegates of changes. Records from the server and from the cache both pass through
 * `take`, which ignores ids already held. `firstLoad_` blocks saving until `initPostOffice` has
 * merged the cache in. Outgoing letters to a nickname wait in `pendingByNickname_` until
 * `NickList` supplies the id. The ignore list and the times of last viewing live in the client
 * data, not here.
 */
#include "logic/model/mail/PostOffice.h"

#include "army_command.pb.h"

#include "engine/platform/Files.h"
#include "logic/analytics/AmazonManager.h"
#include "logic/analytics/UpsightEvent.h"
#include "logic/command/ItemCommands.h"
#include "logic/command/MailCommands.h"
#include "logic/core/FormatText.h"
#include "logic/core/Numbers.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/lookup/NickList.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/net/ServerMonitor.h"
#include "logic/platform/Settings.h"
#include "logic/ports/Alerts.h"
#include "logic/rules/LocString.h"

using mclient::Letter;

namespace {

// Thirty days, 2,592,000,000 ms, which is more than a 32-bit int holds; `LL` makes the whole
// product 64-bit.
constexpr int64_t kLetterLifeMs = 30LL * 24 * 60 * 60 * 1000;

constexpr TextId kIgnoredText{40347263};
constexpr TextId kUnignoredText{40347266};
constexpr TextId kRefusedTitle{30110774};
constexpr TextId kRefusedText{40352999};

Client& client() {
    return *Client::sharedInstance();
}

std::string cachePath(const std::string& name) {
    return Settings::sharedInstance()->getWritablePath() + name;
}

// The user id in the name keeps the lists of several accounts on one device apart: user 7 has
// `7_lettersfilelist`.
std::string listName() {
    return formatText("%lli_%s", client().getUser().id(), "lettersfilelist");
}

/// A failure restarts the game.
bool writeCacheFile(const std::string& name, std::string_view bytes) {
    const std::string path = cachePath(name);
    if (engine::Files::write(path, bytes)) {
        return true;
    }
    AmazonManager::sharedInstance()->sendCustomEvent(UpsightEvent::createWriteFileError(path, false, false));
    Router::sharedInstance()->getServerMonitor()->reloginHard(ServerMonitor::FILE_WRITE_FAILED, path);
    return false;
}

/// Reports the player's first attack on another player, once per account.
void reportFirstPvp(const proto::FightEnd_ntfc_task& report) {
    // Counts only when this player is the attacker and the defender has a positive id. The flag is
    // set and saved after the event, so later reports stop at the first condition.
    pb::client::Data& data = client().getClientData();
    if (data.performedfirstpvp() != 0 || !report.has_attacker() || report.attacker().id() != client().getUser().id() ||
        !report.has_defender() || report.defender().id() <= 0) {
        return;
    }
    const char* milestone = report.status() == cm::WINNER   ? "9_1st_win"
                            : report.status() == cm::LOOSER ? "9_1st_lose"
                                                            : "9_1st_nofight";
    UpsightEvent::createMilestonesPvp(milestone, true);
    data.set_performedfirstpvp(1);
    client().saveClientData();
}

template <class Range, class Predicate>
int countIf(const Range& range, Predicate matches) {
    return static_cast<int>(std::count_if(range.begin(), range.end(), matches));
}

}  // namespace

void PostOffice::initPostOffice() {
    // The exchange lowers the flag before anything else runs, because `saveLettersToFile` returns
    // early while it is up.
    if (!std::exchange(firstLoad_, false)) {
        return;
    }
    // Letters that arrived before this call could not be saved. This must be noted before the
    // load, which adds cached letters to the same map. Where both have an id, the letter in memory
    // wins.
    const bool unsaved = !letters_.empty();
    loadLettersFromFile();
    if (unsaved) {
        saveLettersToFile();
    }
    gameCommand::GetPromoCodes::create()->execute(false);

    // A set, so that a sender of many letters is asked for once, and all go in one request.
    std::set<int64_t> senders;
    for (const auto& [id, letter] : letters_) {
        senders.insert(letter->getSenderId());
    }
    client().getNickList()->requestNicks(senders);
}

void PostOffice::clean() {
    letters_.clear();
    revengeBook_.clear();
    // Besides allowing a new load, this stops a save from replacing the cached list with the
    // emptied mailbox.
    firstLoad_ = true;
}

Letter* PostOffice::getLetter(int64_t id) const {
    const auto found = letters_.find(id);
    return found == letters_.end() ? nullptr : found->second.get();
}

Letter* PostOffice::take(const go::Letter& record) {
    if (getLetter(record.id())) {
        return nullptr;
    }
    Letter* letter = Letter::createTS(record);
    addLetter(letter);
    return letter;
}

// A batch raises a single `onPostChanged` and no `onPostRecived`, so battle reports in it do not
// reach `reportFirstPvp`. Only senders of newly taken letters are looked up.
void PostOffice::updateLetters(const google::protobuf::RepeatedPtrField<go::Letter>& records) {
    std::set<int64_t> senders;
    for (const go::Letter& record : records) {
        if (take(record)) {
            senders.insert(record.senderid());
        }
    }
    if (!records.empty()) {
        onPostChanged();
        saveLettersToFile();
    }
    client().getNickList()->requestNicks(senders);
}

void PostOffice::recieveLetter(const go::Letter& record) {
    // A record that is already held gives null here, so a repeated delivery is not announced
    // twice.
    if (Letter* letter = take(record)) {
        onPostRecived(letter);
    }
    saveLettersToFile();
}

void PostOffice::deleteLetters(const Ids& ids) {
    for (const int64_t id : ids) {
        // Mends rows left holding a freed letter: the delegates hear of each deletion while the letter lives.
        if (const engine::Ref<Letter> letter{getLetter(id)}) {
            // Removed before the delegates are told, so that one which reads the mailbox in its
            // handler no longer finds the letter; the local `Ref` keeps it alive for them.
            removeLetterById(id);
            delegates_.notify(&PostOfficeProtocol::onPostDeleted, letter.get());
        }
    }
    if (!ids.empty()) {
        onPostChanged();
    }
    saveLettersToFile();
}

void PostOffice::favoriteLetters(const Ids& ids, bool favorite) {
    for (const int64_t id : ids) {
        // Skipping letters already in the wanted state keeps a repeated request from restarting
        // the 30 days.
        if (Letter* letter = getLetter(id); letter && letter->isFavorite() != favorite) {
            // A valid-until time of 0 is itself the favourite mark, so dropping a favourite has to
            // give the letter a new end.
            letter->setValidUntil(favorite ? 0 : saturatedSum(ProcessCenter::now(), kLetterLifeMs));
            onPostFavorited(letter);
        }
    }
    saveLettersToFile();
}

// Changes memory only: the new time reaches the cache with the next save, and no delegate is told.
void PostOffice::setValidUntilForLetter(int64_t id, int64_t validUntil) {
    if (Letter* letter = getLetter(id)) {
        letter->setValidUntil(validUntil);
    }
}

void PostOffice::updatePromoCodes(const proto::GetPromoCodes_out& reply) {
    promoCodes_.assign(reply.userpromocodes().begin(), reply.userpromocodes().end());
    onPostChanged();
}

int PostOffice::countOf(std::initializer_list<go::LetterType> types) const {
    return countIf(letters_, [&](const auto& entry) {
        return std::find(types.begin(), types.end(), entry.second->getLetterType()) != types.end();
    });
}

int PostOffice::getFavoriteCount() const {
    // Counted from the letters rather than kept as a tally that a valid-until time from the server leaves alone:
    // mends a favourites count that disagrees with the letters that the favourites tab lists.
    return countIf(letters_, [](const auto& entry) { return entry.second->isFavorite(); });
}

int PostOffice::getTotalUnreaded() const {
    return countIf(letters_, [](const auto& entry) { return !entry.second->isRead(); });
}

int PostOffice::getNewPromoCodesCount() const {
    const int64_t seen = client().getClientData().giftsseentime();
    // With a seen time of 500, a code given at 500 is old and one given at 501 is new. Without a
    // seen time all are new.
    return countIf(promoCodes_, [&](const go::UserPromoCode& code) { return seen <= 0 || code.gifttime() > seen; });
}

void PostOffice::sendLetterToNick(const std::string& nickname, Letter* letter) {
    // Stored before the question is asked, because a known nickname is answered inside `getId`,
    // and `onUserIdRecieved` must already find the letter.
    pendingByNickname_.try_emplace(nickname, letter);
    client().getNickList()->getId(nickname, this, &PostOffice::onUserIdRecieved);
}

void PostOffice::onUserIdRecieved(int64_t userId, const std::string& nickname) {
    // Compared in lower case, as `NickList` does. If letters to `Bob` and `BOB` both wait, the
    // first answer sends both, and the second call finds nothing left.
    const std::string resolved = NickList::lowerCased(nickname);
    for (auto entry = pendingByNickname_.begin(); entry != pendingByNickname_.end();) {
        if (NickList::lowerCased(entry->first) == resolved) {
            entry->second->setRecipientId(userId);
            gameCommand::POSend::create(entry->second->createProto())->execute(false);
            // Erasing releases the map's hold on the letter, so it comes after the send; the
            // returned iterator keeps the loop valid.
            entry = pendingByNickname_.erase(entry);
        } else {
            ++entry;
        }
    }
}

void PostOffice::sendLetterToClan(Letter* letter) {
    gameCommand::POGuildSendNewsletter::create(letter->createProto())->execute(false);
}

bool PostOffice::isIgnoreMailFrom(int64_t userId) const {
    const Ids& ignored = client().getClientData().postblacklist();
    return std::find(ignored.begin(), ignored.end(), userId) != ignored.end();
}

void PostOffice::setIgnoreMailFrom(int64_t userId, const char* nickname) {
    if (isIgnoreMailFrom(userId)) {
        // Leaving here keeps the id from being listed twice and spares a popup and a save.
        return;
    }
    client().getClientData().add_postblacklist(userId);
    if (nickname) {
        client().getPopupMessageCenter()->showPopupString(formatText(locString(kIgnoredText), nickname), engine::kRed);
    }
    client().saveClientData();
}

void PostOffice::unIgnoreMailFrom(int64_t userId, const char* nickname) {
    if (!isIgnoreMailFrom(userId)) {
        return;
    }
    Ids& ignored = *client().getClientData().mutable_postblacklist();
    ignored.erase(std::remove(ignored.begin(), ignored.end(), userId), ignored.end());
    client().getPopupMessageCenter()->showPopupString(formatText(locString(kUnignoredText), nickname), engine::kGreen);
    client().saveClientData();
}

void PostOffice::showIgnorAlertBox() {
    Alerts::get().showNotice(locString(kRefusedTitle), locString(kRefusedText));
}

// The `Ref` is taken by value to keep the letter alive through all the calls, even if a delegate
// deletes it from the mailbox.
void PostOffice::announce(void (PostOfficeProtocol::*event)(Letter*), engine::Ref<Letter> letter) {
    delegates_.notify([&](PostOfficeProtocol& delegate) {
        (delegate.*event)(letter.get());
        // The first call may have made the delegate unsubscribe, after which it must not be called
        // again.
        if (delegates_.contains(&delegate)) {
            delegate.onPostChanged();
        }
    });
}

void PostOffice::onPostRecived(Letter* letter) {
    announce(&PostOfficeProtocol::onPostRecived, letter);

    proto::FightEnd_ntfc_task report;
    // The type is tested first, so other letters are not parsed. The partial parse accepts a
    // report that lacks required fields, and `IsInitialized` then rejects it.
    if (letter->getLetterType() == go::BATTLE && report.ParsePartialFromString(letter->getDATA()) &&
        report.IsInitialized()) {
        client().removeAttackNotify(report.fightid());
        reportFirstPvp(report);
    }
}

void PostOffice::saveLettersToFile() {
    // The list would lose the cached letters that have not been read yet.
    if (firstLoad_) {
        return;
    }
    std::string list;
    for (const auto& [id, letter] : letters_) {
        // Letter 42 of user 7 is stored as `7_42`.
        const std::string name = formatText("%lli_%lli", client().getUser().id(), id);
        const std::string bytes = letter->createProtoForSave().SerializePartialAsString();
        // A safe write is slow, and most letters never change.
        if (engine::Files::read(cachePath(name)) != bytes && !writeCacheFile(name, bytes)) {
            // Giving up here leaves the previous list file as it was.
            return;
        }
        list += name + '\n';
    }
    // Written last, so that each name in it already has its file. A deleted letter leaves the
    // cache by no longer being listed; its own file is not removed here.
    writeCacheFile(listName(), list);
}

void PostOffice::loadLettersFromFile() {
    // A missing list reads as empty, so a first start loads nothing.
    for (const std::string& name : StringUtils::split(engine::Files::read(cachePath(listName())).value_or(""), '\n')) {
        // The names come from a file, so each is checked before it becomes part of a path. An
        // unreadable letter is skipped and the rest still load.
        const auto bytes = engine::Files::isSafeName(name) ? engine::Files::read(cachePath(name)) : std::nullopt;
        // Parsed partially because it was serialised partially. The id is still required, being
        // the key in `letters_`.
        if (go::Letter record; bytes && record.ParsePartialFromString(*bytes) && record.has_id()) {
            take(record);
        }
    }
}
