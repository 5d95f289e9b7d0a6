#pragma once

#include <memory>
#include <string>

#include "tutorial.pb.h"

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

/// What the builders share.
// TODO(lesson): one factory per step class (createShowHintTutorial, createHighlightGuiNodeTutorial, createExpect...).
class TutorialBuilderHelper {
public:
    /// The picture of one of the description's messages, or "".
    std::string findIconTutorial(int64_t descriptionId, pb::tutorial::TutorialMessageType type) const;
};

/// Turns a description from the static data into a tutorial.
class TutorialBuilderDirector {
public:
    std::shared_ptr<TutorialBuilder> createBuilder(pb::tutorial::TutorialType type) const;
    std::shared_ptr<Tutorial> buildTutorial(const pb::tutorial::TutorialDescription& description) const;
};
