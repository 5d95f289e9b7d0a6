#pragma once

namespace cm {
class Location;
}

class MapLocationView;

/// Finds what the guide's selectors name on the screen.
// TODO(lesson): findElement and findBuilding, for the element selectors and the building queries.
class GuideElementsFind {
public:
    /// The first view of the guide's map whose static type is the location's, or null. It matches by type alone, so
    /// with several locations of a type it is always the first of them.
    static MapLocationView* findMapObject(const cm::Location& location);
};
