#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "guild_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Armies.h"
#include "sandbox/features/Fights.h"
#include "sandbox/features/People.h"

namespace sandbox {
namespace {

constexpr int kHistoryLength = 50;
/// Clear of the ids that the client gives the messages it makes itself.
constexpr std::int64_t kFirstMessageId = 1'000'000;
constexpr std::int64_t kAnswerDelayMs = 4'000;
/// A person who talks says a line every few minutes, some more often than others.
constexpr std::int64_t kShortestTalkPauseMs = 2 * 60'000;
constexpr std::int64_t kTalkPauseSpreadMs = 6 * 60'000;
/// The first line of someone who has not spoken yet comes after so small a share of their pause.
constexpr std::int64_t kFirstLineShare = 8;
constexpr int kArmyHelpsPerDay = 3;
constexpr std::uint32_t kModeratorStatus = 1;

/// The words of a line said on a language's channel are not said there again, by anyone, within a day; a clan mate's
/// line, which shows another fight or item each time, and an answer, within an hour.
constexpr std::int64_t kWordsFreshForMs = kDayMs;
constexpr std::int64_t kClanLineFreshForMs = kHourMs;
/// How many fights that clan mates link keep their logs.
constexpr int kLinkedFights = kHistoryLength;

/// The hours of the local day in which a line may be said: from `from` up to `to`, over midnight when `to` is less.
struct Hours {
    int from = 0;
    int to = 24;
    bool contain(int hour) const { return from <= to ? hour >= from && hour < to : hour >= from || hour < to; }
};
constexpr Hours kAnyTime{0, 24};
constexpr Hours kMorning{5, 12};
constexpr Hours kDay{9, 19};
constexpr Hours kAfternoon{12, 21};
constexpr Hours kEvening{17, 24};
constexpr Hours kNight{21, 4};

struct Line {
    std::string_view text;
    Hours hours = kAnyTime;
};

const std::vector<Line> kEnglishLines{
    {"Good morning, everyone!", kMorning},
    {"Anyone up for a raid on the camps north of the river?"},
    {"Finally got my hall to the next level :)"},
    {"Watch out, there is a big army moving near the pass."},
    {"How do you get wood faster? My sawmills are too slow."},
    {"Thanks for the help yesterday, friends!"},
    {"Is it worth upgrading the barracks before the walls?"},
    {"Just lost half my cavalry to archers. Lesson learned."},
    {"Who is selling ore? I need about two thousand."},
    {"The cave in the east zone is full of loot, go early."},
    {"Back from work, what did I miss?", kEvening},
    {"Pikemen hold the gate best, trust me."},
    {"My mines were full again this morning. Need bigger stores.", kDay},
    {"Any clan looking for an active player? Hall 5 here."},
    {"That invader near the lake hits hard, bring a general."},
    {"Good luck in the clan war tonight!", kAfternoon},
    {"Does the speed-up in the temple work on research?"},
    {"Someone keeps scouting my city, very funny."},
    {"Tip: collect your mines before you log off."},
    {"Nice fight report, Hagen, that was close."},
    {"Is the fortress event open this week?"},
    {"Spent all my diamonds on a general. Worth it."},
    {"Where do I find the quest for the old tower?"},
    {"Good night, all. Keep the shields up!", kNight},
};
const std::vector<Line> kRussianLines{
    {"Всем привет!"},
    {"Кто идёт на лагерь у реки?"},
    {"Наконец-то построил новую казарму :)"},
    {"Осторожно, у перевала большая армия."},
    {"Спасибо за помощь, друзья!"},
    {"Кто продаст руду? Нужно тысячи две."},
    {"Лучники против конницы — самое то."},
    {"Пещера на востоке полна добычи, торопитесь."},
    {"Кто-нибудь знает, когда откроется крепость?"},
    {"Шахты снова полные, надо строить склад."},
    {"Ищу активный клан, ратуша пятого уровня."},
    {"Всем спокойной ночи, держите щиты!", kNight},
};
const std::vector<Line> kUkrainianLines{
    {"Всім привіт!"},
    {"Хто зі мною на табір біля річки?"},
    {"Дякую за допомогу, друзі!"},
    {"Обережно, біля перевалу велике військо."},
    {"Нарешті нова ратуша :)"},
    {"Хто знає, як швидше добувати деревину?"},
    {"Печера на сході варта походу."},
    {"На добраніч усім!", kNight},
};
/// The other channel is everyone else's: each speaks their own language there, or else English.
const std::map<std::string_view, std::vector<Line>> kOtherLines{
    {"de",
     {{"Hallo zusammen!"},
      {"Wer kommt mit zum Lager am Fluss?"},
      {"Meine Minen sind schon wieder voll."},
      {"Gute Nacht, Schilde hoch!", kNight},
      {"Hat jemand Erz übrig?"},
      {"Die Höhle im Osten lohnt sich."}}},
    {"fr", {{"Salut à tous !"}, {"Quelqu'un a vu l'armée près du col ?"}, {"Merci pour l'aide, les amis !"}}},
    {"es",
     {{"¡Hola a todos!"}, {"¿Alguien viene a la cueva del este?"}, {"Buenas noches, ¡mantened los escudos!", kNight}}},
    {"it", {{"Ciao a tutti!"}, {"Buona fortuna con la guerra stasera!", kAfternoon}, {"Chi vende minerale?"}}},
    {"nl", {{"Goedemorgen allemaal!", kMorning}, {"Wie gaat er mee naar het kamp bij de rivier?"}}},
    {"pl", {{"Dzień dobry wszystkim!", kDay}, {"Kto idzie na jaskinię?"}, {"Dzięki za pomoc, przyjaciele!"}}},
    {"sv", {{"Hej allihopa!"}, {"Glöm inte att samla gruvorna."}, {"Stor armé vid passet, se upp!"}}},
    {"no", {{"Hei alle sammen!"}, {"Noen som vil angripe leiren i nord?"}, {"God natt, alle sammen!", kNight}}},
    {"ro", {{"Bună ziua tuturor!", kDay}, {"Mulțumesc pentru ajutor!"}}},
};
const std::vector<Line> kAnswers{
    {"Hi! Good to hear from you."},
    {"Sure, let us talk later, I am in a battle right now."},
    {"Thanks! Good luck with your city."},
};
/// How a clan mate shows a fight of theirs.
const std::vector<std::string_view> kFightIntros{
    "Look at this fight:", "What a battle:", "That was close:", "They never saw us coming:"};
const std::vector<std::string_view> kFoundIntros{
    "Found this on a raid:", "Look what the camp had:", "Lucky find today:"};

auto& history(Realm& realm) {
    return *realm.record<cd::Login_out>("chat").mutable_messages();
}

/// What people are going to say, each at its `postTimeMs`.
auto& due(Realm& realm) {
    return *realm.record<cd::Login_out>("chatDue").mutable_messages();
}

auto& silenced(Realm& realm) {
    return *realm.record<cd::SilentUser_out>("chatSilenced").mutable_silentuserlist();
}

/// The player's army help: whom (`userId`), which army (`id`) and when (`cooldownTill`).
auto& armyHelpSent(Realm& realm) {
    return *realm.record<cm::LocationList>("armyHelpSent").mutable_locations();
}

std::int64_t playerClanId(Realm& realm) {
    return clanIdOf(realm, realm.user().id());
}

bool isSilenced(Realm& realm, std::int64_t userId) {
    return std::ranges::any_of(silenced(realm), [&](const cd::MuteUser& mute) {
        return mute.id() == userId && mute.silentuntil() > realm.nowMs();
    });
}

/// Private messages are for their two ends, clan messages for the clan, the rest for everyone.
bool isForPlayer(Realm& realm, const cd::ChatMessage& message) {
    const std::int64_t player = realm.user().id();
    switch (message.recipienttype()) {
    case cd::PRIVATE:
        return message.senderid() == player || message.recipient_().id() == player;
    case cd::GUILD:
        return playerClanId(realm) != 0 && message.sender_().guildid() == playerClanId(realm);
    case cd::ABUSE:
        return false;
    default:
        return true;
    }
}

std::int64_t nextMessageId(Realm& realm) {
    std::int64_t last = kFirstMessageId - 1;
    for (const cd::ChatMessage& message : history(realm)) {
        last = std::max(last, message.id());
    }
    return last + 1;
}

cd::ChatMessage& keep(Realm& realm, cd::ChatMessage message) {
    message.set_id(nextMessageId(realm));
    message.set_posttimems(realm.nowMs());
    auto& messages = history(realm);
    *messages.Add() = std::move(message);
    if (messages.size() > kHistoryLength) {
        messages.erase(messages.begin());
    }
    return *messages.rbegin();
}

/// How long the words of a line keep from being said again on that channel.
std::int64_t freshFor(cd::RecipientType channel) {
    return channel == cd::GUILD || channel == cd::PRIVATE ? kClanLineFreshForMs : kWordsFreshForMs;
}

/// What was said, or is to be said, on each channel while it stays fresh: the `message` and `recipientType` of each, at
/// its `postTimeMs`.
auto& said(Realm& realm) {
    return *realm.record<cd::Login_out>("chatSaid").mutable_messages();
}

/// The fights that clan mates have linked, oldest first, each as the `message` of an entry; only the last few keep
/// their logs.
auto& linkedFights(Realm& realm) {
    return *realm.record<cd::Login_out>("chatFights").mutable_messages();
}

cd::RecipientType channelOf(const std::string& language) {
    if (language == "en") {
        return cd::ENG;
    }
    if (language == "ru") {
        return cd::RUS;
    }
    return language == "uk" ? cd::UA : cd::OTHER;
}

/// The hour of the day at that time, as the player's clock shows it.
int localHour(std::int64_t ms) {
    const std::time_t seconds = ms / 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    return local.tm_hour;
}

/// The lists of lines that had nothing fresh to say on a channel, and the times around which that holds: nobody need
/// look through such a list again while every line of it that suits the hour stays stale. A line is stale around a
/// time while it was said, or is to be said, within its channel's time either side of it, so the answer holds between
/// the nearest moments on either side at which a line said comes into that time or falls out of it, within the same
/// hour, until a line is said anew.
class QuietLists {
public:
    bool holds(const std::vector<Line>& lines, cd::RecipientType channel, std::int64_t atMs) const {
        const auto quiet = quiet_.find({&lines, channel});
        return quiet != quiet_.end() && quiet->second.fromMs < atMs && atMs < quiet->second.untilMs &&
               localHour(atMs) == quiet->second.hour;
    }

