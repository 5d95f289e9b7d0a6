#pragma once

#include <memory>

class AdapterModel;
class ContextMenuModel;
class DailyEventMediator;
class ExternalService;
class Model;
class TimeModel;
class UnitModelNew;
class WindowModel;
class WindowState;

/// Closes the context menu when a window opens, and returns the scene to its look state when one closes.
class WindowMediator {
public:
    explicit WindowMediator(const std::shared_ptr<Model>& model);
    ~WindowMediator();

private:
    void removeContextMenu();
    void setStateLock(const std::shared_ptr<WindowState>& removed);

    std::shared_ptr<WindowModel> windowModel_;
    std::shared_ptr<ContextMenuModel> contextMenuModel_;
    std::shared_ptr<AdapterModel> adapterModel_;
};

/// Passes the server time on to the hospital's units.
class TimeMediator {
public:
    TimeMediator(std::shared_ptr<TimeModel> timeModel, std::shared_ptr<UnitModelNew> unitModel);
    ~TimeMediator();

private:
    void shareCurrentTime();

    std::shared_ptr<TimeModel> timeModel_;
    std::shared_ptr<UnitModelNew> unitModel_;
};

/// Keeps alive the objects that connect the models to each other.
class Mediator {
public:
    Mediator(const std::shared_ptr<Model>& model, const std::shared_ptr<ExternalService>& externalService);

private:
    std::shared_ptr<WindowMediator> windowMediator_;
    std::shared_ptr<TimeMediator> timeMediator_;
    std::shared_ptr<DailyEventMediator> dailyEventMediator_;
};
