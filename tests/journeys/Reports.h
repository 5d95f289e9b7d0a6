#pragma once

#include <optional>

#include "army_command.pb.h"

#include "drive/GameRun.h"
#include "logic/model/Client.h"
#include "logic/model/mail/Letter.h"
#include "logic/model/mail/PostOffice.h"

/// The report of the player's own fight among the letters, once it has come.
inline std::optional<proto::FightEnd_ntfc_task> ownFightReport() {
    for (const auto& [id, letter] : Client::sharedInstance()->getPostOffice()->getLetters()) {
        proto::FightEnd_ntfc_task report;
        if (letter->getLetterType() == go::BATTLE && report.ParseFromString(letter->getDATA()) &&
            report.role() == pb::fight::ATTACKER) {
            return report;
        }
    }
    return std::nullopt;
}

/// Opens the newest battle report as a player does: the mail, which opens on the battles, then the report's button.
inline void openNewestReport(drive::GameRun& game) {
    drive::Driver& driver = game.driver();
    driver.tap("postButton");
    driver.wait("PostView");
    game.settle();
    driver.tap("openFight");
    game.settle();
    driver.wait("ArmyResultAnimationView");
}
