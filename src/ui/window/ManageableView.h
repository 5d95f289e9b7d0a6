#pragma once

#include <memory>
#include <utility>

#include "ui/window/GraphicsManager.h"

/// Holds and computes what a view shows. A manager outlives the views that are bound to it.
class ViewManager {
public:
    virtual ~ViewManager() = default;

    /// Recomputes what is shown.
    virtual void refresh() {}
    /// Start and stop listening to models, timers and services.
    virtual void activate() {}
    virtual void deactivate() {}
};

/// A view that has activated a manager.
///
/// A closed window lives to the end of the frame, and by then its successor may have activated the same manager. So
/// the `WindowController` ends the activation as the window closes, and the destructor then leaves the manager alone.
class ManagerActivation {
public:
    virtual ~ManagerActivation() = default;

    virtual void endActivation() = 0;
};

/// The base of a view that is bound to one manager.
template <class Manager>
class ManageableView : public ManagerActivation {
public:
    ~ManageableView() override { resetManager(); }

    /// Refreshes, shows and activates the manager. A previous one is withdrawn, but not deactivated.
    void setManager(std::shared_ptr<Manager> manager) {
        if (manager_) {
            processManagerDeassignment();
        }
        manager_ = std::move(manager);
        active_ = manager_ != nullptr;
        if (const auto bound = manager_) {
            bound->refresh();
            processManagerAssignment();
            bound->activate();
        }
    }

    /// Deactivates the manager and lets it go.
    void resetManager() {
        ManageableView::endActivation();
        manager_.reset();
    }

    const std::shared_ptr<Manager>& getManager() const { return manager_; }

    void endActivation() override {
        if (std::exchange(active_, false)) {
            manager_->deactivate();
        }
    }

protected:
    /// Registers with the manager and shows its state.
    virtual void processManagerAssignment() = 0;
    /// Unregisters. The destructor does not call it.
    virtual void processManagerDeassignment() {}

    std::shared_ptr<Manager> manager_;
    GraphicsManager graphics_;

private:
    bool active_ = false;
};

/// A managed view that observes its manager from `observeManager` until it is given another or is destroyed.
template <class Manager, class Observer>
class ObservingView : public ManageableView<Manager>, public Observer {
public:
    ~ObservingView() override { stopObserving(); }

protected:
    void observeManager() {
        observed_ = this->manager_;
        this->manager_->addObserver(static_cast<Observer*>(this));
    }
    void processManagerDeassignment() override { stopObserving(); }

private:
    void stopObserving() {
        if (const auto observed = std::exchange(observed_, {}).lock()) {
            observed->removeObserver(static_cast<Observer*>(this));
        }
    }

    std::weak_ptr<Manager> observed_;
};
