#pragma once

#include "screens/city/CityWindowState.h"
#include "screens/post/PostView.h"

/// Keeps the mail window open over the city. Made with the city view, it also starts the mailbox.
class CityStatePost : public CityWindowState {
public:
    explicit CityStatePost(CityView* cityView);

    /// The tab of the next openings, until the next call.
    void init(int tab) { startTab_ = tab; }

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "Post"; }

private:
    void onReplyButtonPress(engine::Object* sender);
    void onActionButtonPress(engine::Object* sender);

    int startTab_ = PostView::kNewestTab;
    PostView* postView_ = nullptr;
};
