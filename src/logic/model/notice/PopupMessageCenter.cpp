/*
 * Holds the popup messages by id, ages them and tells the listeners when one is added, replaced,
 * held, withdrawn or expired. Messages age only while update is scheduled, which checkSchedule
 * arranges according to whether the map is empty. A held message does not age until update sees a
 * newer touch and no open window; expiry then happens in update as well, while withdrawMessage and
 * clear remove messages at once.
 */
#include "logic/model/notice/PopupMessageCenter.h"

#include <algorithm>
#include <utility>

#include "engine/base/Scheduler.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "logic/model/window/WindowManagerOld.h"

namespace {

constexpr float kFirstUpdateDelay = 0.2f;

// A resource that is not listed here gets an empty picture name, and its message then carries only
// text.
constexpr std::pair<cm::Resource, const char*> kResourcePictures[] = {
    {cm::DIAMOND, "mini_gem.png"},
    {cm::GOLD, "mini_gold.png"},
    {cm::ORE, "mini_ore.png"},
    {cm::WOOD, "mini_wood.png"},
    {cm::SPIRITS, "icon_scull_small.png"},
    {cm::fire_ess, "essence_fire.png"},
    {cm::water_ess, "essence_water.png"},
    {cm::air_ess, "essence_air.png"},
    {cm::earth_ess, "essence_earth.png"},
    {cm::dark_ess, "essence_dark.png"},
    {cm::light_ess, "essence_light.png"},
    {cm::pink_cryst, "mini_gem_red.png"},
    {cm::green_cryst, "mini_gem_green.png"},
    {cm::dragon_blood, "ico_dragon_blood.png"},
    {cm::CHARM, "icon_ball_blue.png"},
    {cm::ny_blue_orb, "icon_ball_green.png"},
    {cm::ny_red_orb, "icon_ball_red.png"},
};

/// Whether an alert or a window stands on the screen, which a touch then answers.
bool windowOnScreen() {
    const WindowManagerOld& windows = WindowManagerOld::current();
    // Alerts and windows are kept in separate lists, so both are searched. An entry that is not a
    // node, or is not running, does not count as being on screen.
    for (const auto* open : {&windows.openAlerts(), &windows.openWindows()}) {
        for (BackButtonInterface* each : *open) {
            // Another player's find is on the stack as a banner, yet no window: news would stand unread under it.
            if (const auto* window = dynamic_cast<const engine::Node*>(each);
                window && window->isRunning() && !each->passesByItself()) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void PopupMessageCenter::start() {
    engine::Scheduler::instance().schedule(this, &PopupMessageCenter::update, 0, engine::Scheduler::kForever,
                                           kFirstUpdateDelay);
}

void PopupMessageCenter::stop() {
    engine::Scheduler::instance().unschedule(this, &PopupMessageCenter::update);
}

void PopupMessageCenter::checkSchedule() {
    const bool needed = !messages_.empty();
    // Stores the new state and compares it with the old one, so the scheduler is touched only on a
    // change: the first message starts the updates, a second one does nothing.
    if (std::exchange(scheduled_, needed) != needed) {
        needed ? start() : stop();
    }
}

void PopupMessageCenter::update(float seconds) {
    const uint64_t landings = engine::TouchDispatcher::instance().landings();
    // Mends raid news timed from the Yes on an alert, gone while the garrison it opened was read: windows hold it.
    const bool answering =
        std::ranges::any_of(messages_, [](const auto& held) { return held.second.waitsForATouch; }) && windowOnScreen();
    // The iterator is moved on by hand because an expired entry is erased inside the loop.
    for (auto entry = messages_.begin(); entry != messages_.end();) {
        PopupMessage& message = entry->second;
        // With 7 landings stored, the message waits while the count is still 7. At 8 it is
        // released, unless a window is open; a touch made on that window still counts once the
        // window has closed.
        if (message.waitsForATouch && (message.landingsBefore == landings || answering)) {
            // A waiting message has already been on screen, so after its release it ages by the
            // full time at once, without the first-frame steps below.
            message.framesDrawn = 2;
            ++entry;
            continue;
        }
        message.waitsForATouch = false;
        // Its life counts from its first frame shown, which this update's frame ends with, and not the seconds that a
        // slow game took to draw that frame: a message queued then would go before a player could read it.
        if (message.framesDrawn == 0) {
            message.framesDrawn = 1;
            ++entry;
            continue;
        }
        const bool firstShown = std::exchange(message.framesDrawn, 2) == 1;
        // If a slow update reports 2 seconds but the previous frame stood for 0.1, a life of 3
        // drops to 2.9 and not to 1.
        message.life -= firstShown ? std::min(seconds, engine::Director::instance().previousFrameShownFor()) : seconds;
        if (message.life < 0) {
            // The entry is still in the map while the listeners hear of it, so they must not
            // withdraw this id from onDelete: the iterator would become invalid.
            listeners_.notify(&PopupMessageListener::onDelete, entry->first);
            entry = messages_.erase(entry);
        } else {
            ++entry;
        }
    }
}

void PopupMessageCenter::addMessage(const PopupMessage& message) {
    // Replacing a message overwrites all its state, so its life and its wait start anew from the
    // values passed in.
    const auto [stored, added] = messages_.insert_or_assign(message.id, message);
    listeners_.notify(added ? &PopupMessageListener::onAdd : &PopupMessageListener::onUpdate, stored->second);
}

void PopupMessageCenter::withdrawMessage(int id) {
    if (messages_.erase(id) != 0) {
        listeners_.notify(&PopupMessageListener::onWithdraw, id);
    }
}

void PopupMessageCenter::clear() {
    // The map is emptied before the first listener is told, so a listener that adds a message does
    // not disturb this loop.
    for (const auto& [id, message] : std::exchange(messages_, {})) {
        listeners_.notify(&PopupMessageListener::onWithdraw, id);
    }
}

void PopupMessageCenter::holdUntilTouched(int id) {
    if (const auto held = messages_.find(id); held != messages_.end()) {
        held->second.waitsForATouch = true;
        // Touches up to this moment are counted in, so only a later one can release the message.
        held->second.landingsBefore = engine::TouchDispatcher::instance().landings();
        listeners_.notify(&PopupMessageListener::onHeld, id);
    }
}

bool PopupMessageCenter::waitsForATouch(int id) const {
    const auto held = messages_.find(id);
    return held != messages_.end() && held->second.waitsForATouch;
}

void PopupMessageCenter::letGo(int id) {
    if (const auto held = messages_.find(id); held != messages_.end()) {
        held->second.waitsForATouch = false;
        // The removal is left to update, where the next positive time step takes the life below 0
        // and the listeners get onDelete.
        held->second.life = 0;
    }
}

void PopupMessageCenter::addListener(PopupMessageListener* listener) {
    listeners_.add(listener);
    for (const auto& [id, message] : messages_) {
        listener->onAdd(message);
    }
}

std::string PopupMessageCenter::getResourcePicture(int64_t resource) {
    for (const auto& [known, picture] : kResourcePictures) {
        if (known == resource) {
            return picture;
        }
    }
    return {};
}
