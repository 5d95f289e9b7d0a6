#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Invocation.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

class AdvancedWindow;
class WindowHelpView;

namespace engine {
class Button;
class Label;
class NineSlice;
class Sprite;
}  // namespace engine

/// The window that describes one unit type at one level: its picture on a stand, name, race, war type and fraction,
/// description, stats with their bonuses and what it is strong against. `Load`, then one `setUnit` call.
class UnitInfoView : public engine::Layer, public engine::LayoutOwner {
public:
    /// Whose unit is described.
    enum UnitFrom : int32_t { DEFENCE = 0, ATTACK = 1, DEFAULT = 2 };

    static UnitInfoView* Load();

    bool init() override { return true; }

    void setUnit(int64_t unitTypeId, int level, UnitFrom from, int columnId);
    /// A member of a garrison column of the current city.
    void setUnitDefence(int64_t unitTypeId, int level, int columnId) { setUnit(unitTypeId, level, DEFENCE, columnId); }
    /// The player's own stack in the current city.
    void setUnitAttack(int64_t unitTypeId, int level) { setUnit(unitTypeId, level, ATTACK, -1); }
    void setUnitDefault(int64_t unitTypeId, int level) { setUnit(unitTypeId, level, DEFAULT, -1); }
    /// At the level of the player's research.
    void setUnitDefault(int64_t unitTypeId);
    /// The opener learns that the window closed.
    void addCloseListener(engine::EventHandler handler);

    AdvancedWindow* getWindow() const { return window_; }
    engine::Node* getStatsContainer() const { return statsContainer_; }
    engine::Node* getOverContainer() const { return overContainer_; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onCloseButtonPress();
    void showWindowHelp();
    void onButtonHelpClosePress();
    void onButtonInvisiblePress();
    void onButtonBattleHelpPress();
    void setStat(const std::string& picture, std::string name, const std::string& value, const std::string& bonus,
                 int index);
    void setOver(const std::string& picture, const std::string& name, int64_t value, bool percent, int index);

    engine::Ref<engine::Label> unitName_;
    engine::Ref<engine::Node> flagLayer_;
    engine::Ref<engine::Label> descriptionHead_;
    engine::Ref<engine::Label> descriptionText_;
    engine::Ref<engine::Node> standNode_;
    engine::Ref<engine::Node> warTypeNode_;
    engine::Ref<engine::Node> fractionNode_;
    engine::Ref<engine::Label> fractionHead_;
    engine::Ref<engine::Label> warTypeHead_;
    engine::Ref<engine::Label> wartype_;
    engine::Ref<engine::Label> fraction_;
    engine::Ref<engine::Label> statsHead_;
    engine::Ref<engine::NineSlice> statsBackground_;
    engine::Ref<engine::Layer> statsContainer_;
    engine::Ref<engine::Layer> statsLayer_;
    engine::Ref<engine::Label> overHead_;
    engine::Ref<engine::NineSlice> overBackground_;
    engine::Ref<engine::Layer> overContainer_;
    engine::Ref<engine::Layer> overLayer_;
    engine::Ref<engine::Sprite> spriteDefenceMark_;
    engine::Ref<engine::Sprite> spriteInvisibleMask_;
    engine::Ref<engine::Layer> levelLayer_;
    engine::Ref<engine::Label> labelLevel_;
    engine::Ref<engine::Label> labelRaceHead_;
    engine::Ref<engine::Node> nodeRaceIcon_;
    engine::Ref<engine::Label> labelRaceValue_;
    engine::Ref<engine::Button> buttonInvisible_;
    engine::Ref<engine::Sprite> spriteBattleHelp_;
    engine::Ref<engine::Label> labelBattleHelp_;
    engine::Ref<engine::Button> buttonBattleHelp_;
    engine::Ref<WindowHelpView> layerFastHelp_;
    engine::Ref<engine::Label> labelHelpDescription_;
    engine::Ref<engine::Label> labelHelpStats_;
    engine::Ref<engine::Label> labelHelpSuperiority_;
    engine::Ref<engine::Label> labelHelpHome_;
    engine::Ref<engine::Label> labelHelpInvisible_;
    engine::Ref<engine::Label> labelHelpType_;

    engine::Weak<AdvancedWindow> window_;
};
