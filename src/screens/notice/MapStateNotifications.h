#pragma once

#include "screens/map/states/MapWindowState.h"

class NotificationsView;

/// The older notifications window over the map, as the city shows it.
class MapStateNotifications : public MapWindowState {
public:
    using MapWindowState::MapWindowState;

    void onIn() override;
    void onLeave() override;

    NotificationsView* getContent() const { return content_; }

private:
    NotificationsView* content_ = nullptr;
};
