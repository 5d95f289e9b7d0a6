/*
 * Judges an own unit type against an enemy's and shows the verdict as one of four pictures.
 * compare turns both type ids into classes and fractions, scores each pair as 1, 0 or -1 and maps
 * the sum to a mark, which Sprites::show then displays. The sprites hold the only record of the
 * mark shown, and they must be bound before use.
 */
#include "screens/army/ArmyMarks.h"

#include "unit.pb.h"

#include "engine/render/Sprite.h"
#include "logic/rules/StaticData.h"
#include "screens/army/help/BattleHelp.h"
#include "screens/tutorial/TutorialLayer.h"

namespace {

// Who beats whom, as (winner, loser): archers, infantry and cavalry; barbarians, empires and wizards.
int beats(int own, int enemy, int first, int second, int third) {
    // The three values form a ring: first beats second, second beats third, third beats first.
    // Equal values, or one outside the ring, win nothing and score 0.
    const auto wins = [&](int a, int b) {
        return (a == first && b == second) || (a == second && b == third) || (a == third && b == first);
    };
    if (wins(own, enemy)) {
        return 1;
    }
    return wins(enemy, own) ? -1 : 0;
}

}  // namespace

namespace ArmyMarks {

Mark compare(int64_t ownTypeId, int64_t enemyTypeId) {
    const StaticData& data = StaticData::current();
    const int ownClass = data.getUnitClass(ownTypeId);
    const int enemyClass = data.getUnitClass(enemyTypeId);
    const int ownFraction = data.getUnitFraction(ownTypeId);
    const int enemyFraction = data.getUnitFraction(enemyTypeId);
    // Class and fraction weigh the same and can cancel out. Barbarian archers against wizard
    // infantry score 1 for class and -1 for fraction, which makes 0.
    const int total = beats(ownClass, enemyClass, pb::unit::ARCHERS, pb::unit::INFANTRY, pb::unit::CAVALRY) +
                      beats(ownFraction, enemyFraction, pb::unit::BARABARIANS, pb::unit::EMPIRES, pb::unit::WIZARDS);
    if (total > 0) {
        return Mark::Superiority;
    }
    if (total < 0) {
        return Mark::Inferiority;
    }
    // A sum of 0 means parity only if both sides have at least a class or a fraction; otherwise
    // there was nothing to compare.
    const bool enemyKnown = enemyClass != 0 || enemyFraction != 0;
    const bool ownKnown = ownClass != 0 || ownFraction != 0;
    return enemyKnown && ownKnown ? Mark::Parity : Mark::Unknown;
}

void Sprites::bind(engine::Binder& layout) {
    layout.member("spriteSuperiority", superiority_);
    layout.member("spriteUnknown", unknown_);
    layout.member("spriteInferiority", inferiority_);
    layout.member("spriteParity", parity_);
}

void Sprites::hide() {
    // None matches no entry in the table of show, so all four sprites go dark.
    show(Mark::None);
}

void Sprites::show(Mark mark) {
    const std::pair<engine::Sprite*, Mark> marks[] = {{superiority_, Mark::Superiority},
                                                      {unknown_, Mark::Unknown},
                                                      {inferiority_, Mark::Inferiority},
                                                      {parity_, Mark::Parity}};
    for (const auto& [sprite, shows] : marks) {
        sprite->setVisible(shows == mark);
    }
}

std::string Sprites::shown() const {
    const std::pair<engine::Sprite*, const char*> marks[] = {
        {superiority_, "superiority"}, {inferiority_, "inferiority"}, {parity_, "parity"}, {unknown_, "unknown"}};
    for (const auto& [sprite, name] : marks) {
        if (sprite->isVisible()) {
            return name;
        }
    }
    return {};
}

void openHelp() {
    if (TutorialLayer::sharedController()->isEnded()) {
        BattleHelp::openWindow();
    }
}

}  // namespace ArmyMarks
