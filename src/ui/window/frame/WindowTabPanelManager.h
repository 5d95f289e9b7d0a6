#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Signal.h"
#include "logic/core/ObservableSubject.h"
#include "ui/window/ManageableView.h"

struct WindowTabButtonData {
    std::string typeSpriteName;  ///< The picture behind the icon.
    std::string itemSpriteName;  ///< The icon.
    TextId labelId;
    bool enabled = true;
    bool selected = false;
};

/// One tab of a window.
class WindowTabButtonManager : public ViewManager, public std::enable_shared_from_this<WindowTabButtonManager> {
public:
    WindowTabButtonManager(std::string typeSpriteName, std::string itemSpriteName, TextId labelId, bool enabled);

    const std::shared_ptr<WindowTabButtonData>& getData() const { return data_; }
    void changeSelecting(bool selected);
    /// What a press does.
    void select();

    engine::Signal<std::shared_ptr<WindowTabButtonManager>> selectionSignal;
    engine::Signal<> selectingChangeSignal;

private:
    std::shared_ptr<WindowTabButtonData> data_;
};

class WindowTabPanelManagerObserver {
public:
    virtual ~WindowTabPanelManagerObserver() = default;

    virtual void handleSelectedTabChanging() = 0;
};

/// The tabs of a window, of which one is selected. Add them before the frame is bound.
class WindowTabPanelManager : public ViewManager, public ObservableSubject<WindowTabPanelManagerObserver> {
public:
    ~WindowTabPanelManager() override { disconnectTabs(); }

    void addTab(std::string typeSpriteName, std::string itemSpriteName, TextId labelId, bool enabled = true);
    /// Keeps the selected index.
    void clearTabs();
    const std::vector<std::shared_ptr<WindowTabButtonManager>>& getTabs() const { return tabs_; }

    int getSelectedTabIndex() const { return selectedIndex_; }
    void selectTab(const std::shared_ptr<WindowTabButtonManager>& tab);
    /// Goes back to the first tab, telling nobody.
    void resetSelectedTab();

    void refresh() override { markSelectedTab(true); }
    void activate() override;
    void deactivate() override;

    /// Emitted before the observers are called.
    engine::Signal<> tabChangeSignal;

private:
    void markSelectedTab(bool selected);
    void disconnectTabs();

    std::vector<std::shared_ptr<WindowTabButtonManager>> tabs_;
    int selectedIndex_ = 0;
};
