#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "static.pb.h"

#include "screens/city/CityWindowState.h"

class AlertBox;
class KnoweledgeTableCell;
class KnoweledgeView;
class SpeedupRefusal;
struct TutorialNodeFilter;

/// Keeps the research window of one academy open: a row for each knowledge that the country holds, with its prices,
/// time and effects, kept current while resources and the academy's processes change.
class CityStateKnowledge : public CityWindowState {
public:
    explicit CityStateKnowledge(CityView* cityView);
    ~CityStateKnowledge() override;

    void init(int cityId, int buildingId);
    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "BUILDING INFO"; }

    /// Null when the window has no row of that knowledge.
    KnoweledgeTableCell* scrollToTech(int64_t knowledgeTypeId);
    void loadDetails();
    void updateRestricts();

    void onChangeProcesses(Building* building) override;
    void onResAmountChange(cm::Resource resource, int64_t amount) override;
    void onMaxResAmountChange(cm::Resource resource, int64_t maximum) override;

    KnoweledgeView* getTable() const { return table_; }

private:
    void onLearnPress(KnoweledgeTableCell* cell);
    void onSpeedUp();
    /// The speed-up window's close: the research ends at the time that its items have brought it to.
    void onSpeedupClosed(engine::Object* window);
    /// A refused speed-up leaves the research running.
    void onSpeedupRefused();
    /// Whether the academy's research of that knowledge has run out of time and waits for the server to end it.
    bool isDue(const Building& building, int64_t knowledgeId) const;
    void onCancel();
    void alertHandler(int tag, engine::Object* price);
    void passNodeToSignal(TutorialNodeFilter filter, engine::Ref<engine::Node>& node);
    /// With `researched`, as the server's end of the research under way will leave it: at the next level.
    void fillRow(int64_t knowledgeId, const Building& building, bool researched = false);
    void scrollTo(KnoweledgeTableCell& cell);
    /// Scrolls a row that is not wholly in view to where it is.
    void bringIntoView(int64_t knowledgeTypeId);

    KnoweledgeView* table_ = nullptr;
    go::BuildingType buildingType_;
    int buildingId_ = -1;
    std::string researchProcessId_;
    bool scrollOnce_ = true;
    /// The end that a speed-up's items brought the research to, until the academy's next change brings the server's.
    std::optional<int64_t> spedUpFinishMs_;
    /// The row of a research that the speed-up window has ended, which shows its next level until the server ends it.
    engine::Ref<KnoweledgeTableCell> endedRow_;
    engine::Ref<SpeedupRefusal> endRefusal_;
    /// The row whose learn button was pressed while the ended row waited for the server.
    engine::Ref<KnoweledgeTableCell> learnOnceEnded_;
    engine::Ref<KnoweledgeTableCell> diamondRow_;
    /// The question whether to speed up or to stop the research under way, which goes when that research does.
    engine::Weak<AlertBox> researchQuestion_;
    /// The research that the question whether to stop it asks about.
    std::string askedResearchId_;
};

/// Registers the academy's state and views.
void registerKnowledge();
