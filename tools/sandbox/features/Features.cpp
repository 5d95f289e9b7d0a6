#include "sandbox/features/Features.h"

namespace sandbox {

void addBuildings(Handlers& handlers);
void addCaves(Handlers& handlers);
void addChat(Handlers& handlers);
void addClan(Handlers& handlers);
void addDownloads(Handlers& handlers);
void addFinder(Handlers& handlers);
void addGloryHall(Handlers& handlers);
void addItems(Handlers& handlers);
void addLetters(Handlers& handlers);
void addLevelUps(Handlers& handlers);
void addLogin(Handlers& handlers);
void addMap(Handlers& handlers);
void addPeople(Handlers& handlers);
void addPlayers(Handlers& handlers);
void addProfile(Handlers& handlers);
void addShop(Handlers& handlers);
void addSocial(Handlers& handlers);
void addTeleport(Handlers& handlers);
void addWalkers(Handlers& handlers);
void addWarehouse(Handlers& handlers);

void addFeatures(Handlers& handlers) {
    addBuildings(handlers);
    addCaves(handlers);
    addChat(handlers);
    addClan(handlers);
    addDownloads(handlers);
    addFinder(handlers);
    addGloryHall(handlers);
    addItems(handlers);
    addLetters(handlers);
    addLevelUps(handlers);
    addLogin(handlers);
    addMap(handlers);
    addPeople(handlers);
    addPlayers(handlers);
    addProfile(handlers);
    addShop(handlers);
    addSocial(handlers);
    addTeleport(handlers);
    addWalkers(handlers);
    addWarehouse(handlers);
}

}  // namespace sandbox
