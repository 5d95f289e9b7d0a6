#include "logic/net/Router.h"

// TODO(command): sendFake appends the command to fakeQueue_, calls its apply(Client::getFakeModelsPack()) and
// tryFakeSend, and returns true. tryFakeSend does nothing while a command is in flight; else it moves the first of the
// queue to fakeInFlight_, turns FAKE_NONE into FAKE_OK and calls execute(false); a command that drops itself is
// released and the next one started; with nothing in flight the state becomes FAKE_NONE. updateFakeId hands the match
// to each queued command in order.

void Router::resetFake() {
    fakeInFlight_.reset();
    fakeQueue_.clear();
}

void Router::fakeServerCollision(FakeServerMessage code) {
    if (code & (HARD_SYNC | PREDICTED_COMMAND_DROPPED)) {
        fakeState_ = FAKE_CONFLICT;
    }
    forEachListener([code](RouterListener& listener) { listener.onFakeServerCollision(code); });
}
