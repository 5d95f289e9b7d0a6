/*
 * Fetches a battle log by its id and decides whether it can be replayed. `download` checks the id,
 * builds the address and hands the body to `parse`; each refusal comes back as an empty optional.
 */
#include "logic/model/battle/FightLog.h"

#include <algorithm>

#include "logic/content/Network.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"

namespace {

// `address` reads the last four characters, so a shorter id would make its first offset wrap
// around.
constexpr size_t kShortestId = 4;
constexpr int kFewestRounds = 2;

// Plain ranges do not depend on the locale, and bytes above ASCII fail them.
bool isAsciiLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

bool fightLog::isValidId(const std::string& ftId) {
    return ftId.size() >= kShortestId && std::all_of(ftId.begin(), ftId.end(), isAsciiLetterOrDigit);
}

std::string fightLog::address(const std::string& base, const std::string& ftId) {
    if (!isValidId(ftId)) {
        return {};
    }
    const size_t n = ftId.size();
    return base + "/" + ftId.substr(n - 4, 2) + "/" + ftId.substr(n - 2) + "/" + ftId + ".log";
}

std::optional<pb::fight::FightAnimationData> fightLog::parse(const std::vector<char>& body) {
    if (body.empty()) {
        return std::nullopt;
    }
    pb::fight::FightAnimationData log;
    // What parsed is judged by its rounds: a log cut short still plays as far as it goes.
    log.ParsePartialFromArray(body.data(), static_cast<int>(body.size()));
    // With the last round never played, two rounds leave one to show.
    if (log.rounds_size() < kFewestRounds) {
        return std::nullopt;
    }
    return log;
}

std::optional<pb::fight::FightAnimationData> fightLog::download(const std::string& ftId) {
    // Checked before the address is built, since `address` would return an empty string and the
    // request would still go out.
    if (!isValidId(ftId)) {
        LOG_DEBUG("refused fight id %s", ftId.c_str());
        return std::nullopt;
    }
    const std::string url = address(Client::sharedInstance()->getConfig().fighturl(), ftId);
    return parse(Network::getBytesCURL(url, TransferKind::FightLog));
}
