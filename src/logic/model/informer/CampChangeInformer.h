#pragma once

#include "logic/core/StableList.h"

namespace go {
class SpotInfo;
class Tower;
}  // namespace go

/// Hears of changes to a city's camps and expedition spots.
class CampChangeInterface {
public:
    virtual void onCampAdd(const go::Tower&) {}
    virtual void onCampUpdate(const go::Tower&) {}
    virtual void onCampRemove(const go::Tower&) {}
    virtual void onSpotAdd(const go::SpotInfo&) {}
    virtual void onSpotUpdate(const go::SpotInfo&) {}
    virtual void onSpotRemove(const go::SpotInfo&) {}

protected:
    ~CampChangeInterface() = default;
};

/// Passes camp and spot changes on to listeners that it does not own. A listener added twice is called twice.
class CampChangeInformer final : public CampChangeInterface {
public:
    void addListener(CampChangeInterface* listener);
    /// Undoes one `addListener`.
    void removeListener(CampChangeInterface* listener);

    void onCampAdd(const go::Tower& camp) override;
    void onCampUpdate(const go::Tower& camp) override;
    void onCampRemove(const go::Tower& camp) override;
    void onSpotAdd(const go::SpotInfo& spot) override;
    void onSpotUpdate(const go::SpotInfo& spot) override;
    void onSpotRemove(const go::SpotInfo& spot) override;

private:
    template <class Record>
    void notify(void (CampChangeInterface::*operation)(const Record&), const Record& record) const {
        listeners_.walk().oldestFirst([&](CampChangeInterface* listener) { (listener->*operation)(record); });
    }

    StableList<CampChangeInterface*> listeners_;
};
