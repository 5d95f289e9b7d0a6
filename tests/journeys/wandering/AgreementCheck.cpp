/*
 * Compares the client's model with the server's save once a restart step is done, and does nothing
 * after other steps. The comparison reads the shared client and its current city on one side and
 * the holdings taken after the step on the other. Single numbers go through one lambda, while
 * armies and letters are gathered into containers and compared whole. A mismatch is reported as a
 * fault on the player, with both values in its text.
 */
#include <map>
#include <set>
#include <string>

#include "journeys/wandering/Check.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/army/Column.h"
#include "logic/model/army/Unit.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/mail/PostOffice.h"

namespace wandering {
namespace {

/// After a restart the game shows what the server saved.
class AgreementCheck : public Check {
public:
    using Check::Check;

    void after(const StepTaken& taken) override {
        if (taken.step == Step::Restart) {
            check(taken.after);
        }
    }

private:
    void check(const Holdings& save) {
        Client& client = *Client::sharedInstance();
        const City& city = *client.getCurCity();
        const auto differs = [&](const std::string& what, int64_t game, int64_t server) {
            if (game != server) {
                player_.fault("after the restart the game has " + what + " " + std::to_string(game) + ", the save " +
                              std::to_string(server));
            }
        };
        for (const cm::Resource store : kStores) {
            // Counts are keyed by the resource's enum name. A store missing on either side reads
            // as 0, so a missing entry agrees with a stored 0.
            const auto saved = save.counts.find(cm::Resource_Name(store));
            differs(cm::Resource_Name(store),
                    city.getResourcesList().contains(store) ? city.getResourcesList().at(store) : 0,
                    saved == save.counts.end() ? 0 : saved->second);
        }
        // Unlike the stores, diamonds must have an entry in the save, because at() throws without
        // one.
        differs("diamonds", client.getUser().diamonds(), save.counts.at("diamonds"));
        for (const auto& [type, count] : save.reserve) {
            const mclient::Unit* stack = city.UnitByID(type);
            differs("in the reserve troops of type " + std::to_string(type), stack ? stack->getCount() : 0, count);
        }
        std::map<int, sandbox::Troops> marches;
        for (const mclient::Army* army : city.getArmyAttack()) {
            // The lookup creates the entry, so an army without units still counts by its id.
            sandbox::Troops& troops = marches[army->getID()];
            for (const mclient::Column* column : army->getColumns()) {
                for (const mclient::Unit* unit : column->getUnits()) {
                    // Columns are summed by type: 10 in one and 5 in another become 15.
                    troops[unit->getTypeID()] += unit->getCount();
                }
            }
            // Map equality would tell a stack of 0 from a missing one, so both sides drop empty
            // stacks first.
            std::erase_if(troops, [](const auto& stack) { return stack.second == 0; });
        }
        std::map<int, sandbox::Troops> savedMarches = save.armies;
        for (auto& [id, troops] : savedMarches) {
            std::erase_if(troops, [](const auto& stack) { return stack.second == 0; });
        }
        if (marches != savedMarches) {
            player_.fault("after the restart the game's armies differ from the save's: " +
                          testing::PrintToString(marches) + " against " + testing::PrintToString(savedMarches));
        }
        std::set<int64_t> letters;
        // Only the ids are compared, not what the letters say.
        for (const auto& [id, letter] : client.getPostOffice()->getLetters()) {
            letters.insert(id);
        }
        if (letters != save.letters) {
            player_.fault("after the restart the game's letters " + testing::PrintToString(letters) +
                          " differ from the save's " + testing::PrintToString(save.letters));
        }
        const pb::guild::Guild& clan = client.getMyGuild()->getGuild().guild();
        differs("clan", clan.id(), save.clan);
        // This value stands if the player is not found among the clan's members.
        int role = pb::guild::NOTINGUILD;
        for (const pb::guild::GuildMember& member : clan.members_()) {
            if (member.id() == client.getUser().id()) {
                role = member.role();
            }
        }
        differs("role", role, save.role);
    }
};

const bool registered = registerCheck<AgreementCheck>(90);

}  // namespace
}  // namespace wandering
