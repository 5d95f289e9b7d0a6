#pragma once

#include <memory>
#include <string>

#include "tutorial.pb.h"

#include "logic/model/tutorial/TutorialEvent.h"
#include "logic/model/tutorial/TutorialNodeFilter.h"
#include "screens/tutorial/TutorialView.h"

class Tutorial;

/// Fills a tutorial with the steps that the player's present state calls for. One that adds none completes at once.
class TutorialBuilder {
public:
    virtual ~TutorialBuilder() = default;

    /// Starts over with an empty sequence.
    void createTutorial();
    virtual void fillTutorial(const pb::tutorial::TutorialDescription& description) = 0;
    std::shared_ptr<Tutorial> getTutorial() const { return root_; }

protected:
    /// An empty child is ignored.
    void addChildTutorial(std::shared_ptr<Tutorial> child);

private:
    std::shared_ptr<Tutorial> root_;
};

/// For the kinds of tutorial that this client does not show.
class DummyTutorialBuilder : public TutorialBuilder {
public:
    void fillTutorial(const pb::tutorial::TutorialDescription&) override {}
};

/// What the builders share: each factory makes one new step, and adds it nowhere. An expectation sets only the one
/// field that it names, so it is met only by an event that leaves the others at their defaults too.
class TutorialBuilderHelper {
public:
    using Step = std::shared_ptr<Tutorial>;
    using MessageType = pb::tutorial::TutorialMessageType;

    static Step createShowHintTutorial(int64_t textId, TutorialHintLocation location);
    /// The text of the description's first message of that type.
    static Step createShowHintTutorial(int64_t descriptionId, MessageType type, TutorialHintLocation location);
    static Step createShowHintWithButtonTutorial(int64_t descriptionId, MessageType type,
                                                 TutorialHintLocation location);
    static Step createHideHintTutorial();
    static Step createUnhighlightGuiTutorial();
    static Step createHideAllWindowTutorial();
    static Step createHighlightGuiNodeTutorial(TutorialNodeFilter filter, TutorialArrowLocation location);
    /// The tap that the step lets through opens the building's menu, unless it is asked to collect.
    static Step createHighlightBuildingViewTutorial(TutorialNodeFilter filter,
                                                    TutorialView::BuildingTap tap = TutorialView::BuildingTap::Menu);
    static Step createMoveToBuildingTutorial(TutorialNodeFilter filter);
    static Step createExpectBuildingPopupOpenTutorial();
    static Step createExpectEventTutorial(TutorialEventType type);
    static Step createExpectServerResponseTutorial(proto::MessageIds id);
    static Step createExpectOpenWindowTutorial(const std::string& name);
    static Step createExpectCityStateChangeTutorial(const std::string& name);
    static Step createExpectHideWindowTutorial(const std::string& name);

    /// The picture of one of the description's messages, or "".
    std::string findIconTutorial(int64_t descriptionId, pb::tutorial::TutorialMessageType type) const;
};

/// The window that introduces the game's first lessons: a picture, a text and the rewards of the drop `spec`. It is
/// shown only over the city.
class InfoTutorialBuilder : public TutorialBuilder, public TutorialBuilderHelper {
public:
    void fillTutorial(const pb::tutorial::TutorialDescription& description) override;
};

/// Turns a description from the static data into a tutorial.
class TutorialBuilderDirector {
public:
    std::shared_ptr<TutorialBuilder> createBuilder(pb::tutorial::TutorialType type) const;
    std::shared_ptr<Tutorial> buildTutorial(const pb::tutorial::TutorialDescription& description) const;
};
