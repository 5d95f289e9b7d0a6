#pragma once

#include <map>
#include <string>

#include "logic/model/window/WindowManagerOld.h"
#include "ui/widget/window/AdvancedWindowTab.h"

namespace engine {
class NineSlice;
}

namespace GraphicUtils {
class ModalView;
}

/// The general window frame, placed by its bottom centre: border, header icon, close and help buttons, touch blocker,
/// and either one content node or tabs. A tap outside and the back key press the close button, to which the owner
/// connects the handler that removes the window.
class AdvancedWindow : public engine::Layer, public engine::LayoutOwner, public BackButtonInterface {
public:
    bool init() override { return true; }
    enum TextureFillType { FILL_BORDER = 0, FILL_UNCHANGED = 1, FILL_NO_BORDER = 2 };

    struct AdvancedWindowTabDescriptor {
        /// Gets the boxed tab id as its sender.
        engine::Invocation callback;
        /// Shown in place of the content while the tab is selected.
        engine::Ref<engine::Node> view;
        int tabId = 0;
        std::string label;
        std::string iconFile;
    };

    /// The content decides the size unless both sides of `requestedSize` are given.
    static AdvancedWindow* createWindow(engine::Node* content, int touchPriority, engine::Size requestedSize = {});
    static AdvancedWindow* createWithSize(engine::Size requestedSize, int touchPriority);

    AdvancedWindow();
    ~AdvancedWindow() override;

    /// Fits the frame to the content's present size.
    void updateWindow();
    /// Takes the size that it was given from outside for its own, as where it grew into a tall screen: the close and
    /// help buttons, the header and the tabs stand along its top edge again.
    void takeSizeGiven();
    void setHeaderIcon(const std::string& name);
    void setHeaderVisible(bool visible);
    /// Shows or hides the row of tabs.
    void showHeader(bool visible);
    void setBackgroundTexture(const std::string& name, TextureFillType fill);
    /// Lays a dim over the whole screen behind the window, over the town and any window under it.
    void darkenBackground();
    /// Grows the frame, its content in the middle, to cover the windows that it stands over, so that nothing of theirs
    /// stands out around it. For a window on the screen.
    void coverWindowsUnder();
    /// Covers the windows under it where they would show only as a rim around it and read as its own; over a window
    /// that stands well out around it, it keeps its own size over the dimmed window.
    void coverWindowsShowingAsRim();

    /// Comes before the first tab.
    void setTabType(advancedWindow::TabType type);
    void addTab(engine::Invocation callback, int tabId, const std::string& label, const std::string& iconFile,
                bool showIndicator = false, bool showWindowHelp = false);
    void addTab(const AdvancedWindowTabDescriptor& descriptor);
    AdvancedWindowTab* getTabById(int tabId) const;
    engine::Node* getViewById(int tabId) const;
    int getSelectedTabId() const { return selectedTabId_; }
    void setTab(int tabId);
    void setTabWithInvoke(int tabId);

    void setCountFotTab(int tabId, int count);
    void setCountOrangeFotTab(int tabId, int count);
    int getCountForTab(int tabId) const;
    int getCountOrangeForTab(int tabId) const;

    void onCloseButtonPress();
    void keyBackClicked() override { onCloseButtonPress(); }
    void onEnter() override;
    void onExit() override;

    engine::Button* getCloseButton() const { return closeButton_; }
    engine::Button* getButtonInfo() const { return buttonInfo_; }
    engine::Node* getContent() const { return content_; }
    bool getShowButtonInfoForAll() const { return showButtonInfoForAll_; }
    void setShowButtonInfoForAll(bool show) { showButtonInfoForAll_ = show; }

private:
    struct Tab {
        engine::Ref<AdvancedWindowTab> button;
        engine::Invocation callback;
    };

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void initWindow(int touchPriority);
    /// The close and help buttons, the header and the tabs, from the window's size.
    void placeAlongEdges();
    void placeTab(AdvancedWindowTab& tab);
    void onTabPressed(AdvancedWindowTab* tab) { setTabWithInvoke(tab->getTabId()); }

    engine::Ref<engine::NineSlice> windowBorder_;
    engine::Ref<engine::Button> closeButton_;
    engine::Ref<engine::Button> buttonInfo_;
    engine::Ref<engine::Layer> tabButtonLayer_;
    engine::Ref<engine::Layer> tabButtonLayerLeft_;
    engine::Ref<engine::Layer> topLayer_;
    engine::Ref<engine::Node> iconNode_;
    engine::Ref<engine::NineSlice> tabLine_;
    engine::Ref<engine::Layer> windowLayer_;
    engine::Ref<engine::Layer> touchLayer_;
    engine::Ref<engine::Node> content_;
    engine::Ref<GraphicUtils::ModalView> blocker_;

    engine::Size windowSize_;
    engine::Size requestedSize_;
    /// The least size, to cover the windows under it.
    engine::Size leastSize_;
    /// Whether the last update made the window larger than its own size.
    bool grownBefore_ = false;
    engine::Ref<engine::Node> backdrop_;
    bool showButtonInfoForAll_ = false;
    int selectedTabId_ = -1;
    advancedWindow::TabType tabType_ = advancedWindow::TAB_TOP;
    std::map<int, Tab> tabs_;
    std::map<int, engine::Ref<engine::Node>> views_;
};
