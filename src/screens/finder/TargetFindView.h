#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Invocation.h"
#include "engine/base/Signal.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/model/ProcessCenter.h"
#include "logic/net/Router.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine
class BaseDescriptionTable;
class LabelExtension;
class TextureTabWindow;
class ThiefCellPlayer;
struct ThiefNextTarget;

/// The target finder: a tab per kind of target, whose search the player pays with gold or, when short of it, with
/// diamonds. The targets live in the client's model; the window shows them as rows and follows a bought one.
class TargetFindView : public Router::RouterListener,
                       public engine::LayoutOwner,
                       public ProcessCenter::ServerTimeListener,
                       public engine::TableDataSource {
public:
    bool init() override { return true; }
    enum Tabs {
        kNone = -2,
        kHelp = -1,
        kPlayers = 0,
        kCamps = 1,
        kEvents = 2,
        kExpeditions = 3,
        kAdventures = 4,
        kInvasions = 5
    };

    static TargetFindView* load();

    ~TargetFindView() override;

    /// Does nothing for a tab without a button: `open` reaches those too.
    void selectTab(Tabs tab);
    /// The opener's way in: selects the tab, or shows it directly when it has no button.
    void open(int tab);
    engine::Signal<>& getCloseSignal();
    void setShopCallback(engine::Invocation callback) { shopCallback_ = std::move(callback); }
    void setArmyCallback(engine::Invocation callback) { armyCallback_ = std::move(callback); }
    void setCloseCallback(engine::Invocation callback) { closeCallback_ = std::move(callback); }

    static bool isTabActive(int tab);
    /// What a tab that opens with the town hall's growth says before it is pressed: the level at which it opens, or
    /// nothing for a tab that is open or that waits for no level.
    static std::string openingNote(int tab);
    void switchTab(int tab);
    void showTab(int tab);
    /// The look of the help that another window embeds: the results without the search.
    void faqMode();
    void updateHeader();
    void showRefreshButton(bool show);
    void clearCells();
    ThiefCellPlayer* getThiefCell(size_t index) const;
    size_t getCellCount() const { return rows_.size(); }
    int getCurrentTab() const { return tab_; }
    int64_t getIntellgencePrice() const { return intelligencePrice_; }

    void onFindButtonPress();
    void onButtonRefreshPress();
    void onCloseButtonPress();
    void alertHandler(int tag, engine::Object* object);

    void onServerTime(int64_t nowMs) override;
    size_t numberOfCellsInTableView(engine::TableView*) override { return rows_.size(); }
    engine::TableCell* tableCellAtIndex(engine::TableView*, size_t index) override;
    engine::Size tableCellSizeForIndex(engine::TableView*, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView*) override { return rowSize_; }

    /// Invasions whose invader still fights (phase 0 or 1) come first among the invasions; the rest keeps its order.
    static void orderInvasions(std::vector<ThiefNextTarget>& targets);

private:
    void showHelp();
    /// Sets the header line and shows or hides it with the plate it stands on.
    void showHeaderLine(const std::string& text, bool shown);
    enum AlertTag { kPayMissingGold = 5, kArmyOnTheWay = 6, kRegenerate = 7, kToShop = 12 };

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onGetNextTarget(const GameServer::rttiMsg& envelope);
    void onBuy(const GameServer::rttiMsg& envelope);
    void setButtonsEnabled(bool enabled);
    void showNotEnoughDiamonds();
    const go::Thief3TabData* tabData() const;

    TextureTabWindow* textureTabWindow_ = nullptr;
    engine::Label* labelFindText_ = nullptr;
    engine::Layer* layerResult_ = nullptr;
    engine::Layer* layerSearch_ = nullptr;
    engine::Sprite* searchPicture_ = nullptr;
    float searchPictureHeight_ = 0;
    engine::Label* emptyLabel_ = nullptr;
    engine::Node* layerHeader_ = nullptr;
    engine::Button* buttonFind_ = nullptr;
    engine::Button* buttonRefresh_ = nullptr;
    engine::Label* labelHeadRemain_ = nullptr;
    engine::Node* layerRefreshPrice_ = nullptr;
    BaseDescriptionTable* tableDescription_ = nullptr;

    int tab_ = kNone;
    std::vector<engine::Ref<ThiefCellPlayer>> rows_;
    engine::Size rowSize_;
    engine::Ref<engine::TableView> table_;
    engine::Ref<LabelExtension> header_;
    engine::Node* headerBack_ = nullptr;  // the plate under the header line, owned by the header area
    engine::Invocation shopCallback_;
    engine::Invocation armyCallback_;
    engine::Invocation closeCallback_;
    int64_t intelligencePrice_ = 1;
    /// Shown within another window, which places itself.
    bool embedded_ = false;
};
