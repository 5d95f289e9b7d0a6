#pragma once

#include "screens/city/CityWindowState.h"

class NotificationsView;

/// The older notifications window over the city, which the notification character opens.
class CityStateNotifications : public CityWindowState {
public:
    using CityWindowState::CityWindowState;

    void onIn() override;
    void onLeave() override;

    NotificationsView* getContent() const { return content_; }

private:
    NotificationsView* content_ = nullptr;
};
