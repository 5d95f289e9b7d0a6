/*
 * Splits the privacy consent window into a manager with the state and a view with the controls.
 * The view shows what the manager returns and passes input to it, while the model is touched by
 * the manager alone.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "ui/window/ManageableView.h"

namespace engine {
class Label;
}

class CheckBox;
class LabelButton;
class Model;
class WindowBasisLayer;

// Keeps the tick apart from the check box, so the decision to submit does not depend on the view.
class AcceptPolicyWindowManager : public ViewManager, public std::enable_shared_from_this<AcceptPolicyWindowManager> {
public:
    explicit AcceptPolicyWindowManager(std::shared_ptr<Model> model) : model_(std::move(model)) {}

    // Drops an earlier tick, so the player has to give it again.
    void refresh() override { checked_ = false; }

    std::string getHeaderText() const;
    std::string getDescriptionText() const;
    std::string getCheckBoxText() const;
    std::string getSubmitButtonText() const;
    bool getCheckBoxState() const { return checked_; }

    void onCheckBoxClicked(bool checked) { checked_ = checked; }
    /// With the box ticked, stores the consent and restarts the game.
    void onSubmitButtonClicked();

private:
    // Shared ownership keeps the model alive as long as the manager.
    std::shared_ptr<Model> model_;
    bool checked_ = false;
};

/// Asks for consent to the privacy policy. Accepting is the only way to close it.
class AcceptPolicyWindow : public engine::Layer,
                           public engine::LayoutOwner,
                           public ManageableView<AcceptPolicyWindowManager> {
private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    // Fills the controls and connects the submit button; processManagerDeassignment() undoes the
    // connection.
    void processManagerAssignment() override;
    void processManagerDeassignment() override;
    void onCheckBoxPress();

    WindowBasisLayer* basisLayer_ = nullptr;
    engine::Node* textLayer_ = nullptr;
    engine::Label* descriptionLabel_ = nullptr;
    LabelButton* submitButton_ = nullptr;
    CheckBox* checkBox_ = nullptr;
};
