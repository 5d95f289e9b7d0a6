#pragma once

#include <memory>
#include <vector>

#include "engine/base/Signal.h"

/// A node of a tutorial's tree: a step, or a composite of other nodes. A shared pointer must own it.
class Tutorial : public std::enable_shared_from_this<Tutorial> {
public:
    virtual ~Tutorial() = default;

    virtual void run() = 0;
    /// From now on no completion below this node reaches it.
    virtual void clear() {}
    virtual void addChild(std::shared_ptr<Tutorial>) {}

    void emitTutorialStart() { startSignal.emit(shared_from_this()); }
    void emitTutorialComplete() { completeSignal.emit(shared_from_this()); }

    engine::Signal<std::shared_ptr<Tutorial>> startSignal;
    engine::Signal<std::shared_ptr<Tutorial>> completeSignal;
};

/// A node that hears of each completion of its children.
class TutorialComposite : public Tutorial {
public:
    ~TutorialComposite() override;

    void addChild(std::shared_ptr<Tutorial> child) override;
    void clear() override;

protected:
    virtual void processCompleteTutorial() = 0;

    std::vector<std::shared_ptr<Tutorial>> children_;
};

/// Runs its children one after another. Every completion of a child advances it by one.
class TutorialSequence : public TutorialComposite {
public:
    void run() override;

private:
    void processCompleteTutorial() override { runFirstTutorialFromQueue(); }
    void runFirstTutorialFromQueue();

    size_t next_ = 0;
};

/// Runs its children side by side, and completes whenever one of them does.
class TutorialSplitter : public TutorialComposite {
public:
    void run() override;

private:
    void processCompleteTutorial() override { emitTutorialComplete(); }
};
