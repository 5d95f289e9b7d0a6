#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "logic/core/ObservableSubject.h"
#include "logic/model/army/ArmyCenterProtocol.h"
#include "logic/model/informer/CampChangeInformer.h"
#include "ui/window/ManageableView.h"

class ArmyExpeditionCellManager;
class ArmyInfoCellManager;
class ArmyInfoWindowDescriptionCellManager;
class CampCaptureCellManager;
class CampStructWrapper;
class ExternalService;
class LabelButtonManager;
class Model;
class WindowBasisManager;

class ArmyInfoWindowManagerObserver {
public:
    /// The selected tab, or what it lists, has changed.
    virtual void handleTabChange() = 0;

protected:
    ~ArmyInfoWindowManagerObserver() = default;
};

/// The army window under its four tabs: the armies away and the clan's help for them, the expeditions, the camps held
/// and places spotted, and the units of each type. Only the selected tab is computed, again on every change of the
/// tab, of the armies and of the camps while the window is open.
class ArmyInfoWindowManager : public ViewManager,
                              public ObservableSubject<ArmyInfoWindowManagerObserver>,
                              public mclient::ArmyCenterProtocol,
                              public CampChangeInterface,
                              public std::enable_shared_from_this<ArmyInfoWindowManager> {
public:
    enum Tab { kArmiesTab = 0, kExpeditionsTab = 1, kCampsTab = 2, kUnitsTab = 3 };

    template <class Row>
    using Rows = std::vector<std::shared_ptr<Row>>;

    ArmyInfoWindowManager(const std::shared_ptr<Model>& model, const std::shared_ptr<ExternalService>& externalService);

    void refresh() override;
    /// Follows the tabs, the armies and the camps, and asks the server for the camps.
    void activate() override;
    void deactivate() override;

    /// Chooses the tab that the window opens on; any other index leaves the body empty.
    void selectTab(int index);
    void refreshTabDependedData();
    /// The strengthening button's action: the clan is asked for help, or a player without one is told to join one.
    /// With every army at home the help would reach none, and the player is told so instead.
    void requestStrengthening();

    void onArmyUpdate(mclient::Army*) override { refreshTabDependedData(); }
    void onArmyAdd(mclient::Army*) override { refreshTabDependedData(); }
    void onArmyRemove(mclient::Army*) override { refreshTabDependedData(); }
    void onArmyHelpChange() override { refreshTabDependedData(); }
    void onCampUpdate(const go::Tower&) override { refreshTabDependedData(); }
    void onCampAdd(const go::Tower&) override { refreshTabDependedData(); }
    void onCampRemove(const go::Tower&) override { refreshTabDependedData(); }
    void onSpotUpdate(const go::SpotInfo&) override { refreshTabDependedData(); }
    void onSpotAdd(const go::SpotInfo&) override { refreshTabDependedData(); }
    void onSpotRemove(const go::SpotInfo&) override { refreshTabDependedData(); }

    const std::shared_ptr<WindowBasisManager>& getWindowBasisManager() const { return windowBasisManager_; }
    int getSelectedTabIndex() const;
    const std::string& getArmyTitleString() const { return armyTitleString_; }
    const std::string& getArmyCountString() const { return armyCountString_; }
    bool isArmyStrengtheningLabelVisible() const { return armyStrengtheningLabelVisible_; }
    const std::string& getArmyStrengtheningString() const { return armyStrengtheningString_; }
    bool isArmyStrengtheningButtonVisible() const { return armyStrengtheningButtonVisible_; }
    const std::shared_ptr<LabelButtonManager>& getArmyStrengtheningButtonManager() const {
        return armyStrengtheningButtonManager_;
    }
    const std::string& getExpeditionTitleString() const { return expeditionTitleString_; }
    const std::string& getExpeditionCountString() const { return expeditionCountString_; }
    const std::string& getCampBesiegementString() const { return campBesiegementString_; }
    const std::string& getCampCaptivityString() const { return campCaptivityString_; }
    const std::string& getInfoReserveString() const { return infoReserveString_; }
    const std::string& getInfoDefenceString() const { return infoDefenceString_; }
    const std::string& getInfoAttackString() const { return infoAttackString_; }
    const std::string& getInfoHireString() const { return infoHireString_; }
    const Rows<ArmyInfoWindowDescriptionCellManager>& getArmyDescriptionCellManagerVector() const {
        return armyDescriptionCellManagerVector_;
    }
    const Rows<ArmyInfoWindowDescriptionCellManager>& getCampDescriptionCellManagerVector() const {
        return campDescriptionCellManagerVector_;
    }
    const Rows<ArmyInfoWindowDescriptionCellManager>& getExpeditionDescriptionCellManagerVector() const {
        return expeditionDescriptionCellManagerVector_;
    }
    const Rows<ArmyInfoCellManager>& getArmyInfoCellManagerVector() const { return armyInfoCellManagerVector_; }
    const Rows<ArmyExpeditionCellManager>& getArmyCellManagerVector() const { return armyCellManagerVector_; }
    const Rows<ArmyExpeditionCellManager>& getExpeditionCellManagerVector() const {
        return expeditionCellManagerVector_;
    }
    const Rows<CampCaptureCellManager>& getCampCellManagerVector() const { return campCellManagerVector_; }

private:
    void refreshArmyVector();
    void refreshArmyCountString();
    void refreshArmyStrengtheningData();
    void refreshExpeditionVector();
    void refreshExpeditionCountString();
    void refreshCampVector();
    void refreshCampStrings();
    void refreshArmyInfoCellManagerVector();
    void addArmyDescriptionCellManager(int64_t titleId, int64_t descriptionId, std::string iconName);
    void addExpeditionDescriptionCellManager(int64_t titleId, int64_t descriptionId, std::string iconName);
    void addCampDescriptionCellManager(int64_t titleId, int64_t descriptionId, std::string iconName);
    void addCampCellManager(std::shared_ptr<CampStructWrapper> wrapper);
    std::string localized(int64_t textId) const;

    std::shared_ptr<Model> model_;
    std::shared_ptr<ExternalService> externalService_;
    std::shared_ptr<WindowBasisManager> windowBasisManager_;
    std::string armyTitleString_;
    std::string armyCountString_;
    bool armyStrengtheningLabelVisible_ = false;
    std::string armyStrengtheningString_;
    bool armyStrengtheningButtonVisible_ = false;
    std::shared_ptr<LabelButtonManager> armyStrengtheningButtonManager_;
    std::string expeditionTitleString_;
    std::string expeditionCountString_;
    std::string campBesiegementString_;
    std::string campCaptivityString_;
    std::string infoReserveString_;
    std::string infoDefenceString_;
    std::string infoAttackString_;
    std::string infoHireString_;
    Rows<ArmyInfoWindowDescriptionCellManager> armyDescriptionCellManagerVector_;
    Rows<ArmyInfoWindowDescriptionCellManager> campDescriptionCellManagerVector_;
    Rows<ArmyInfoWindowDescriptionCellManager> expeditionDescriptionCellManagerVector_;
    Rows<ArmyInfoCellManager> armyInfoCellManagerVector_;
    Rows<ArmyExpeditionCellManager> armyCellManagerVector_;
    Rows<ArmyExpeditionCellManager> expeditionCellManagerVector_;
    Rows<CampCaptureCellManager> campCellManagerVector_;
};
