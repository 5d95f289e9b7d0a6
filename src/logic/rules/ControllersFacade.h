#pragma once

#include <memory>

class GeneralController;
class InvaderController;
class ModelsFacade;
class ModifierController;
class TutorialControllerNew;

/// Owns the controllers that work on the rule models.
class ControllersFacade {
public:
    explicit ControllersFacade(const std::shared_ptr<ModelsFacade>& models);

    const std::shared_ptr<GeneralController>& getGeneralController() const { return generalController_; }
    const std::shared_ptr<ModifierController>& getModifierController() const { return modifierController_; }
    const std::shared_ptr<InvaderController>& getInvaderController() const { return invaderController_; }
    /// Belongs to the screens, which hand it over; null where logic runs without them.
    const std::shared_ptr<TutorialControllerNew>& getTutorialController() const { return tutorialController_; }
    void setTutorialController(std::shared_ptr<TutorialControllerNew> tutorials) {
        tutorialController_ = std::move(tutorials);
    }

private:
    std::shared_ptr<GeneralController> generalController_;
    std::shared_ptr<ModifierController> modifierController_;
    std::shared_ptr<InvaderController> invaderController_;
    std::shared_ptr<TutorialControllerNew> tutorialController_;
};
