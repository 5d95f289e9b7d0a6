#pragma once

#include <string>
#include <vector>

#include "common.pb.h"

#include "screens/map/MapView.h"
#include "support/OnlineTest.h"
#include "support/ViewTest.h"

namespace mapTest {

/// The player of the sample world, whose city stands at (15, 15).
inline constexpr int64_t kPlayer = 7;

cm::Location place(int x, int y, cm::TargetType kind);
cm::Location city(int x, int y, int64_t owner, const std::string& nick);
cm::Location camp(int x, int y, int64_t campType);

}  // namespace mapTest

/// The map scene in a screen, with a server behind it and a jar of hand-made locations: the way to its states
/// before the map draws its own.
class MapStateTest : public Online<ViewTest> {
protected:
    /// Arrange `server()` first.
    void openMap();
    void setJar(const std::vector<cm::Location>& locations);

    template <class State>
    State& state(MapStateId id) {
        return *map_->getState<State>(id);
    }

    MapView* map_ = nullptr;
};
