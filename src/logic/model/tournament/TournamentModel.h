#pragma once

#include <cstdint>
#include <map>

#include "tournament.pb.h"

#include "engine/base/Signal.h"

/// The league tournament: whether it is open, whether the player takes part, and the standing.
class TournamentModel {
public:
    /// The standing has changed.
    engine::Signal<> leagueSignal;
    /// Availability or participation has changed.
    engine::Signal<> stateSignal;

    void updateTournamentState(const pb::tournament::TournamentAvailableState& state);
    void updateLeagueState(const pb::tournament::LeagueTournament& league);
    void joinToTournament();
    void sendUpdateRequest();

    const pb::tournament::LeagueTournament& getLeagueTournament() const { return league_; }
    bool isTournamentAvailable() const { return available_; }
    bool isParticipateInTournament() const { return participating_; }
    int64_t getTournamentFinishTS() const { return league_.tournament_finish_ts(); }

    /// Files the leagues of the static data under their tournaments.
    void generateIdLeagueToIdTournamentMap();
    /// The tournament of the player's league, or an empty record.
    pb::tournament::TournamentDescription getActiveTournamentDescription();

private:
    std::map<int64_t, int64_t> tournamentByLeague_;
    pb::tournament::LeagueTournament league_;
    bool available_ = false;
    bool participating_ = false;
};
