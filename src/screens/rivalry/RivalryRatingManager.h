/*
 * Declares the manager of the souls rating page, the managers of its rows and the interface
 * through which a view follows its progress. The manager observes the rating model and the
 * drop-down panel, turns their events into requests and display data, and notifies its own
 * observers, who then read the results through the getters. It has to be owned by a `shared_ptr`,
 * since it registers itself through weak pointers. Group, bucket and place are kept between
 * requests, so answers can be matched and a choice survives a refresh.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "logic/core/ObservableSubject.h"
#include "logic/model/rating/RatingModel.h"
#include "ui/window/ManageableView.h"
#include "ui/window/input/DropDownPanelManager.h"

class AvatarPanelManager;
class ExternalService;
class Model;

/// One row of the souls rating: place, rank picture, name, souls and avatar.
class RivalryRatingCellManager : public ViewManager {
public:
    // Texts ready for display, left empty until `refresh` copies them from the record.
    struct GraphicsData {
        std::string position;
        std::string rankIconName;
        std::string participantName;
        std::string value;
    };

    RivalryRatingCellManager(std::shared_ptr<RatingRecord> record, std::shared_ptr<ExternalService> externalService)
        : record_(std::move(record)), externalService_(std::move(externalService)) {}

    void refresh() override;

    const GraphicsData& getGraphicsData() const { return data_; }
    // Null until `refresh` has run; each further `refresh` puts a new manager in its place.
    const std::shared_ptr<AvatarPanelManager>& getAvatarManager() const { return avatarManager_; }

private:
    std::shared_ptr<RatingRecord> record_;
    GraphicsData data_;
    std::shared_ptr<AvatarPanelManager> avatarManager_;
    std::shared_ptr<ExternalService> externalService_;
};

// Follows the steps of a refresh: the info pair comes first, then the table pair. A group change
// brings the table pair alone, and a failed request of either kind ends in the table completion.
// The callbacks carry no data, so an observer reads it from the manager.
class RivalryRatingManagerObserver {
public:
    virtual ~RivalryRatingManagerObserver() = default;

    virtual void startRefreshRatingInfoProcessing() = 0;
    virtual void completeRefreshInfoProcessing() = 0;
    virtual void startRefreshRatingTableProcessing() = 0;
    virtual void completeRefreshRatingTableProcessing() = 0;
};

/// The rating page of the rivalry window: the souls rating of the player's group from the ratings service, the
/// groups to choose from, and the player's place. Every refresh asks for the player's groups, then for the table.
class RivalryRatingManager : public std::enable_shared_from_this<RivalryRatingManager>,
                             public RatingModelObserver,
                             public DropDownPanelManagerObserver,
                             public ObservableSubject<RivalryRatingManagerObserver> {
public:
    struct GraphicsData {
        /// The town hall is too low for the rating.
        bool requirementsLocked = false;
        /// A request is under way.
        bool isRefreshing = false;
        std::string positionTitle;
        // Filled once a table has been accepted for a player with a current group: the place as a
        // number, or a text saying there is none yet.
        std::string positionValue;
        std::string requirementsText;
        std::string refreshButtonText;
    };

    RivalryRatingManager(std::shared_ptr<Model> model, std::shared_ptr<ExternalService> externalService);
    // Returns the same object, so creating it and starting observation can be written as one
    // expression.
    std::shared_ptr<RivalryRatingManager> establishObservation();

    // The object behind this pointer is never replaced, so a holder sees later changes through it.
    const std::shared_ptr<GraphicsData>& getGraphicsData() const { return graphicsData_; }
    const std::shared_ptr<DropDownPanelManager>& getDropDownPanelManager() const { return dropDownPanelManager_; }
    /// In the order shown.
    const std::vector<std::shared_ptr<RivalryRatingCellManager>>& getCellManagerVector() const { return cells_; }
    // Gives -1 while there is no group to show.
    int getSelectedGroup() const { return selectedGroup_; }

    void refreshRatingData();

    void receiveUserInfo(RatingModel::Type type, RatingModel::Who who,
                         std::shared_ptr<RatingParticipant> participant) override;
    void receiveTableData(RatingModel::Type type, RatingModel::Who who, int group, int bucket,
                          RatingRecords rows) override;
    // The arguments are ignored: a reset of any rating starts this page's refresh again from the
    // group request.
    void resetRatingData(RatingModel::Type, RatingModel::Who) override { refreshRatingData(); }
    void failRatingRequest(RatingModel::Type type, RatingModel::Who who) override;
    void changeSelectedDropDownCellProcessing(int index) override;

private:
    void determineStaticViewData();
    bool checkRequirements() const;
    void sendUserInfoRequest();
    void determineCurrentGroup(const RatingParticipant& participant);
    void refreshDropDownPanelManager(const RatingParticipant& participant);
    void sendTableInfoRequest();
    void determineUserPosition(const RatingRecords& rows);
    void determineDynamicViewData();
    void refreshRatingCellManagers(RatingRecords rows);
    /// Back to idle, with the completion that the start promised.
    void completeRefresh();
    bool isOurs(RatingModel::Type type, RatingModel::Who who) const;

    std::shared_ptr<Model> model_;
    std::shared_ptr<ExternalService> externalService_;
    std::shared_ptr<DropDownPanelManager> dropDownPanelManager_ = std::make_shared<DropDownPanelManager>();
    std::vector<std::shared_ptr<RivalryRatingCellManager>> cells_;
    std::shared_ptr<GraphicsData> graphicsData_ = std::make_shared<GraphicsData>();
    int selectedGroup_ = -1;
    // Taken from the latest participant answer and sent along with the table request; a table from
    // another bucket is dropped.
    int currentBucket_ = 0;
    int userPosition_ = -1;
    // Translates a drop-down entry back to its group; rebuilt together with the entries, so the
    // two stay in step.
    std::map<int, int> groupByCellIndex_;
};
