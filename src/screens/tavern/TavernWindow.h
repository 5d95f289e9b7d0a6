/*
 * Declares a window that serves as data source and delegate of its own table and draws from a
 * shared window state. It is made in two steps: load() gives the window, and setViewModel must
 * follow before anything is drawn or pressed, since most methods use windowState_ or viewManager_
 * without a test. The private update methods answer the state's signals, and the press handlers
 * are reached through layout selectors. The public perk methods are called back by the perk icons,
 * the perk window and the general model.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/control/TableView.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "screens/general/GeneralPerk.h"
#include "screens/tavern/TavernWindowState.h"
#include "ui/widget/window/TextureWindow.h"

class BackgroundAlphaColorLayer;
class GeneralChangePerkWindow;
class GeneralPortrait;
class GraphicsManager;
class GridGroupLayer;
class InventoryModel;
class MultiColumnTableView;
class TavernViewManager;
class TextureProgressBar;

namespace engine {
class Button;
class ColorLayer;
class Label;
class ScrollView;
class SystemLabel;
}  // namespace engine

/// The tavern: a table of portraits of all generals, the general on offer above it, and the chosen general's
/// details with hiring, the speed-up of a busy general and the change of perks. Everything it shows comes from the
/// manager's window state; every button calls the manager.
class TavernWindow : public engine::Layer,
                     public engine::LayoutOwner,
                     public TextureWindowLayer,
                     public engine::TableDataSource,
                     public engine::TableDelegate {
public:
    // The room for one portrait; three columns of 108 take 324 across.
    static constexpr engine::Size kCellSize{108, 134};
    static constexpr unsigned kColumns = 3;

    static TavernWindow* load();

    ~TavernWindow() override;

    // Nothing to prepare: the nodes come with the layout and their contents with setViewModel.
    bool init() override { return true; }
    void onExit() override;

    void setViewModel(std::shared_ptr<TavernViewManager> manager, std::shared_ptr<GraphicsManager> graphics);

    size_t numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView*) override { return kCellSize; }
    void tableCellTouched(engine::TableView* table, engine::TableCell* cell) override;

    void showPerkInfo(const GeneralPerkData& perk);
    void changeGeneralPerk(int64_t generalId, int64_t slotId, InventoryModel* rune);
    void closeChangePerkWindow();
    /// From a general's description the back key returns to his details.
    bool stepBack() override;
    void updateChangePerks();

    // Null until setViewModel has built the table.
    MultiColumnTableView* getTable() const { return table_; }
    GeneralChangePerkWindow* getPerkWindow() const { return perkWindow_; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    void switchGeneralDetailLayers();
    void updateGeneralInfo();
    void updatePromoGeneral();
    void updateGeneralItemsData();
    void updateBuyButtons();
    void showGeneralPrice(const std::shared_ptr<GeneralPrice>& price, bool promo);
    void showGeneralLevel(const GeneralInfoData& info);
    void showGeneralPerks(const GeneralInfoData& info);
    void scrollDescriptionToTop();

    void onBuyButtonPress();
    void onBuyPromoButtonPress();
    void onSelectGeneralButtonPress();
    void onInfoButtonPress();
    void onEditButtonPress();
    void onBackButtonPress();
    void onSpeedUpButtonPress();

    // The nodes from here to textureProgressBar_ are filled by bind, under the names used in the
    // layout.
    engine::Ref<TextureWindow> textureWindow_;
    engine::Ref<engine::Layer> buyGeneralLayer_;
    engine::Ref<engine::Label> shortBuyNameLabel_;
    engine::Ref<engine::Label> sloganLabel_;
    engine::Ref<GeneralPortrait> promoGeneral_;
    engine::Ref<engine::Button> selectGenerlButton_;
    engine::Ref<BackgroundAlphaColorLayer> backgroundTable_;
    engine::Ref<engine::Layer> myGeneralTableLayer_;
    engine::Ref<engine::Layer> generalLayer_;
    engine::Ref<engine::Layer> infoLayer_;
    engine::Ref<engine::Layer> imageLayer_;
    engine::Ref<engine::Label> shortNameLabel_;
    engine::Ref<GridGroupLayer> perkGrid_;
    engine::Ref<engine::Layer> levelLayer_;
    engine::Ref<engine::ColorLayer> levelProgressLayer_;
    engine::Ref<engine::Label> levelLabel_;
    /// The experience that the bar shows, over what the next level takes.
    engine::Ref<engine::Label> levelExperienceLabel_;
    engine::Ref<engine::Layer> pricePromoLayer_;
    engine::Ref<engine::Label> pricePromoLabel_;
    engine::Ref<engine::Label> freePromoLabel_;
    engine::Ref<engine::Label> realPromoLabel_;
    engine::Ref<engine::Layer> buyLayer_;
    engine::Ref<engine::Layer> priceLayer_;
    engine::Ref<engine::Label> priceLabel_;
    engine::Ref<engine::Label> freeLabel_;
    engine::Ref<engine::Label> freeNoteLabel_;
    // The y of freeLabel_ as laid out. The room for the note is added to this value, so the
    // caption does not climb with every redraw.
    float freeLabelY_ = 0;
    engine::Ref<engine::Label> realLabel_;
    engine::Ref<engine::Layer> detailInfoLayer_;
    engine::Ref<engine::Label> fullNameLabel_;
    // setViewModel takes this label out of its place in the layout and makes it the container of
    // scrollView_.
    engine::Ref<engine::SystemLabel> descriptionLabel_;
    engine::Ref<engine::ScrollView> scrollView_;
    engine::Ref<engine::Button> infoButton_;
    engine::Ref<engine::Button> buyPromoButton_;
    engine::Ref<engine::Button> buyButton_;
    engine::Ref<engine::Button> editButton_;
    engine::Ref<engine::Button> backButton_;
    engine::Ref<engine::Button> speedUpButton_;
    engine::Ref<engine::Layer> speedUpLayer_;
    engine::Ref<TextureProgressBar> textureProgressBar_;

    std::shared_ptr<TavernViewManager> viewManager_;
    // Shared ownership keeps the state's signals alive until the destructor has disconnected from
    // them.
    std::shared_ptr<TavernWindowState> windowState_;
    std::shared_ptr<GraphicsManager> graphicsManager_;
    engine::Ref<MultiColumnTableView> table_;
    // The bar's width when full; showGeneralLevel multiplies it by the share of experience
    // reached.
    float levelBarWidth_ = 0;
    // Set when the table is enlarged for want of an offer and not set back, so the table grows
    // once at most.
    bool promoLayoutDone_ = false;
    // Weak, so this link does not keep the perk window alive. While it is set, no second window is
    // opened.
    engine::Weak<GeneralChangePerkWindow> perkWindow_;
    // True from sending a perk change until the general model's next update; it tells the
    // destructor whether that connection is still there.
    bool awaitsChangedPerks_ = false;
    // The perks last drawn in the grid; empty after an update without a chosen general.
    std::vector<GeneralPerkData> perks_;
};
