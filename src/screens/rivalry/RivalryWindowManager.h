#pragma once

#include <memory>
#include <vector>

#include "ui/window/ManageableView.h"

class ExternalService;
class Model;
class RivalryFaqCellManager;
class RivalryRankCellManager;
class RivalryRatingManager;
class WindowBasisManager;

/// The rivalry window: its frame and three tabs, the help rows, a row for every rank level, and the rating page,
/// which keeps its state between openings. Each opening builds the tabs and rows anew, and so asks again who holds
/// each rank.
class RivalryWindowManager : public ViewManager {
public:
    enum Tab { kHelpTab = 0, kRankTab = 1, kRatingTab = 2 };

    RivalryWindowManager(const std::shared_ptr<Model>& model, const std::shared_ptr<ExternalService>& externalService);

    void refresh() override;

    const std::shared_ptr<WindowBasisManager>& getBasisManager() const { return basisManager_; }
    const std::vector<std::shared_ptr<RivalryFaqCellManager>>& getFaqCellManagerVector() const { return faqCells_; }
    const std::vector<std::shared_ptr<RivalryRankCellManager>>& getRankCellManagerVector() const { return rankCells_; }
    const std::shared_ptr<RivalryRatingManager>& getRatingManager() const { return ratingManager_; }

private:
    void refreshBasisManager();
    void refreshRivalryFaqCellManagers();
    void refreshRivalryRankCellManagers();

    std::shared_ptr<Model> model_;
    std::shared_ptr<ExternalService> externalService_;
    std::shared_ptr<WindowBasisManager> basisManager_;
    std::vector<std::shared_ptr<RivalryFaqCellManager>> faqCells_;
    std::vector<std::shared_ptr<RivalryRankCellManager>> rankCells_;
    std::shared_ptr<RivalryRatingManager> ratingManager_;
};
