#pragma once

#include <memory>

#include "ui/window/ManageableView.h"

class Model;

/// A manager that splits its output into a data object, which it fills, and a controller, which takes the presses.
template <class Data, class Controller>
class BasicViewManager {
public:
    explicit BasicViewManager(std::shared_ptr<Model> model) : model_(std::move(model)) {}
    virtual ~BasicViewManager() = default;

    const std::shared_ptr<Data>& getViewData() const { return data_; }
    virtual std::shared_ptr<Controller> getViewController() = 0;
    virtual void refreshData() = 0;
    virtual void activateManager() = 0;
    virtual void deactivateManager() = 0;

protected:
    std::shared_ptr<Model> model_;
    std::shared_ptr<Data> data_ = std::make_shared<Data>();
};

/// A view that draws a data object.
template <class Data>
class BasicDataView {
public:
    virtual ~BasicDataView() = default;

    /// The data that is held already is not drawn again.
    void setViewData(std::shared_ptr<Data> data,
                     std::shared_ptr<GraphicsManager> graphics = GraphicsManager::getGraphicsManagerSharedInstance()) {
        graphicsManager_ = std::move(graphics);
        assignGraphicsManagerProcessing();
        if (data == data_) {
            return;
        }
        if (data_) {
            deassignDataProcessing();
        }
        data_ = std::move(data);
        if (data_) {
            assignDataProcessing();
        }
    }

protected:
    virtual void assignGraphicsManagerProcessing() {}
    virtual void deassignDataProcessing() {}
    virtual void assignDataProcessing() = 0;

    std::shared_ptr<Data> data_;
    std::shared_ptr<GraphicsManager> graphicsManager_;
};

/// A view that sends its presses to a controller.
template <class Controller>
class BasicControllerView {
public:
    virtual ~BasicControllerView() = default;

    void setViewController(std::shared_ptr<Controller> controller) {
        if (controller != controller_) {
            controller_ = std::move(controller);
            assignControllerProcessing();
        }
    }

protected:
    virtual void assignControllerProcessing() {}

    std::shared_ptr<Controller> controller_;
};

/// A view that takes its data and its controller from a `BasicViewManager`.
template <class Data, class Controller>
class BasicManagedView : public BasicDataView<Data>, public BasicControllerView<Controller>, public ManagerActivation {
public:
    ~BasicManagedView() override { BasicManagedView::endActivation(); }

    void setViewManager(std::shared_ptr<BasicViewManager<Data, Controller>> manager,
                        std::shared_ptr<GraphicsManager> graphics) {
        viewManager_ = std::move(manager);
        viewManager_->refreshData();
        this->setViewData(viewManager_->getViewData(), std::move(graphics));
        this->setViewController(viewManager_->getViewController());
        viewManager_->activateManager();
        active_ = true;
    }

    void endActivation() override {
        if (std::exchange(active_, false)) {
            viewManager_->deactivateManager();
        }
    }

private:
    std::shared_ptr<BasicViewManager<Data, Controller>> viewManager_;
    bool active_ = false;
};
