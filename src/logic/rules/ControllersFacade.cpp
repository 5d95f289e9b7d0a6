/*
 * Builds the three rule controllers on one shared set of models; the general controller receives
 * just the general and bank models, and the tutorial controller stays null until it is set.
 */
#include "logic/rules/ControllersFacade.h"

#include "logic/rules/ModelsFacade.h"
#include "logic/rules/controllers/GeneralController.h"
#include "logic/rules/controllers/InvaderController.h"
#include "logic/rules/controllers/ModifierController.h"

ControllersFacade::ControllersFacade(const std::shared_ptr<ModelsFacade>& models)
    : generalController_(std::make_shared<GeneralController>(models->getGeneralModel(), models->getBankModel())),
      modifierController_(std::make_shared<ModifierController>(models)),
      invaderController_(std::make_shared<InvaderController>(models)) {}
