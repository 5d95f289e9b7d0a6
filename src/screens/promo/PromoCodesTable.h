#pragma once

#include <string>
#include <vector>

#include "static.pb.h"

#include "engine/control/EditBox.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/net/Router.h"

namespace engine {
class Button;
class Label;
}  // namespace engine
class stubEditBoxDelegate;

/// The player's promo codes, and a line in which to type a code to activate. It asks the server for the list each
/// time it is built, and again after whatever may have changed it, whoever asked.
class PromoCodesTable : public Router::RouterListener,
                        public engine::LayoutOwner,
                        public engine::TableDataSource,
                        public engine::TableDelegate,
                        public engine::EditBoxDelegate {
public:
    static PromoCodesTable* load();
    /// Asks the scene for the mail window on its promo-code tab; only the city has one.
    static void open();
    /// The same, with the code typed in the list that opens next.
    static void openWithCode(const std::string& code);

    ~PromoCodesTable() override;

    void refreshTable();

    const std::vector<go::UserPromoCode>& getCodes() const { return codes_; }
    engine::EditBox* getInput() const { return input_; }
    engine::TableView* getTable() const { return table_; }

    void onButtonActivatePress();

    size_t numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableCell*) override {}

private:
    static constexpr float kRowHeight = 57;
    static constexpr int kMaxCodeLength = 29;

    static std::string& codeBuffer();

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void createInput();
    void onGetPromoCodes(const GameServer::rttiMsg& envelope);
    void onUsePromoCode(const GameServer::rttiMsg& envelope);
    void onRefreshPromoCode(const GameServer::rttiMsg&) { refreshTable(); }

    engine::Ref<engine::Layer> layerHolder_;
    engine::Ref<engine::Layer> layerInputActivate_;
    engine::Ref<engine::Button> buttonActivate_;
    engine::Ref<engine::Layer> layerTable_;
    engine::Ref<engine::Label> labelHeadCode_;
    engine::Ref<engine::Label> labelHeadDate_;
    engine::Ref<engine::Label> labelHeadUser_;
    engine::Ref<engine::Label> labelEmpty_;
    engine::Ref<engine::Layer> layerEmpty_;
    engine::Ref<engine::TableView> table_;
    engine::Ref<engine::EditBox> input_;
    engine::Ref<stubEditBoxDelegate> inputDelegate_;
    std::vector<go::UserPromoCode> codes_;
};
