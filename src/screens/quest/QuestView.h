#pragma once

#include <vector>

#include "quest.pb.h"

#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/model/InterfaceAction.h"
#include "ui/widget/window/TextureWindow.h"

namespace engine {
class Button;
class Label;
class NineSlice;
class Sprite;
}  // namespace engine

class BackgroundAlphaColorLayer;
class HorizontalGroupLayer;
struct TutorialNodeFilter;

/// One objective of a quest, with its progress and a mark once it is done.
class QuestObjectiveCell : public engine::TableCell, public engine::LayoutOwner {
public:
    static QuestObjectiveCell* load();

    void setText(const std::string& text);
    void setFinished(bool finished);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Label* labelObjective_ = nullptr;
    engine::Sprite* spriteFinished_ = nullptr;
    engine::Sprite* spriteNotFinished_ = nullptr;
};

/// One quest: its picture, text, open objectives and rewards. "About" leads to where the next objective is done, and
/// "confirm" claims the reward of a finished quest. While the first lessons run, "about" only closes the window.
class QuestView : public engine::Layer,
                  public engine::LayoutOwner,
                  public TextureWindowLayer,
                  private engine::TableDataSource {
public:
    static QuestView* openWindow(const pb::quest::QuestDescription& description);

    ~QuestView() override;

    void setQuest(const pb::quest::QuestDescription& description);
    /// Once on the screen: over the list, which shows nowhere around it.
    void coverWindowsUnder() { textureWindow_->coverWindowsUnder(); }
    void onLeave();

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void setPrizes(const pb::quest::QuestDescription& description);
    void setObjectives(const pb::quest::QuestEntity* entity);
    void checkInterfaceAction(const pb::quest::QuestDescription& description, const pb::quest::QuestEntity* entity);
    void setFinished(bool finished);
    void onButtonAboutPress();
    /// Points at the building of the city where the quest's next objective is done, when there is one. After the
    /// lessons a recruitment leads to the barracks, for which no action exists.
    bool showPlace(bool afterLessons) const;
    void onButtonConfirmPress();
    void onStorageAnswer(int tag);
    void collect();
    void passNodeToTutorial(TutorialNodeFilter filter, engine::Ref<engine::Node>& node);

    size_t numberOfCellsInTableView(engine::TableView*) override { return cells_.size(); }
    engine::TableCell* tableCellAtIndex(engine::TableView*, size_t index) override;
    engine::Size tableCellSizeForIndex(engine::TableView*, size_t index) override;

    TextureWindow* textureWindow_ = nullptr;
    engine::Layer* layerImage_ = nullptr;
    engine::Layer* layerObjective_ = nullptr;
    engine::Label* labelTitle_ = nullptr;
    engine::Label* labelDescription_ = nullptr;
    engine::Label* labelPrize_ = nullptr;
    BackgroundAlphaColorLayer* colorRewardLayer_ = nullptr;
    HorizontalGroupLayer* horizontalLayer_ = nullptr;
    engine::Button* buttonAbout_ = nullptr;
    engine::Button* buttonConfirm_ = nullptr;
    int64_t questId_ = 0;
    std::vector<engine::Ref<QuestObjectiveCell>> cells_;
    engine::Ref<InterfaceAction> action_;
    /// Of the objective whose action `action_` is.
    pb::quest::QuestObjectiveType objectiveType_ = pb::quest::OBJECTIVE_TASK_HIRE_UNITS;
};
