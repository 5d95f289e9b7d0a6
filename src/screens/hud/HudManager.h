/*
 * Declares the managers that stand between the bar's views and the game's models. HudManager holds
 * one HudButtonManager for each badged button, and each of those holds four indicators and the
 * callback for its press. Data flows from the models through the refresh methods into the
 * indicators, and a press flows back through the callback into a handle method.
 */
#pragma once

#include <memory>

#include "logic/model/notice/GameNotificationCenter.h"
#include "ui/window/ManageableView.h"

class LabelIndicatorManager;
class Model;
class WeakFunction;

/// The four badges of one button of the bar, and what its press does.
class HudButtonManager : public ViewManager {
public:
    using Indicator = std::shared_ptr<LabelIndicatorManager>;

    // The callback is called on a press without a test for null, so it has to be a valid pointer.
    HudButtonManager(const std::shared_ptr<Model>& model, const std::shared_ptr<WeakFunction>& callback);

    const Indicator& getIndicatorBlack() const { return indicatorBlack_; }
    const Indicator& getIndicatorGreen() const { return indicatorGreen_; }
    const Indicator& getIndicatorGray() const { return indicatorGray_; }
    const Indicator& getIndicatorRed() const { return indicatorRed_; }

    void handleButtonPress();

private:
    std::shared_ptr<WeakFunction> callback_;
    Indicator indicatorBlack_;
    Indicator indicatorGreen_;
    Indicator indicatorGray_;
    Indicator indicatorRed_;
};

/// Decides what the bar's badges show and what its buttons open. Apart from the notices, it is told when to look again.
class HudManager : public ViewManager,
                   public GameNotificationListener,
                   public std::enable_shared_from_this<HudManager> {
public:
    using Button = std::shared_ptr<HudButtonManager>;

    explicit HudManager(const std::shared_ptr<Model>& model);

    /// Replaces every button's manager by one in its first state.
    void refresh() override;
    void activate() override;
    void deactivate() override;

    // These are null until refresh has run. A later refresh puts new managers in place, so a
    // pointer copied earlier keeps the old one alive but no longer gets its updates.
    const Button& getBuildingButtonManager() const { return building_; }
    const Button& getArmyButtonManager() const { return army_; }
    const Button& getInventoryButtonManager() const { return inventory_; }
    const Button& getDefenceButtonManager() const { return defence_; }
    const Button& getPostButtonManager() const { return post_; }
    const Button& getNotificationButtonManager() const { return notification_; }

    // Each of these reads the models afresh at the call, so it can be repeated at will. Call them
    // after refresh, which leaves the counts unset.
    void refreshBuildingButtonManager();
    void refreshArmyButtonManager();
    void refreshInventoryButtonManager();
    void refreshDefenceButtonManager();
    void refreshPostButtonManager();
    void refreshNotificationButtonManager();

    void handleBuildingButtonPress();
    void handleArmyButtonPress();
    void handleInventoryButtonPress();
    void handleDefenceButtonPress();
    void handlePostButtonPress();
    void handleNotificationButtonPress();
    void handleDiamondButtonPress();

private:
    // The notice passed in is ignored: all notices are counted again, so the badges cannot drift
    // from the centre's map.
    void onAdd(const GameNotification&) override { refreshNotificationButtonManager(); }
    void onUpdate(const GameNotification&) override { refreshNotificationButtonManager(); }
    void onDelete(int) override { refreshNotificationButtonManager(); }

    // True when the defence army exists, has no general, and has under an hour of its interval
    // left.
    bool defenceNeedsAttention() const;

    std::shared_ptr<Model> model_;
    Button building_;
    Button army_;
    Button inventory_;
    Button defence_;
    Button post_;
    Button notification_;
};