    /// `lines` had nothing fresh on the channel around `atMs`.
    void note(Realm& realm, const std::vector<Line>& lines, cd::RecipientType channel, std::int64_t atMs) {
        Quiet quiet{std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                    localHour(atMs)};
        for (const cd::ChatMessage& line : said(realm)) {
            if (line.recipienttype() != channel) {
                continue;
            }
            for (const std::int64_t edge :
                 {line.posttimems() - freshFor(channel), line.posttimems() + freshFor(channel)}) {
                if (edge == atMs) {
                    return;
                }
                if (edge < atMs) {
                    quiet.fromMs = std::max(quiet.fromMs, edge);
                } else {
                    quiet.untilMs = std::min(quiet.untilMs, edge);
                }
            }
        }
        quiet_[{&lines, channel}] = quiet;
    }

    /// A line to be said moves the times.
    void forget() { quiet_.clear(); }

private:
    struct Quiet {
        std::int64_t fromMs;
        std::int64_t untilMs;
        int hour;
    };
    std::map<std::pair<const std::vector<Line>*, cd::RecipientType>, Quiet> quiet_;
};

/// The player's clan, found when first asked and kept while people talk: their talk changes no clan.
class PlayerClan {
public:
    explicit PlayerClan(Realm& realm) : realm_(realm) {}

