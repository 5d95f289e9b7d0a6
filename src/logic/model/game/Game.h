#pragma once

#include <memory>

class ExternalService;
class Mediator;
class Model;
class View;
class ViewModel;
class WindowController;

/// The composition root of the window framework: its models and services, and the managers and views over them.
class Game {
public:
    Game();

    static std::shared_ptr<Model> getModel();
    static std::shared_ptr<ExternalService> getExternalService();
    /// These two are null until `attachView`.
    static std::shared_ptr<ViewModel> getViewModel();
    static std::shared_ptr<WindowController> getWindowController();

    /// Takes the members of later layers, which `app/` builds over `getModel` and `getExternalService`.
    void attachView(std::shared_ptr<ViewModel> viewModel, std::shared_ptr<View> view,
                    std::shared_ptr<WindowController> windowController);

private:
    std::shared_ptr<Model> model_;
    std::shared_ptr<ExternalService> externalService_;
    std::shared_ptr<Mediator> mediator_;
    std::shared_ptr<ViewModel> viewModel_;
    std::shared_ptr<View> view_;
    std::shared_ptr<WindowController> windowController_;
};
