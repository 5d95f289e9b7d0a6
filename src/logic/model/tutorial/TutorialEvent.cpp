/*
 * Builds tutorial events and compares them. Each setter returns the same event, so calls can be
 * chained and the result posted directly.
 */
#include "logic/model/tutorial/TutorialEvent.h"

std::shared_ptr<TutorialEvent> TutorialEvent::create(TutorialEventType type) {
    return std::make_shared<TutorialEvent>(type);
}

std::shared_ptr<TutorialEvent> TutorialEvent::setCityState(std::string name) {
    cityState_ = std::move(name);
    return shared_from_this();
}

std::shared_ptr<TutorialEvent> TutorialEvent::setWindowName(std::string name) {
    windowName_ = std::move(name);
    return shared_from_this();
}

std::shared_ptr<TutorialEvent> TutorialEvent::setMessageId(proto::MessageIds id) {
    messageId_ = id;
    return shared_from_this();
}

// There are no wildcards: an expected `WINDOW_SHOWN` without a name does not match one posted with
// "QuestInfo".
bool TutorialEvent::equal(const TutorialEvent& other) const {
    return type_ == other.type_ && cityState_ == other.cityState_ && windowName_ == other.windowName_ &&
           messageId_ == other.messageId_;
}