    std::int64_t id() {
        if (!id_) {
            id_ = playerClanId(realm_);
        }
        return *id_;
    }

private:
    Realm& realm_;
    std::optional<std::int64_t> id_;
};

/// A person's message, to be said at `atMs`.
void schedule(Realm& realm, QuietLists& quiet, const cm::ShortUserData& sender, cd::RecipientType channel,
              std::string text, std::int64_t atMs) {
    quiet.forget();
    auto& lines = said(realm);
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&](const cd::ChatMessage& line) {
                                   return line.posttimems() + freshFor(line.recipienttype()) <= realm.nowMs();
                               }),
                lines.end());
    cd::ChatMessage& line = *lines.Add();
    line.set_message(text);
    line.set_recipienttype(channel);
    line.set_posttimems(atMs);

    cd::ChatMessage& message = *due(realm).Add();
    message.set_id(0);
    message.set_message(std::move(text));
    message.set_senderid(sender.id());
    *message.mutable_sender_() = sender;
    message.set_recipientid("");
    message.set_recipienttype(channel);
    message.set_posttimems(atMs);
    if (channel == cd::PRIVATE) {
        *message.mutable_recipient_() = *profileOf(realm, realm.user().id());
        message.set_recipientid(realm.user().nickname());
    }
    message.set_isolang(sender.isocode());
}

