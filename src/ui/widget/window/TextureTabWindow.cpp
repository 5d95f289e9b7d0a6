/*
 * Runs a strip of tab buttons on a framed window and keeps at most one of them selected. A tab has
 * two keys: its index, which is its place among the children of horizontalLayer_, and its id,
 * which is the node's tag. A press travels through tabPressed to selectTabByIndex, which moves the
 * highlight and emits tabSelected with the id; selectTab joins the same path after looking up the
 * index.
 */
#include "ui/widget/window/TextureTabWindow.h"

#include <algorithm>

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/rules/LocString.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/HorizontalGroupLayer.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr int kTabTouchPriority = kFirstTouchPriority + 88;
constexpr float kTabGap = 2;
constexpr float kHeaderDrop = 26;
/// A title with a note under it stands above the tab's middle, and the note below.
constexpr float kNotedTitleRise = 11;
constexpr float kNoteDrop = 15;
constexpr float kNoteScale = 0.8f;
/// As wide as the title may be.
constexpr float kNoteWidth = 100;
constexpr engine::Color kNoteColor{255, 214, 120};

}  // namespace

TabButtonHud* TabButtonHud::load() {
    return loadLayout<TabButtonHud>("TabButtonHud");
}

void TabButtonHud::bind(engine::Binder& layout) {
    layout.member("tabSprite", tabSprite_);
    layout.member("tabLabel", tabLabel_);
    layout.member("tabButton", tabButton_);
    layout.member("backgroundSprite", backgroundSprite_);
    layout.selector("onTabButtonPress", &TabButtonHud::onTabButtonPress);
}

void TabButtonHud::setLocalId(TextId title) {
    tabLabel_->setText(locString(title));
}

// An earlier note is undone first, so that repeated calls don't push the title ever higher. With
// the title at y 50, a note goes to 35 and the title to 61; the next call brings the title back to
// 50 before it does anything else.
void TabButtonHud::setNote(const std::string& note) {
    if (note_) {
        note_->removeFromParent();
        note_ = nullptr;
        tabLabel_->setPosition(tabLabel_->position() - engine::Point{0, kNotedTitleRise});
    }
    if (note.empty()) {
        return;
    }
    const engine::Point title = tabLabel_->position();
    note_ = engine::makeRef<engine::Label>(note, fonts::kSmallShadow);
    note_->setColor(kNoteColor);
    note_->setAnchor({0.5f, 0.5f});
    note_->setPosition({title.x, title.y - kNoteDrop});
    // A note 200 wide shrinks to 0.5 to fit kNoteWidth, while one of 125 or less gets kNoteScale.
    // The lower bound of 1 keeps a width of 0 out of the division.
    note_->setScale(std::min(kNoteScale, kNoteWidth / std::max(1.f, note_->contentSize().width)));
    addChild(note_);
    tabLabel_->setPosition({title.x, title.y + kNotedTitleRise});
}

void TabButtonHud::setHighlighted(bool highlighted) {
    const char* name = highlighted ? "button_texture_blue_tab_over.png" : "button_texture_blue_tab_normal.png";
    if (engine::SpriteFrame* frame = ContentManager::current().spriteFrameInternal(name)) {
        tabButton_->setBackgroundFrame(frame);
    }
}

void TabButtonHud::setTouchPriority(int priority) {
    Layer::setTouchPriority(priority);
    if (tabButton_) {
        tabButton_->setTouchPriority(priority);
    }
}

TextureTabWindow* TextureTabWindow::load() {
    return loadLayout<TextureTabWindow>("TextureTabWindow");
}

void TextureTabWindow::bind(engine::Binder& layout) {
    layout.member("tabLayer", tabLayer_);
    layout.member("textureWindow", textureWindow_);
    layout.member("horizontalLayer", horizontalLayer_);
}

void TextureTabWindow::onLayoutLoaded() {
    assignTextureWindow(textureWindow_);
    tabLayer_->removeFromParent(false);
    textureWindow_->addChild(tabLayer_);
    // Ranks the frame, header and close button among the frame window's children, which now
    // include tabLayer_; the window node's own order stays as it is.
    textureWindow_->setZOrder(kTopZOrder);
    textureWindow_->lowerHeader(kHeaderDrop);
    horizontalLayer_->setGap(kTabGap);
}

void TextureTabWindow::onEnter() {
    Layer::onEnter();
    // addTab doesn't update this width, so it is measured from the tabs present on entering.
    horizontalLayer_->setContentSize({horizontalLayer_->getChildrenWidth(), horizontalLayer_->contentSize().height});
}

void TextureTabWindow::setTouchPriority(int priority) {
    Layer::setTouchPriority(priority);
    if (textureWindow_) {
        textureWindow_->setTouchPriority(priority);
    }
}

void TextureTabWindow::addTab(uint16_t tabId, TextId title, const std::string& iconFrame, BackgroundTabStyle style) {
    ContentManager& content = ContentManager::current();
    TabButtonHud* tab = TabButtonHud::load();
    tab->setTouchPriority(kTabTouchPriority);
    // The count before adding is the new tab's place: 0 for the first, 1 for the second. getTab
    // relies on this match, which holds because tabs are removed only all together.
    tab->setIndex(static_cast<uint16_t>(horizontalLayer_->childCount()));
    tab->tabPressed.connect(this, &TextureTabWindow::selectTabByIndex);
    tab->setLocalId(title);
    tab->setTag(tabId);
    tab->setSpriteFrame(content.spriteFrame(iconFrame));
    tab->setBackgroundSpriteFrame(content.spriteFrame(style == STYLE_SHOP ? "bg_shop.png" : "bg_building.png"));
    horizontalLayer_->addChild(tab);
}

void TextureTabWindow::setTabNote(uint16_t tabId, const std::string& note) {
    for (engine::Node* child : horizontalLayer_->children()) {
        if (auto* tab = dynamic_cast<TabButtonHud*>(child); tab && tab->tag() == tabId) {
            tab->setNote(note);
        }
    }
}

void TextureTabWindow::removeTabs() {
    horizontalLayer_->removeAllChildren();
    // Otherwise the reference would hold on to a removed tab and getSelectTabId would go on
    // reporting its id.
    selectedTab_.reset();
}

TabButtonHud* TextureTabWindow::getTab(uint16_t index) const {
    const auto& tabs = horizontalLayer_->children();
    return index < tabs.size() ? dynamic_cast<TabButtonHud*>(tabs[index].get()) : nullptr;
}

void TextureTabWindow::selectTabByIndex(uint16_t index) {
    TabButtonHud* tab = getTab(index);
    // Choosing the selected tab again emits nothing, and an index past the end is ignored.
    if (!tab || tab == selectedTab_) {
        return;
    }
    if (selectedTab_) {
        selectedTab_->setHighlighted(false);
    }
    selectedTab_ = tab;
    tab->setHighlighted(true);
    // selectedTab_ has to be the new tab by now, since getSelectTabId reads it.
    tabSelected.emit(getSelectTabId());
}

void TextureTabWindow::selectTab(uint16_t tabId) {
    if (const auto* tab = dynamic_cast<TabButtonHud*>(horizontalLayer_->childByTag(tabId))) {
        selectTabByIndex(tab->getIndex());
    }
}
