/*
 * Shows live figures on the router's fake requests and the server's response times. init()
 * schedules updates, and each frame reads the values afresh, so the widget stores no figures of
 * its own.
 */
#include "screens/startup/debug/widgetStatisticServer.h"

#include "engine/text/Label.h"
#include "logic/core/StringUtils.h"
#include "logic/net/Router.h"
#include "logic/net/StatCollector.h"

namespace {

// Text and colour for one router state.
struct StateLook {
    const char* text;
    engine::Color color;
};

/// By `Router::FakeState`.
constexpr StateLook kStateLooks[] = {
    {"NONE", {255, 255, 255}},
    {"OK", {130, 255, 39}},
    {"CONFLICT", {255, 0, 0}},
    {"RESOLVED", {255, 255, 0}},
};

}  // namespace

bool widgetStatisticServer::init() {
    scheduleUpdate();
    return true;
}

void widgetStatisticServer::bind(engine::Binder& layout) {
    layout.member("labelQueueValue", queueLabel_);
    layout.member("labelAvgNormValue", normalTimeLabel_);
    layout.member("labelAvgFakeValue", delayedTimeLabel_);
    layout.member("labelStateValue", stateLabel_);
}

void widgetStatisticServer::update(float /*seconds*/) {
    const Router& router = *Router::sharedInstance();
    const StatCollector& times = GameServer::sharedInstance()->getStatCollector();
    // The flag prints as 1 or 0, so three requests with one in progress read "3 [1]".
    queueLabel_->setText(stringFormat("%d [%d]", router.getFakeCount(), router.isFakeInProgress()));
    // Rounded to whole milliseconds and padded to five characters.
    normalTimeLabel_->setText(stringFormat("%5.0f ms", times.getNormalAverageTime()));
    delayedTimeLabel_->setText(stringFormat("%5.0f ms", times.getDelaysAverageTime()));

    // The state is used as an index, so a new one needs a row at the same place in the table.
    const StateLook& look = kStateLooks[router.getFakeState()];
    stateLabel_->setText(look.text);
    stateLabel_->setColor(look.color);
}
