#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/layout/Binder.h"

namespace engine {
class Sprite;
}

/// The marks by which the army views compare an own unit type with an enemy's: classes (archers over infantry over
/// cavalry over archers) and fractions (barbarians over the empires over the wizards over the barbarians) add up.
namespace ArmyMarks {

enum class Mark { None, Superiority, Inferiority, Parity, Unknown };

/// The mark of an own unit type against an enemy's; both ids name static unit types, or read as having no class.
Mark compare(int64_t ownTypeId, int64_t enemyTypeId);

/// The four mark pictures of a slot or a table cell, "spriteSuperiority" and its siblings, of which one shows.
class Sprites {
public:
    void bind(engine::Binder& layout);
    void hide();
    /// Hides the others; `None` shows none.
    void show(Mark mark);
    /// "superiority", "inferiority", "parity", "unknown", or nothing.
    std::string shown() const;

private:
    engine::Ref<engine::Sprite> superiority_;
    engine::Ref<engine::Sprite> unknown_;
    engine::Ref<engine::Sprite> inferiority_;
    engine::Ref<engine::Sprite> parity_;
};

/// The explanation of the marks, once the tutorial is over.
void openHelp();

}  // namespace ArmyMarks
