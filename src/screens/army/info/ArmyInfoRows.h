#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/core/ObservableSubject.h"
#include "logic/core/TextId.h"
#include "ui/window/ManageableView.h"

class Model;

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace mclient {
class Unit;
}

class ArmyInfoCellManagerObserver {
protected:
    ~ArmyInfoCellManagerObserver() = default;
};

/// One unit type of the city: how many stand in reserve, in the defence, in the armies away and in hiring.
class ArmyInfoCellManager : public ViewManager,
                            public ObservableSubject<ArmyInfoCellManagerObserver>,
                            public std::enable_shared_from_this<ArmyInfoCellManager> {
public:
    ArmyInfoCellManager(const std::shared_ptr<Model>& model, int64_t unitTypeId)
        : model_(model), unitTypeId_(unitTypeId) {}

    void refresh() override;

    int64_t getUnitTypeId() const { return unitTypeId_; }
    /// The unit type's place in lists: the greater, the earlier.
    double getSorter() const;
    const std::string& getReserveString() const { return reserveString_; }
    const std::string& getDefenceString() const { return defenceString_; }
    const std::string& getAttackString() const { return attackString_; }
    const std::string& getHireString() const { return hireString_; }
    const std::string& getSpriteName() const { return spriteName_; }

    int calculateReserveUnitCount() const;
    int calculateDefenceUnitCount() const;
    /// Expeditions included.
    int calculateAttackUnitCount() const;
    /// Ordered in the barracks, and made by crafts whose recipe yields the type.
    int calculateHireUnitCount() const;
    std::string determineSpriteName() const;

private:
    std::shared_ptr<Model> model_;
    int64_t unitTypeId_;
    std::string reserveString_;
    std::string defenceString_;
    std::string attackString_;
    std::string hireString_;
    std::string spriteName_;
};

class ArmyUnitCellManagerObserver {
protected:
    ~ArmyUnitCellManagerObserver() = default;
};

/// One stack of an army that is away: the unit's picture, its research level and its count.
class ArmyUnitCellManager : public ViewManager,
                            public ObservableSubject<ArmyUnitCellManagerObserver>,
                            public std::enable_shared_from_this<ArmyUnitCellManager> {
public:
    /// The stack belongs to the army's column.
    ArmyUnitCellManager(const std::shared_ptr<Model>& model, mclient::Unit* unit) : model_(model), unit_(unit) {}

    /// A type that static data lacks leaves everything as it was.
    void refresh() override;

    const std::string& getSpriteName() const { return spriteName_; }
    bool isLevelStringVisible() const { return levelStringVisible_; }
    const std::string& getLevelString() const { return levelString_; }
    const std::string& getCountString() const { return countString_; }

private:
    std::shared_ptr<Model> model_;
    mclient::Unit* unit_;
    std::string spriteName_;
    bool levelStringVisible_ = false;
    std::string levelString_;
    std::string countString_;
};

class ArmyInfoWindowDescriptionCellManagerObserver {
protected:
    ~ArmyInfoWindowDescriptionCellManagerObserver() = default;
};

/// A title, a few words and an icon that explain a tab with nothing to list.
class ArmyInfoWindowDescriptionCellManager : public ViewManager,
                                             public ObservableSubject<ArmyInfoWindowDescriptionCellManagerObserver>,
                                             public std::enable_shared_from_this<ArmyInfoWindowDescriptionCellManager> {
public:
    ArmyInfoWindowDescriptionCellManager(const std::shared_ptr<Model>& model, int titleId, int descriptionId,
                                         const std::string& iconName)
        : model_(model), titleId_(titleId), descriptionId_(descriptionId), iconName_(iconName) {}

    void refresh() override;

    const std::string& getTitleString() const { return titleString_; }
    const std::string& getDescriptionString() const { return descriptionString_; }
    const std::string& getIconName() const { return iconName_; }

private:
    std::shared_ptr<Model> model_;
    int titleId_;
    int descriptionId_;
    std::string titleString_;
    std::string descriptionString_;
    std::string iconName_;
};

/// A unit type's row on the description tab.
class ArmyInfoCell : public ManageableView<ArmyInfoCellManager>,
                     public ArmyInfoCellManagerObserver,
                     public engine::TableCell,
                     public engine::LayoutOwner {
public:
    static constexpr char kLayout[] = "ArmyInfoCell";

private:
    void bind(engine::Binder& layout) override;
    void processManagerAssignment() override;

    engine::Ref<engine::Sprite> sprite_;
    engine::Ref<engine::Label> reserveLabel_;
    engine::Ref<engine::Label> defenceLabel_;
    engine::Ref<engine::Label> attackLabel_;
    engine::Ref<engine::Label> hireLabel_;
};

/// A stack in the strip of an army's row.
class ArmyUnitCell : public ManageableView<ArmyUnitCellManager>,
                     public ArmyUnitCellManagerObserver,
                     public engine::TableCell,
                     public engine::LayoutOwner {
public:
    static constexpr char kLayout[] = "ArmyUnitCell";

private:
    void bind(engine::Binder& layout) override;
    void processManagerAssignment() override;

    engine::Ref<engine::Sprite> unitSprite_;
    engine::Ref<engine::Label> unitLevelLabel_;
    engine::Ref<engine::Label> unitCountLabel_;
};

/// The row that explains an empty tab; each tab has a layout of its own.
class ArmyInfoWindowDescriptionCell : public ManageableView<ArmyInfoWindowDescriptionCellManager>,
                                      public ArmyInfoWindowDescriptionCellManagerObserver,
                                      public engine::TableCell,
                                      public engine::LayoutOwner {
private:
    static constexpr float kDescriptionWidth = 650;

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void processManagerAssignment() override;

    engine::Ref<engine::Label> titleLabel_;
    engine::Ref<engine::Label> descriptionLabel_;
    engine::Ref<engine::Sprite> iconSprite_;
};

class ArmyDescriptionCell : public ArmyInfoWindowDescriptionCell {
public:
    static constexpr char kLayout[] = "ArmyDescriptionCell";
};

class ExpeditionDescriptionCell : public ArmyInfoWindowDescriptionCell {
public:
    static constexpr char kLayout[] = "ExpeditionDescriptionCell";
};

class CampDescriptionCell : public ArmyInfoWindowDescriptionCell {
public:
    static constexpr char kLayout[] = "CampDescriptionCell";
};
