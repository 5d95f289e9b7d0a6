#pragma once

#include <map>
#include <string>

#include "common.pb.h"

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "engine/render/NineSlice.h"
#include "logic/ports/Popups.h"

struct TutorialNodeFilter;

class InvaderHealth;

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

/// The context menu over a map object or a player: a header, optional details and a column of buttons.
///
/// It is made once and reused: `resetClickHandlers`, fill it, show and wire each button, `updateView`, `setPosition`,
/// `setVisible(true)`.
class BuildingPopupMenuView : public engine::Layer, public engine::LayoutOwner {
public:
    using IconColor = Popups::IconColor;

    static constexpr int kUsualGap = 6;
    /// For `setMineProgress`.
    static constexpr int kNoMaximum = -1;

    static BuildingPopupMenuView* Load();

    BuildingPopupMenuView();
    bool init() override { return true; }

    /// Hides and unwires the buttons, and takes away the details. The header stays.
    void resetClickHandlers();

    void setHeaderLabel(const std::string& text);
    void setLabelInfo(const std::string& text);
    void setLevel(const std::string& text);
    /// The block of the level and the information text.
    void showInfoNode(bool shown);
    void showInfoIcon(bool shown);
    void setBackground(const std::string& name, engine::NineSlice::Insets insets);

    /// The line of a resource or of coordinates.
    void setMineLayerVisiable(bool shown);
    void setMineRes(cm::Resource resource);
    void setMineFrame(const std::string& name);
    void setMineProgress(int value, int maximum);
    void setCoordinates(int x, int y);

    InvaderHealth* getInvaderHealth() const { return invaderHealth_; }
    void showInvaderInfo();
    void setInvaderPhaseName(const std::string& name);
    void showInvaderClaimLeftTime(int milliseconds);
    void hideInvaderClaimLeftTime();
    void setInvaderRegenerationValue(int value);

    /// Buttons count from 1 at the bottom; one beyond the layout's six is made on demand. An empty icon changes none.
    engine::Button* getButtonByIndex(int index, const std::string& icon = {}, IconColor color = IconColor::Unchanged);
    engine::Button* getNextButton(const std::string& icon = {}, IconColor color = IconColor::Unchanged);
    void resetButtonIndex() { nextButtonIndex_ = 1; }
    engine::Button* getInfoButton() const { return infoButton_; }

    /// The button that was set for the role, or else the one at the role's usual index, with `icon` added to it.
    engine::Button* getRemoveButton(const std::string& icon = {}) { return buttonFor(kRemove, icon); }
    engine::Button* getMoveButton(const std::string& icon = {}) { return buttonFor(kMove, icon); }
    engine::Button* getCancelButton(const std::string& icon = {}) { return buttonFor(kCancel, icon); }
    engine::Button* getUpgareButton(const std::string& icon = {}) { return buttonFor(kUpgrade, icon); }
    engine::Button* getActionButton(const std::string& icon = {}) { return buttonFor(kAction, icon); }
    void setRemoveButton(engine::Button* button) { overrides_[kRemove] = button; }
    void setMoveButton(engine::Button* button) { overrides_[kMove] = button; }
    void setCancelButton(engine::Button* button) { overrides_[kCancel] = button; }
    void setUpgradeButton(engine::Button* button) { overrides_[kUpgrade] = button; }
    void setActionButton(engine::Button* button) { overrides_[kAction] = button; }

    /// Answers the tutorial's question for a button.
    void passNodeToSignal(TutorialNodeFilter filter, engine::Ref<engine::Node>& holder);

    /// Stacks what is shown, and sizes the menu to it.
    void updateView(int gap = kUsualGap);
    /// Keeps the menu inside the middle of the window; `setPositionA` does not.
    void setPosition(engine::Point point) override;
    void setPositionA(engine::Point point) { Layer::setPosition(point); }
    engine::Size getWinSize() const { return winSize_; }
    void setWinSize(engine::Size size) { winSize_ = size; }
    /// Whether a point of the parent's space lies on the menu.
    bool popUpTouch(engine::Point point) const { return area().contains(point); }
    /// Where the menu stands in its parent's space, centred on its position.
    engine::Rect area() const { return {position() - contentSize().center(), contentSize()}; }

    /// Fades the parts. The node itself is never hidden, and `getIsVisible` follows when the fade ends.
    void setVisible(bool visible) override;
    bool getIsVisible() const { return shown_; }

private:
    enum Role { kRemove = 1, kMove = 2, kCancel = 3, kUpgrade = 4, kAction = 6 };

    struct Row {
        engine::Button* button = nullptr;
        engine::NineSlice* iconGround = nullptr;
        engine::Layer* iconHolder = nullptr;
    };

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void showInvaderRate(const std::string& caption, const std::string& value);
    Row& rowAt(int index);
    engine::Button* buttonFor(Role role, const std::string& icon);
    /// These take the height at which to begin, and return the one above what they placed.
    int stackButtons(int y, int gap);
    int stackInfo(int y);

    bool shown_ = true;
    engine::Size winSize_;
    std::map<int, Row> rows_;
    std::map<Role, engine::Button*> overrides_;
    int nextButtonIndex_ = 1;

    engine::NineSlice* background_ = nullptr;
    engine::Layer* headerLayer_ = nullptr;
    engine::Label* headerLabel_ = nullptr;
    engine::Layer* openInfoLayer_ = nullptr;
    engine::Sprite* infoIcon_ = nullptr;
    engine::Button* infoButton_ = nullptr;

    engine::Layer* infoNode_ = nullptr;
    engine::NineSlice* textBackground_ = nullptr;
    engine::Label* levelLabel_ = nullptr;
    engine::Layer* textLayer_ = nullptr;
    engine::Label* labelInfo_ = nullptr;
    /// As the layout gave them.
    float infoNodeHeight_ = 0;
    float labelInfoHeight_ = 0;
    engine::Point textLayerPosition_;

    engine::Layer* mineLayer_ = nullptr;
    engine::Sprite* spriteRes_ = nullptr;
    engine::Label* labelCount_ = nullptr;

    engine::Layer* invaderLayer_ = nullptr;
    InvaderHealth* invaderHealth_ = nullptr;
    engine::Label* regenerationLabel_ = nullptr;
    engine::Label* regenerationValueLabel_ = nullptr;
    engine::Label* phaseLabel_ = nullptr;
    engine::Label* phaseValueLabel_ = nullptr;
};
