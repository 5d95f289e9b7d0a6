/*
 * Holds one tab's state and passes its presses on. A press reaches callback_ with the tab as its
 * sender and changes nothing here: the look and the selected state change only through
 * setSelected, which has to be called on the old tab as well as on the new one. The id and the
 * help flag are just stored for the owner.
 */
#pragma once

#include <string>

#include "engine/base/Invocation.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

class CountIndicator;

namespace advancedWindow {
enum TabType { TAB_LEFT = 0, TAB_TOP = 1 };
}

/// A tab button of an `AdvancedWindow`, with an icon, a name and two count badges.
class AdvancedWindowTab : public engine::Layer, public engine::LayoutOwner {
public:
    bool init() override { return true; }
    static AdvancedWindowTab* Load(advancedWindow::TabType type);

    /// The callback gets the tab as its sender.
    void setCallback(engine::Invocation callback) { callback_ = std::move(callback); }
    void setLabelText(const std::string& text);
    void setIconFile(const std::string& name);

    /// A selected tab cannot be pressed.
    void setSelected(bool selected);
    bool getIsSelected() const { return selected_; }
    int getTabId() const { return tabId_; }
    void setTabId(int tabId) { tabId_ = tabId; }
    bool getShowWindowHelp() const { return showWindowHelp_; }
    void setShowWindowHelp(bool show) { showWindowHelp_ = show; }

    // The tab keeps its own reference to each of these parts; a caller that may outlive the tab
    // needs one too.
    engine::Button* getButton() const { return tabButton_; }
    CountIndicator* getIndicator() const { return countIndicator_; }
    CountIndicator* getIndicatorOrange() const { return countIndicatorOrange_; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onTabButtonPress() { callback_.invoke(this); }

    engine::Ref<engine::Node> imageNode_;
    engine::Ref<engine::Label> nameLabel_;
    engine::Ref<engine::Button> tabButton_;
    engine::Ref<CountIndicator> countIndicator_;
    engine::Ref<CountIndicator> countIndicatorOrange_;
    engine::Invocation callback_;
    advancedWindow::TabType type_ = advancedWindow::TAB_TOP;
    // Stays -1 until setTabId, which tells a tab without an id from tab 0.
    int tabId_ = -1;
    bool showWindowHelp_ = false;
    bool selected_ = false;
};
