#pragma once

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "ui/window/ManageableView.h"
#include "ui/window/button/SkinnableButton.h"

class IconButton;
class Model;
class TimePanel;
class TimePanelManager;

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// What the row of one notice shows, chosen by the notice's type, and where its button leads.
class NotificationCellManager : public ViewManager {
public:
    /// The row keeps its own copy: the window's list changes while rows are built from it.
    NotificationCellManager(std::shared_ptr<Model> model, const GameNotification& notice);

    void refresh() override;
    /// Closes the window and opens the screen that the notice is about.
    void handleClick();

    const GameNotification& getNotification() const { return notice_; }
    /// False for a notice that the window leaves out.
    bool isVisible() const { return visible_; }
    bool isSpriteNewVisible() const { return spriteNewVisible_; }
    const std::string& getLeftIconBackgroundSpriteName() const { return leftIconBackgroundSpriteName_; }
    const std::string& getLeftIconSpriteName() const { return leftIconSpriteName_; }
    const std::string& getTitleString() const { return title_; }
    const std::string& getDescriptionString() const { return description_; }
    bool isSubtitleVisible() const { return subtitleVisible_; }
    const std::string& getSubtitleString() const { return subtitle_; }
    bool isTimePanelVisible() const { return timePanelVisible_; }
    const std::shared_ptr<TimePanelManager>& getTimePanelManager() const { return timePanelManager_; }
    bool isCountLabelVisible() const { return countLabelVisible_; }
    const std::string& getCountString() const { return count_; }

private:
    std::shared_ptr<Model> model_;
    GameNotification notice_;
    std::shared_ptr<TimePanelManager> timePanelManager_;

    bool visible_ = true;
    bool spriteNewVisible_ = false;
    std::string leftIconBackgroundSpriteName_;
    std::string leftIconSpriteName_;
    std::string title_;
    std::string description_;
    bool subtitleVisible_ = false;
    std::string subtitle_;
    bool timePanelVisible_ = false;
    bool countLabelVisible_ = false;
    std::string count_;
};

/// One notice of the notification window: its icons, texts, a count or a countdown, and a button.
class NotificationCell : public engine::TableCell,
                         public engine::LayoutOwner,
                         public ManageableView<NotificationCellManager>,
                         public SkinnableButtonObserver {
public:
    static constexpr char kLayout[] = "NotificationCell";

    ~NotificationCell() override;

    void handleClick(SkinnableButton* button) override;

private:
    void bind(engine::Binder& layout) override;
    void processManagerAssignment() override;
    void processManagerDeassignment() override;

    engine::Ref<engine::Sprite> spriteNew_;
    engine::Ref<engine::Sprite> leftIconBackgroundSprite_;
    engine::Ref<engine::Sprite> leftIconSprite_;
    engine::Ref<engine::Label> titleLabel_;
    engine::Ref<engine::Label> descriptionLabel_;
    engine::Ref<engine::Label> subtitleLabel_;
    engine::Ref<engine::Label> countLabel_;
    engine::Ref<TimePanel> timePanel_;
    engine::Ref<IconButton> helpButton_;
};
