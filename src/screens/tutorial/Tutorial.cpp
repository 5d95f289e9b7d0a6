/*
 * Passes run() down a tree of tutorial nodes and completions back up: a sequence answers one with
 * its next child, a splitter by completing itself.
 */
#include "screens/tutorial/Tutorial.h"

TutorialComposite::~TutorialComposite() {
    // The children are shared and can outlive this node, so none may keep a connection to it.
    for (const auto& child : children_) {
        child->completeSignal.disconnectAll(this);
    }
}

void TutorialComposite::addChild(std::shared_ptr<Tutorial> child) {
    child->completeSignal.connect(this, &TutorialComposite::processCompleteTutorial);
    children_.push_back(std::move(child));
}

void TutorialComposite::clear() {
    for (const auto& child : children_) {
        child->completeSignal.disconnectAll(this);
        child->clear();
    }
}

void TutorialSequence::run() {
    emitTutorialStart();
    runFirstTutorialFromQueue();
}

void TutorialSequence::runFirstTutorialFromQueue() {
    if (next_ >= children_.size()) {
        emitTutorialComplete();
        return;
    }
    // The last completion of all releases the whole tree from inside this call.
    const std::shared_ptr<Tutorial> child = children_[next_++];
    child->run();
}

void TutorialSplitter::run() {
    // The copy keeps the children alive and the iteration valid if a completion inside run()
    // releases this node.
    for (const auto& child : std::vector(children_)) {
        child->run();
    }
}
