/*
 * Gathers the registration functions of the sandbox's features and calls them one after another on
 * the same Handlers. Each function adds its own feature's handlers, so after addFeatures returns
 * the table holds what they registered.
 */
#include "sandbox/features/Features.h"

namespace sandbox {

// These functions are declared here rather than in the features' headers, so a changed name or
// signature is not noticed when this code compiles: it shows only at link time, as an undefined
// function. The signatures must therefore stay equal to the definitions, in the same namespace.
void addArmies(Handlers& handlers);
void addBuildings(Handlers& handlers);
void addCaves(Handlers& handlers);
void addChat(Handlers& handlers);
void addClan(Handlers& handlers);
void addClanTactics(Handlers& handlers);
void addCraft(Handlers& handlers);
void addDailyEvents(Handlers& handlers);
void addDailyQuests(Handlers& handlers);
void addDownloads(Handlers& handlers);
void addFights(Handlers& handlers);
void addFinder(Handlers& handlers);
void addFortress(Handlers& handlers);
void addEvents(Handlers& handlers);
void addGloryHall(Handlers& handlers);
void addGuestCity(Handlers& handlers);
void addItems(Handlers& handlers);
void addKnowledge(Handlers& handlers);
void addLessons(Handlers& handlers);
void addLevelUps(Handlers& handlers);
void addLogin(Handlers& handlers);
void addMail(Handlers& handlers);
void addMap(Handlers& handlers);
void addMarket(Handlers& handlers);
void addOffers(Handlers& handlers);
void addPeople(Handlers& handlers);
void addPlayers(Handlers& handlers);
void addProfile(Handlers& handlers);
void addPromo(Handlers& handlers);
void addQuests(Handlers& handlers);
void addRaids(Handlers& handlers);
void addRanks(Handlers& handlers);
void addRecruit(Handlers& handlers);
void addRatings(Handlers& handlers);
void addShop(Handlers& handlers);
void addSocial(Handlers& handlers);
void addSpells(Handlers& handlers);
void addTavern(Handlers& handlers);
void addTemple(Handlers& handlers);
void addTasks(Handlers& handlers);
void addTeleport(Handlers& handlers);
void addWalkers(Handlers& handlers);
void addWarehouse(Handlers& handlers);

// A new feature needs both a declaration above and a call here. With the declaration alone
// everything still builds, but the feature's handlers are not registered and its requests find
// none of them. The calls keep the order of the declarations, which makes a forgotten one easy to
// spot.
void addFeatures(Handlers& handlers) {
    addArmies(handlers);
    addBuildings(handlers);
    addCaves(handlers);
    addChat(handlers);
    addClan(handlers);
    addClanTactics(handlers);
    addCraft(handlers);
    addDailyEvents(handlers);
    addDailyQuests(handlers);
    addDownloads(handlers);
    addFights(handlers);
    addFinder(handlers);
    addFortress(handlers);
    addEvents(handlers);
    addGloryHall(handlers);
    addGuestCity(handlers);
    addItems(handlers);
    addKnowledge(handlers);
    addLessons(handlers);
    addLevelUps(handlers);
    addLogin(handlers);
    addMail(handlers);
    addMap(handlers);
    addMarket(handlers);
    addOffers(handlers);
    addPeople(handlers);
    addPlayers(handlers);
    addProfile(handlers);
    addPromo(handlers);
    addQuests(handlers);
    addRaids(handlers);
    addRanks(handlers);
    addRecruit(handlers);
    addRatings(handlers);
    addShop(handlers);
    addSocial(handlers);
    addSpells(handlers);
    addTavern(handlers);
    addTemple(handlers);
    addTasks(handlers);
    addTeleport(handlers);
    addWalkers(handlers);
    addWarehouse(handlers);
}

}  // namespace sandbox
