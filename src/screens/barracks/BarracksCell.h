/*
 * Draws one table row from a BarracksCellManager and redraws it when that manager calls back as
 * the observed subject. A changed state and a changed choice both end in refreshState(), a changed
 * reserve in renderImmutableElements(), and the running time has a callback of its own. The row's
 * fields hold only nodes of the layout and a weak pointer to the manager, so each redraw has to
 * read the values from the manager again. Deassigning the manager ends the observation.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/model/tutorial/TutorialNodeFilter.h"
#include "screens/barracks/BarracksCellManager.h"
#include "ui/window/button/SkinnableButton.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

class HorizontalLayer;
class LabelButton;
class PricePanel;
class SliderBar;

/// The picture of a unit, which opens its info window.
class BarracksUnitButton : public SkinnableButton {
public:
    void setSpriteName(const std::string& name);

    void bind(engine::Binder& layout) override;

private:
    static constexpr engine::Size kPictureBox{124, 124};

    // Lends the base button the layer to tint. The Ref in tintLayer_ keeps the ownership, so the
    // raw pointer is good only while this button holds it.
    engine::Layer* getTintLayer() override { return tintLayer_; }

    engine::Ref<engine::Layer> tintLayer_;
    engine::Ref<engine::Sprite> unitSprite_;
};

/// One unit type of the barracks window. It shows what its row model says and hands the presses to it.
class BarracksCell : public engine::TableCell,
                     public engine::LayoutOwner,
                     public ManageableView<BarracksCellManager>,
                     public SkinnableButtonObserver,
                     public BarracksCellManagerObserver {
public:
    static constexpr char kLayout[] = "BarracksCell";

    ~BarracksCell() override;

    void handleClick(SkinnableButton* button) override;

    // These getters lend raw pointers to nodes that the Refs below own; a caller that needs one
    // past the row's life must take a Ref.
    BarracksUnitButton* getUnitButton() const { return unitButton_; }
    LabelButton* getDoButton() const { return doButton_; }
    LabelButton* getCancelButton() const { return cancelButton_; }
    engine::Label* getTimeLabel() const { return timeLabel_; }
    engine::Label* getReservedLabel() const { return unitReservedLabel_; }
    engine::Label* getRestrictionLabel() const { return restrictionLabel_; }

    // Both arguments are dropped: the manager sets its state and recalculates its values before it
    // notifies, so a redraw can read them there.
    void changeState(std::shared_ptr<BarracksCellManager>, BarracksCellManager::State) override { refreshState(); }
    void updateCurrentState() override { refreshState(); }
    void updateRecruitingTime() override;
    // The reserve can change in whichever state the row is, hence a callback apart from the
    // state's. trainingEnded() is not overridden, so this row ignores it through the empty
    // default.
    void updateReservedUnitCount() override { renderImmutableElements(); }

private:
    static constexpr float kDescriptionWidth = 470;
    static constexpr float kRestrictionWidth = 170;
    static constexpr float kGap = 8;
    static constexpr char kCancelBackground[] = "button_red.png";

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void processManagerAssignment() override;
    void processManagerDeassignment() override { stopObservation(); }

    void startObservation();
    void stopObservation();
    void renderImmutableElements();
    void refreshState();
    void refreshTimeLabel();
    void showRecruitingButtons();
    void passNodeToSignal(TutorialNodeFilter filter, engine::Ref<engine::Node>& node);

    /// The row model that is observed, which outlives this row only while a window or dialog holds it.
    std::weak_ptr<BarracksCellManager> observed_;

    engine::Ref<BarracksUnitButton> unitButton_;
    engine::Ref<engine::Label> unitTitleLabel_;
    engine::Ref<engine::Label> unitDescriptionLabel_;
    engine::Ref<engine::Label> unitLevelLabel_;
    engine::Ref<engine::Label> unitReservedLabel_;
    engine::Ref<PricePanel> pricePanel_;
    engine::Ref<LabelButton> doButton_;
    engine::Ref<LabelButton> cancelButton_;
    engine::Ref<SliderBar> recruitSliderBar_;
    engine::Ref<engine::Label> recruitUnitCountLabel_;
    engine::Ref<HorizontalLayer> recruitingBodyLayer_;
    engine::Ref<engine::Label> recruitingUnitTitleLabel_;
    engine::Ref<engine::Label> recruitingUnitCountLabel_;
    engine::Ref<HorizontalLayer> timeLayer_;
    engine::Ref<engine::Label> timeLabel_;
    engine::Ref<engine::Label> restrictionLabel_;
};
