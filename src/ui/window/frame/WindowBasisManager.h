#pragma once

#include <memory>

#include "logic/model/window/WindowModel.h"
#include "ui/window/frame/WindowTabPanelManager.h"

struct WindowBasisData {
    bool titleSet = false;
    bool closeButtonVisible = true;
    TextId titleId;
};

/// The title, the tabs and the closing of a window's frame. Set it up before it is bound.
class WindowBasisManager : public ViewManager, public std::enable_shared_from_this<WindowBasisManager> {
public:
    WindowBasisManager(std::shared_ptr<WindowModel> windowModel, WindowState::Type type)
        : windowModel_(std::move(windowModel)), type_(type) {}

    void setTitleId(TextId id) {
        data_->titleId = id;
        data_->titleSet = true;
    }
    void hideCloseButton() { data_->closeButtonVisible = false; }

    /// Does nothing while a window of another type is on top.
    void closeWindow() { windowModel_->removeState(type_); }

    const std::shared_ptr<WindowBasisData>& getData() const { return data_; }
    const std::shared_ptr<WindowTabPanelManager>& getTabPanelManager() const { return tabPanelManager_; }

private:
    std::shared_ptr<WindowModel> windowModel_;
    WindowState::Type type_;
    std::shared_ptr<WindowBasisData> data_ = std::make_shared<WindowBasisData>();
    std::shared_ptr<WindowTabPanelManager> tabPanelManager_ = std::make_shared<WindowTabPanelManager>();
};
