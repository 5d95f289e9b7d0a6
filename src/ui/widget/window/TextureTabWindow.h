#pragma once

#include <string>

#include "logic/core/TextId.h"
#include "ui/widget/SpriteHud.h"
#include "ui/widget/window/TextureWindow.h"

class HorizontalGroupLayer;

/// A tab button of a `TextureTabWindow`. Its tag is the tab's id.
class TabButtonHud : public engine::Layer, public SpriteHud, public engine::LayoutOwner {
public:
    static TabButtonHud* load();

    uint16_t getIndex() const { return index_; }
    void setIndex(uint16_t index) { index_ = index; }
    void setLocalId(TextId title);
    void setHighlighted(bool highlighted);
    /// A line under the title, such as what the tab waits for; empty for none.
    void setNote(const std::string& note);
    void setBackgroundSpriteFrame(engine::SpriteFrame* frame) { backgroundSprite_->reset(frame); }

    engine::Sprite* getSprite() override { return tabSprite_; }
    void setTouchPriority(int priority) override;

    /// With the tab's index.
    engine::Signal<uint16_t> tabPressed;

private:
    void bind(engine::Binder& layout) override;
    void onTabButtonPress() { tabPressed.emit(index_); }

    uint16_t index_ = 0;
    engine::Ref<engine::Sprite> tabSprite_;
    engine::Ref<engine::Label> tabLabel_;
    engine::Ref<engine::Label> note_;
    engine::Ref<engine::Button> tabButton_;
    engine::Ref<engine::Sprite> backgroundSprite_;
};

/// A framed window with a strip of tabs above it. No tab is selected at first.
class TextureTabWindow : public engine::Layer, public engine::LayoutOwner, public TextureWindowLayer {
public:
    enum BackgroundTabStyle { STYLE_SHOP = 0, STYLE_BUILDING = 1 };

    static TextureTabWindow* load();

    void addTab(uint16_t tabId, TextId title, const std::string& iconFrame, BackgroundTabStyle style);
    void removeTabs();
    /// See `TabButtonHud::setNote`.
    void setTabNote(uint16_t tabId, const std::string& note);
    /// Null past the last tab.
    TabButtonHud* getTab(uint16_t index) const;
    /// -1 for none.
    static int getTabId(const TabButtonHud* tab) { return tab ? tab->tag() : -1; }
    int getSelectTabId() const { return getTabId(selectedTab_); }
    void selectTabByIndex(uint16_t index);
    void selectTab(uint16_t tabId);

    TextureWindow* getTextureWindow() const { return textureWindow_; }
    void setTouchPriority(int priority) override;
    void onEnter() override;

    /// With the tab's id, when another tab is selected.
    engine::Signal<unsigned> tabSelected;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Ref<engine::Layer> tabLayer_;
    engine::Ref<TextureWindow> textureWindow_;
    engine::Ref<HorizontalGroupLayer> horizontalLayer_;
    engine::Ref<TabButtonHud> selectedTab_;
};
