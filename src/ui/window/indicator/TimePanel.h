/*
 * Keeps a countdown text in step with the server clock and shows it on a label. Server times reach
 * the manager through `TimeModelObserver`, and the manager holds the target and the finished
 * string. The panel observes the manager and keeps no time of its own.
 */
#pragma once

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "engine/text/Label.h"
#include "logic/model/game/TimeModel.h"
#include "ui/window/ManageableView.h"

class Model;

class TimePanelManagerObserver {
public:
    virtual ~TimePanelManagerObserver() = default;

    virtual void processTimeStringUpdating() = 0;
};

/// Counts down to a server time, from its first activation for as long as it lives.
class TimePanelManager : public ViewManager,
                         public TimeModelObserver,
                         public ObservableSubject<TimePanelManagerObserver>,
                         public std::enable_shared_from_this<TimePanelManager> {
public:
    explicit TimePanelManager(std::shared_ptr<Model> model) : model_(std::move(model)) {}

    /// Counts from the next refresh on.
    void setTargetServerTime(int64_t serverTimeMs) { targetMs_ = serverTimeMs; }
    const std::string& getTimeString() const { return timeString_; }

    void refresh() override;
    void activate() override;
    void processServerTimeUpdating(int64_t serverTimeMs) override;

private:
    std::shared_ptr<Model> model_;
    // A moment on the server's clock in milliseconds, not a length of time.
    int64_t targetMs_ = 0;
    std::string timeString_;
};

/// A clock and the time that is left.
class TimePanel : public engine::Layer,
                  public engine::LayoutOwner,
                  public ObservingView<TimePanelManager, TimePanelManagerObserver> {
public:
    // The sprite is used without a check, so the layout must be loaded first.
    void setSpriteVisibility(bool visible) { sprite_->setVisible(visible); }

    void bind(engine::Binder& layout) override;

private:
    void processManagerAssignment() override;
    // The notice carries no text, so the string is read back from the manager, which must have it
    // ready before notifying.
    void processTimeStringUpdating() override { label_->setText(manager_->getTimeString()); }

    engine::Ref<engine::Label> label_;
    engine::Ref<engine::Sprite> sprite_;
};