/// The words of a line, without the link or the item that it shows.
std::string_view wordsOf(std::string_view text) {
    return text.substr(0, text.find(" ["));
}

/// The words that were said on a channel, or are to be said there, while they are fresh around `atMs`: a line that
/// shows another fight or item in the same words is no fresher for it. It holds until the next line is scheduled.
class StaleWords {
public:
    StaleWords(Realm& realm, cd::RecipientType channel, std::int64_t atMs) {
        for (const cd::ChatMessage& line : said(realm)) {
            if (line.recipienttype() == channel && std::abs(line.posttimems() - atMs) < freshFor(channel)) {
                words_.insert(wordsOf(line.message()));
            }
        }
    }

    bool contain(std::string_view text) const { return words_.contains(wordsOf(text)); }

private:
    std::unordered_set<std::string_view> words_;
};

/// Which of `lines`, one of the lists above, are stale on the channel around `atMs` (see `StaleWords`): one look-up for
/// each line said, where asking for each line tried would take one pass over all that were said.
std::vector<bool> staleLines(Realm& realm, const std::vector<Line>& lines, cd::RecipientType channel,
                             std::int64_t atMs) {
    using ByWords = std::unordered_multimap<std::string_view, std::size_t>;
    static const std::map<const std::vector<Line>*, ByWords> kIndexes = [] {
        std::map<const std::vector<Line>*, ByWords> indexes;
        const auto add = [&](const std::vector<Line>& list) {
            ByWords& byWords = indexes[&list];
            for (std::size_t i = 0; i < list.size(); ++i) {
                byWords.emplace(wordsOf(list[i].text), i);
            }
        };
        for (const std::vector<Line>* list : {&kEnglishLines, &kRussianLines, &kUkrainianLines, &kAnswers}) {
            add(*list);
        }
        for (const auto& [language, list] : kOtherLines) {
            add(list);
        }
        return indexes;
    }();
    const ByWords& byWords = kIndexes.at(&lines);
    std::vector<bool> stale(lines.size());
    for (const cd::ChatMessage& line : said(realm)) {
        if (line.recipienttype() == channel && std::abs(line.posttimems() - atMs) < freshFor(channel)) {
            for (auto [at, end] = byWords.equal_range(wordsOf(line.message())); at != end; ++at) {
                stale[at->second] = true;
            }
        }
    }
    return stale;
}

/// Of the lines that suit the hour of `atMs`, the first from `seed` on that is fresh on the channel; none when all have
/// been said, so that a channel goes quiet rather than repeat itself. An answer may repeat itself rather than stay
/// unsaid.
std::optional<std::string> freshLine(Realm& realm, const std::vector<Line>& lines, std::int64_t seed,
                                     cd::RecipientType channel, std::int64_t atMs, bool mayRepeat = false) {
    const int hour = localHour(atMs);
    const std::vector<bool> stale = staleLines(realm, lines, channel, atMs);
    std::optional<std::string> fallback;
    for (std::size_t step = 0; step < lines.size(); ++step) {
        const std::size_t index = (static_cast<std::size_t>(seed) + step) % lines.size();
        const Line& line = lines[index];
        if (!line.hours.contain(hour)) {
            continue;
        }
        if (!stale[index]) {
            return std::string(line.text);
        }
        if (mayRepeat && !fallback) {
            fallback = std::string(line.text);
        }
    }
    return fallback;
}

