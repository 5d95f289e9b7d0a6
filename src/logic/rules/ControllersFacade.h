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
    const std::shared_ptr<TutorialControllerNew>& getTutorialController() const { return tutorialController_; }

private:
    std::shared_ptr<GeneralController> generalController_;
    std::shared_ptr<ModifierController> modifierController_;
    std::shared_ptr<InvaderController> invaderController_;
    // TODO(tutorial): make it from the ModelsFacade, last in the constructor (or hand it over from app/).
    std::shared_ptr<TutorialControllerNew> tutorialController_;
};
