/*
 * Turns a press on a building menu button into a call on an object that holds the game model.
 * ContextMenuController makes one for each menu it shows and passes it to the menu as a
 * ContextMenuButtonVisitor; the accept of a button state then calls the visit overload for its own
 * type. The model is the only state kept from one press to the next.
 */
#pragma once

#include "screens/building/menu/ContextMenuButtonVisitor.h"

class Model;

/// Runs the actions of the building menu. It dies with the menu, so the alerts and windows that it opens never call
/// back into it.
class ContextMenuButtonController final : public ContextMenuButtonVisitor {
public:
    explicit ContextMenuButtonController(std::shared_ptr<Model> model) : model_(std::move(model)) {}

    // Each pure visit of the base has its override here. Leave one out and the class turns
    // abstract, so the make_shared in ContextMenuController no longer compiles.
    void visit(std::shared_ptr<ContextMenuInfoButtonState> button) override;
    void visit(std::shared_ptr<UpgradeBuildingButtonState> button) override;
    void visit(std::shared_ptr<MoveBuildingButtonState> button) override;
    void visit(std::shared_ptr<RemoveBuildingButtonState> button) override;
    void visit(std::shared_ptr<SpeedupProcessBuildingButtonState> button) override;
    void visit(std::shared_ptr<CancelProcessBuildingButtonState> button) override;
    void visit(std::shared_ptr<AcademyBuildingButtonState> button) override;
    void visit(std::shared_ptr<BarracBuildingButtonState> button) override;
    void visit(std::shared_ptr<MorwickBuildingButtonState> button) override;
    void visit(std::shared_ptr<GeneralClanButtonState> button) override;
    void visit(std::shared_ptr<ClanButtonState> button) override;
    void visit(std::shared_ptr<WarehouseButtonState> button) override;
    void visit(std::shared_ptr<AltarBuildingButtonState> button) override;
    void visit(std::shared_ptr<GloryHallButtonState> button) override;
    void visit(std::shared_ptr<DailyEventButtonState> button) override;
    void visit(std::shared_ptr<TeleportButtonState> button) override;
    void visit(std::shared_ptr<HospitalButtonState> button) override;
    void visit(std::shared_ptr<MagicTowerButtonState> button) override;
    void visit(std::shared_ptr<TavernButtonState> button) override;
    void visit(std::shared_ptr<MarketButtonState> button) override;
    void visit(std::shared_ptr<PutInWarehouseBuildingButtonState> button) override;

private:
    void closeMenu();

    // Shared with the ContextMenuController that made this object, so the model lives at least as
    // long as either of them.
    std::shared_ptr<Model> model_;
};
