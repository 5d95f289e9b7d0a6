#pragma once

#include "logic/model/mail/PostOffice.h"

class CityView;

/// Raises and withdraws the notices that the city is in charge of, for as long as its scene lives.
class CityNotices final : public PostOfficeProtocol {
public:
    explicit CityNotices(CityView& scene);
    CityNotices(const CityNotices&) = delete;
    CityNotices& operator=(const CityNotices&) = delete;
    ~CityNotices();

    /// The notices that stand whenever the city opens.
    void seed();
    /// Counts the unread reports.
    void onPostChanged() override;
    /// One notice for each kind of unread report, expeditions and fights won, lost or not fought, with the number of
    /// its letters; a fight's notice plays its sound. The city and the map both show them.
    static void addUnreadLetterNotices();
    /// Withdraws the invitation to like the game's page for a day.
    static void postponeFacebookNotice();
    static bool hasLikedFacebookPage();

private:
    void onVKEvent(int event);

    CityView& scene_;
};
