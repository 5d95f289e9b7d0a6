/*
 * Builds the models, the services over them and the mediator that connects both, in that order,
 * and takes the view layer later through attachView. The static getters reach these parts through
 * the client, which must already hold its Game.
 */
#include "logic/model/game/Game.h"

#include "logic/model/Client.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/game/Mediator.h"
#include "logic/model/game/Model.h"

// Members are initialised in the order of their declaration, so model_ has to stay declared before
// externalService_, whose initialiser reads it.
Game::Game() : model_(std::make_shared<Model>()), externalService_(std::make_shared<ExternalService>(model_)) {
    mediator_ = std::make_shared<Mediator>(model_, externalService_);
}

std::shared_ptr<Model> Game::getModel() {
    return Client::sharedInstance()->getGame()->model_;
}

std::shared_ptr<ExternalService> Game::getExternalService() {
    return Client::sharedInstance()->getGame()->externalService_;
}

std::shared_ptr<ViewModel> Game::getViewModel() {
    return Client::sharedInstance()->getGame()->viewModel_;
}

std::shared_ptr<WindowController> Game::getWindowController() {
    return Client::sharedInstance()->getGame()->windowController_;
}

void Game::attachView(std::shared_ptr<ViewModel> viewModel, std::shared_ptr<View> view,
                      std::shared_ptr<WindowController> windowController) {
    viewModel_ = std::move(viewModel);
    view_ = std::move(view);
    windowController_ = std::move(windowController);
}
