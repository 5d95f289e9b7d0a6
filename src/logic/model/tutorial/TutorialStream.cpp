#include "logic/model/tutorial/TutorialStream.h"

std::shared_ptr<TutorialStream> TutorialStream::getInstance() {
    // Views disconnect in their destructors, which may run at exit.
    [[clang::no_destroy]] static const auto instance = std::make_shared<TutorialStream>();
    return instance;
}

void TutorialStream::post(const std::shared_ptr<TutorialEvent>& event) {
    getInstance()->eventSignal.emit(event);
}