/// A fight of the clan mate's against someone of another clan, kept as a log that the chat can link; the oldest of
/// such logs make way.
std::string linkFight(Realm& realm, const cm::ShortUserData& mate, std::int64_t seed) {
    const auto& everyone = people(realm).locations();
    const cm::Location* attacker = nullptr;
    const cm::Location* defender = nullptr;
    for (const cm::Location& person : everyone) {
        attacker = person.sud_().id() == mate.id() ? &person : attacker;
    }
    // Of those of other clans, one whose hall is nearest the mate's, so that the fight lasts some rounds as the
    // player's own do.
    const auto gap = [&](const cm::Location& person) { return std::abs(person.sud_().thlevel() - mate.thlevel()); };
    for (int step = 0; step < everyone.size() && attacker; ++step) {
        const cm::Location& person = everyone.Get(static_cast<int>((seed + step) % everyone.size()));
        const auto profile = profileOf(realm, person.sud_().id());
        if (person.sud_().id() != mate.id() && (!profile->has_guildid() || profile->guildid() != mate.guildid()) &&
            (!defender || gap(person) < gap(*defender))) {
            defender = &person;
        }
    }
    if (!attacker || !defender) {
        return {};
    }
    FightSides sides;
    sides.attacker = garrisonOf(*attacker);
    sides.defender = garrisonOf(*defender);
    sides.attackerSud = mate;
    sides.defenderSud = *profileOf(realm, defender->sud_().id());
    sides.target.set_wx(defender->zonex() * kJarCells + defender->inzonex());
    sides.target.set_wy(defender->zoney() * kJarCells + defender->inzoney());
    sides.target.set_targettype(cm::TT_CITY);
    sides.target.set_userid(defender->sud_().id());
    *sides.target.mutable_sud() = sides.defenderSud;
    sides.wallDefence = wallDefenceOf(realm, guestCityOf(realm, *defender).buildings());
    const std::string ftId = recordFight(realm, sides).ftId;

    auto& linked = linkedFights(realm);
    linked.Add()->set_message(ftId);
    while (linked.size() > kLinkedFights) {
        realm.dropRecord("fight." + linked.Get(0).message());
        linked.DeleteSubrange(0, 1);
    }
    return ftId;
}

/// A clan mate links a fight of their own, asks for help or shows an item: whichever the seed picks of those that
/// have something fresh to say.
std::optional<std::string> clanLine(Realm& realm, const cm::ShortUserData& mate, std::int64_t seed, std::int64_t atMs) {
    const StaleWords stale(realm, cd::GUILD, atMs);
    for (std::int64_t kind = seed % 3, tries = 0; tries < 3; kind = (kind + 1) % 3, ++tries) {
        std::vector<std::string> texts;
        if (kind == 1) {
            for (int army = 1; army <= 4; ++army) {
                texts.push_back("[action=GUILD_ASK_ARMY_HELP,userId=" + std::to_string(mate.id()) +
                                ",armyId=" + std::to_string(army) + "]");
            }
        } else if (kind == 2) {
            for (const std::string_view intro : kFoundIntros) {
                for (int spec = 401; spec <= 404; ++spec) {
                    texts.push_back(std::string(intro) + " [OT=29,spec=" + std::to_string(spec) + ",count=1]");
                }
            }
        } else {
            // A fight is fought only when there are fresh words to show it with.
            for (std::size_t step = 0; step < kFightIntros.size(); ++step) {
                const std::string_view intro =
                    kFightIntros[(static_cast<std::size_t>(seed) + step) % kFightIntros.size()];
                if (stale.contain(intro)) {
                    continue;
                }
                if (const std::string ftId = linkFight(realm, mate, seed); !ftId.empty()) {
                    return std::string(intro) + " [fight=" + ftId + ",a=1]";
                }
                break;
            }
        }
        for (std::size_t step = 0; step < texts.size(); ++step) {
            const std::string& text = texts[(static_cast<std::size_t>(seed) + step) % texts.size()];
            if (!stale.contain(text)) {
                return text;
            }
        }
    }
    return std::nullopt;
}

/// The lines that a person says on the channel of a language; none for the clan's channel, whose lines are made anew.
const std::vector<Line>* languageLines(cd::RecipientType channel, const std::string& language) {
    switch (channel) {
    case cd::ENG:
        return &kEnglishLines;
    case cd::RUS:
        return &kRussianLines;
    case cd::UA:
        return &kUkrainianLines;
    case cd::GUILD:
        return nullptr;
    default: {
        const auto own = kOtherLines.find(language);
        return own != kOtherLines.end() ? &own->second : &kEnglishLines;
    }
    }
}

