/*
 * Stores the tournament and league state it is handed and tells listeners through two signals.
 * Fields are written before a signal is emitted, so a listener reads the new values. The active
 * tournament is found through the league map, which `generateIdLeagueToIdTournamentMap` has to
 * fill first.
 */
#include "logic/model/tournament/TournamentModel.h"

#include "logic/command/ProgressCommands.h"
#include "logic/core/Logger.h"
#include "logic/rules/StaticData.h"

namespace tournament = pb::tournament;

void TournamentModel::updateTournamentState(const tournament::TournamentAvailableState& state) {
    available_ = state.available();
    participating_ = state.joined();
    LOG_WARNING("Update tournament state (availybility = %d, user joined = %d)", available_, participating_);
    stateSignal.emit();
}

void TournamentModel::updateLeagueState(const tournament::LeagueTournament& league) {
    league_ = league;
    leagueSignal.emit();
}

// Marks participation locally and sends no command. The next `updateTournamentState` overwrites
// it.
void TournamentModel::joinToTournament() {
    participating_ = true;
    stateSignal.emit();
}

void TournamentModel::sendUpdateRequest() {
    gameCommand::GetTournamentRanks::createGetTournamentRanks()->execute(false);
}

// Adds or overwrites entries without clearing the map, so a league listed under two tournaments
// ends up with the later one.
void TournamentModel::generateIdLeagueToIdTournamentMap() {
    for (const auto& description : StaticData::current().getTournamentDescriptionsList()) {
        if (description.type() == tournament::UNKNOWN_TORNAMENT) {
            LOG_FATAL("Undefined tournament type in static data");
        } else if (description.type() == tournament::LEAGUE) {
            tournament::LeaguesMetadata metadata;
            metadata.ParsePartialFromString(description.metadata());
            for (const auto& league : metadata.leagues()) {
                tournamentByLeague_[league.id()] = description.id();
            }
        }
    }
}

tournament::TournamentDescription TournamentModel::getActiveTournamentDescription() {
    // A league missing from the map is entered with tournament id 0, which is then looked up like
    // any other. This insertion keeps the method from being const.
    const auto* description = StaticData::find(StaticData::current().getTournamentDescriptionsMap(),
                                               tournamentByLeague_[league_.league_type_id()]);
    return description ? *description : tournament::TournamentDescription();
}
