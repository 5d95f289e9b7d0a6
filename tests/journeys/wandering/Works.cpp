/*
 * Reads a city's save for work in progress and returns it as one map, from a readable key to the
 * kind of work, its doer and its due time. Building processes go in first, then armies on the
 * march.
 */
#include "journeys/wandering/Works.h"

#include <optional>

#include "game.pb.h"

#include "sandbox/Realm.h"

namespace wandering {

// These words begin the building keys made in worksIn, so changing one changes the keys too.
const char* kindName(Work::Kind kind) {
    switch (kind) {
    case Work::Research:
        return "research";
    case Work::Training:
        return "training";
    case Work::Construction:
        return "building work";
    case Work::March:
        return "march";
    }
    // Reached just for a value that is none of the enumerators.
    return "";
}

/// The works that the save holds under way at that time: a building's research, training, building or upgrade, and
/// the marches of armies not at home.
Works worksIn(sandbox::Realm& realm, int64_t nowMs) {
    Works works;
    for (const go::Building& building : realm.city().building()) {
        for (const pb::process::Process& process : building.processes()) {
            std::optional<Work::Kind> kind;
            switch (process.buildingstate()) {
            case pb::process::TECHUPGRADE:
                kind = Work::Research;
                break;
            case pb::process::PRODUCING:
                if (process.processoutput() == pb::process::TO_UNIT) {
                    kind = Work::Training;
                }
                break;
            case pb::process::BUILDING:
            case pb::process::BUILDINGUPGRADE:
                kind = Work::Construction;
                break;
            default:
                break;
            }
            // The kind stays empty for other states and for production that does not yield units,
            // so those are skipped. Work due exactly at nowMs counts as done.
            if (kind && process.finishtimems() > nowMs) {
                works[std::string(kindName(*kind)) + " " + process.ftid() + " of building " +
                      std::to_string(building.id())] = {*kind, building.id(), process.finishtimems()};
            }
        }
    }
    for (const pb::army::Army& army : realm.city().attackarmies()) {
        // A march sets no finish time, so its finishMs stays 0 and must not be read as a due time.
        if (!army.back()) {
            works["march of army " + std::to_string(army.id())] = {Work::March, army.id()};
        }
    }
    return works;
}

}  // namespace wandering