std::optional<std::string> lineOf(Realm& realm, const cm::ShortUserData& person, cd::RecipientType channel,
                                  std::int64_t atMs) {
    const std::int64_t seed = realm.nowMs() / 1000 + person.id();
    if (const std::vector<Line>* lines = languageLines(channel, person.isocode())) {
        return freshLine(realm, *lines, seed, channel, atMs);
    }
    return clanLine(realm, person, seed, atMs);
}

/// Every third person who plays talks on the channel of their language, and clan mates of the player also in the clan.
void talk(Realm& realm, cm::Location& person, PlayerClan& playerClan, QuietLists& quiet) {
    const cm::ShortUserData& profile = person.sud_();
    if (profile.id() % 3 != 0 || staysAway(profile) || isSilenced(realm, profile.id())) {
        return;
    }
    const bool waits = std::ranges::any_of(due(realm), [&](const cd::ChatMessage& message) {
        return message.senderid() == profile.id() && message.recipienttype() != cd::PRIVATE;
    });
    if (waits) {
        return;
    }
    const std::int64_t clan = playerClan.id();
    const bool mate = clan != 0 && clanIdOf(realm, profile.id()) == clan;
    const std::int64_t pause = kShortestTalkPauseMs + (profile.id() * 7919) % kTalkPauseSpreadMs;
    const std::int64_t turn = realm.nowMs() / pause;
    const cd::RecipientType channel = mate && turn % 2 == 0 ? cd::GUILD : channelOf(profile.isocode());
    // Someone who has said nothing yet speaks up soon, so that a new world's chat is not silent for minutes.
    const bool spoke = std::ranges::any_of(
        history(realm), [&](const cd::ChatMessage& message) { return message.senderid() == profile.id(); });
    const std::int64_t atMs = realm.nowMs() + (spoke ? pause : pause / kFirstLineShare);
    const std::vector<Line>* lines = languageLines(channel, profile.isocode());
    if (lines && quiet.holds(*lines, channel, atMs)) {
        return;
    }
    const auto sender = profileOf(realm, profile.id());
    if (std::optional<std::string> line = lineOf(realm, *sender, channel, atMs)) {
        schedule(realm, quiet, *sender, channel, std::move(*line), atMs);
    } else if (lines) {
        quiet.note(realm, *lines, channel, atMs);
    }
}

/// Says what has fallen due.
void deliver(Realm& realm) {
    auto& waiting = due(realm);
    for (int i = 0; i < waiting.size();) {
        if (waiting.Get(i).posttimems() > realm.nowMs()) {
            ++i;
            continue;
        }
        cd::ChatMessage message = waiting.Get(i);
        waiting.DeleteSubrange(i, 1);
        if (isForPlayer(realm, message)) {
            realm.pushChat(keep(realm, std::move(message)));
        }
    }
}

void logIn(Realm& realm, const cd::Login_in& request, cd::Login_out& reply) {
    if (request.userid() != realm.user().id()) {
        throw Refusal{cm::AUTHERROR};
    }
    for (const cd::ChatMessage& message : history(realm)) {
        if (isForPlayer(realm, message)) {
            *reply.add_messages() = message;
        }
    }
    reply.set_superuser(static_cast<int>(realm.user().status() & kModeratorStatus));
    reply.set_guild(static_cast<int>(playerClanId(realm)));
}

