/*
 * Declares a layer built around one spell type id, which callers set and read back. Its widgets
 * arrive through `bind` from a layout and are kept as plain pointers that start null, so the
 * layout has to be loaded before code touches them. As a `ProcessCenter::ServerTimeListener` it is
 * also called with the server's time, beside the calls that refresh it directly.
 */
#pragma once

#include <cstdint>
#include <utility>

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/ProcessCenter.h"

// Named here by pointer or reference handle alone, so their headers stay out of this one; a source
// file that calls into them has to include them itself.
class MagicTowerSpellIcon;
class SpellChecker;
class TextureProgressBar;
class TextureWindow;

namespace engine {
class Button;
class Label;
}  // namespace engine

/// One spell of the magic tower: its bonus now and after the next level, and learning it, its running learning with a
/// speed-up, or what blocks it.
class SpellInfoView : public engine::Layer, public engine::LayoutOwner, public ProcessCenter::ServerTimeListener {
public:
    static SpellInfoView* load();
    /// Connected to its frame's close; the caller shows it.
    static SpellInfoView* openWindow(int64_t spellTypeId);

    SpellInfoView();
    // Defined out of line, since `checker_` refers to a class that is only declared here.
    ~SpellInfoView() override;

    void setSpellTypeId(int64_t id);
    int64_t getSpellTypeId() const { return spellTypeId_; }
    void refreshView();
    /// "---" for nothing.
    static void updateModifierLabel(engine::Label* label, std::pair<float, bool> bonus);
    void onLeave();

    void onServerTime(int64_t serverTimeMs) override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onButtonLearnPress();
    void onButtonSpeedUpPress();

    // Zero until `setSpellTypeId` is called.
    int64_t spellTypeId_ = 0;
    // Held through a `Ref`, unlike the widgets below, which are raw pointers.
    engine::Ref<SpellChecker> checker_;
    TextureWindow* textureWindow_ = nullptr;
    MagicTowerSpellIcon* magicTowerSpellIcon_ = nullptr;
    engine::Label* labelText_ = nullptr;
    engine::Layer* layerBonusUpdate_ = nullptr;
    engine::Label* labelBonusBeforeHead_ = nullptr;
    engine::Label* labelBonusBeforeValue_ = nullptr;
    engine::Label* labelBonusAfterHead_ = nullptr;
    engine::Label* labelBonusAfterValue_ = nullptr;
    engine::Layer* layerBonusComplete_ = nullptr;
    engine::Label* labelBonusCompleteHead_ = nullptr;
    engine::Label* labelBonusCompleteValue_ = nullptr;
    engine::Layer* layerControls_ = nullptr;
    engine::Layer* layerEnabled_ = nullptr;
    engine::Label* labelEnabledTime_ = nullptr;
    engine::Button* buttonLearn_ = nullptr;
    engine::Layer* layerDisabled_ = nullptr;
    engine::Label* labelDisabled_ = nullptr;
    engine::Layer* layerInProgress_ = nullptr;
    engine::Button* buttonSpeedUp_ = nullptr;
    TextureProgressBar* textureProgressBar_ = nullptr;
    engine::Layer* layerComplete_ = nullptr;
    engine::Label* labelComplete_ = nullptr;
};