void post(Realm& realm, QuietLists& quiet, const cd::NewMessage_in& request, cd::NewMessage_out& reply) {
    reply.set_reqnum(request.reqnum());
    const cm::ShortUserData player = *profileOf(realm, realm.user().id());
    if (isSilenced(realm, player.id())) {
        throw Refusal{cm::BLOCKED};
    }
    cd::ChatMessage message = request.message();
    // Whoever the message says it comes from, it comes from the one who logged in.
    message.set_senderid(player.id());
    *message.mutable_sender_() = player;
    message.set_isolang(player.isocode());

    // A report is a copy of someone else's message, and is for no player's eyes.
    if (message.recipienttype() == cd::ABUSE) {
        *reply.mutable_message() = message;
        return;
    }
    if (message.recipienttype() == cd::PRIVATE) {
        const std::vector<cm::ShortUserData> all = everyone(realm);
        const auto recipient = std::find_if(all.begin(), all.end(), [&](const cm::ShortUserData& profile) {
            return profile.nickname() == message.recipientid() && profile.id() != player.id();
        });
        if (recipient == all.end()) {
            throw Refusal{cm::INCORRECTNICK};
        }
        *message.mutable_recipient_() = *recipient;
        // The other end answers a little later.
        const std::int64_t atMs = realm.nowMs() + kAnswerDelayMs;
        schedule(realm, quiet, *recipient, cd::PRIVATE,
                 *freshLine(realm, kAnswers, realm.nowMs() / 1000, cd::PRIVATE, atMs, true), atMs);
    } else if (message.recipienttype() == cd::GUILD) {
        if (playerClanId(realm) == 0) {
            throw Refusal{cm::FORBIDEN};
        }
        message.set_recipientid("");
    }
    *reply.mutable_message() = keep(realm, std::move(message));
}

void requireModerator(Realm& realm) {
    if ((realm.user().status() & kModeratorStatus) == 0) {
        throw Refusal{cm::FORBIDEN};
    }
}

void silence(Realm& realm, const cd::SilentUser_in& request, cd::SilentUser_out& reply) {
    requireModerator(realm);
    auto& list = silenced(realm);
    auto mute = std::find_if(list.begin(), list.end(), [&](const cd::MuteUser& m) { return m.id() == request.id(); });
    cd::MuteUser& entry = mute != list.end() ? *mute : *list.Add();
    entry.set_id(request.id());
    entry.set_placed(realm.nowMs());
    entry.set_silentuntil(realm.nowMs() + request.silenttimesec() * 1000);
    entry.set_reason(request.reason());
    entry.set_moderatorid(realm.user().id());
    *reply.mutable_silentuserlist() = list;
}

void unsilence(Realm& realm, const cd::UnSilentUser_in& request, cd::UnSilentUser_out& reply) {
    requireModerator(realm);
    auto& list = silenced(realm);
    for (int i = list.size() - 1; i >= 0; --i) {
        if (list.Get(i).id() == request.userid()) {
            list.DeleteSubrange(i, 1);
        }
    }
    *reply.mutable_silentuserlist() = list;
}

void sendArmyHelp(Realm& realm, const proto::GuildSendArmyHelp_in& request, proto::GuildSendArmyHelp_out&) {
    const auto helped = profileOf(realm, request.touserid());
    const std::int64_t clan = playerClanId(realm);
    if (clan == 0 || !helped || helped->guildid() != clan || helped->id() == realm.user().id()) {
        throw Refusal{cm::GUILD_NOT_SAME};
    }
    auto& sent = armyHelpSent(realm);
    const auto same = [&](const cm::Location& help) {
        return help.userid() == request.touserid() && help.id() == request.armyid();
    };
    if (std::any_of(sent.begin(), sent.end(), same)) {
        throw Refusal{cm::GUILD_ALREADY_SEND_BUFF};
    }
    const auto today = std::count_if(sent.begin(), sent.end(), [&](const cm::Location& help) {
        return help.cooldowntill() > realm.nowMs() - kDayMs;
    });
    if (today >= kArmyHelpsPerDay) {
        throw Refusal{cm::GUILD_SEND_BUFF_OVER};
    }
    cm::Location& help = *sent.Add();
    help.set_id(request.armyid());
    help.set_userid(request.touserid());
    help.set_cooldowntill(realm.nowMs());
}

}  // namespace

void addChat(Handlers& handlers) {
    // Kept by the rules of this sandbox alone, and not saved: it only spares looking again.
    const auto quiet = std::make_shared<QuietLists>();
    handlers.on(logIn);
    handlers.on([quiet](Realm& realm, const cd::NewMessage_in& request, cd::NewMessage_out& reply) {
        post(realm, *quiet, request, reply);
    });
    handlers.on(silence);
    handlers.on(unsilence);
    handlers.on(sendArmyHelp);
    handlers.onTick([quiet](Realm& realm) {
        PlayerClan clan(realm);
        for (cm::Location& person : *people(realm).mutable_locations()) {
            talk(realm, person, clan, *quiet);
        }
    });
    handlers.onTick(deliver);
}

}  // namespace sandbox
