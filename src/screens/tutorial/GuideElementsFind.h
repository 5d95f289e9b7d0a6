#pragma once

#include <cstdint>
#include <string>

namespace cm {
class Location;
}

namespace mclient {
struct Location;
}

namespace engine {
class Node;
}

class Building;
class CityBuildingView;
class MapLocationView;

/// Finds what the guide's selectors name on the screen. An element selector such as "find(button==upgrade)" or
/// "find(tablecell==0,button==hire)" names a node of the screen that the guide has recorded, or of the city or map
/// it stands on; whitespace in it does not count.
class GuideElementsFind {
public:
    /// What an argument of a selector names. The words are tested in this order, so "tablecell" is no tab.
    enum class Argument { None = 0, Button = 1, Tab = 2, TableCell = 3, Item = 4, Type = 5, MapX = 6, MapY = 7 };

    /// The node that the selector names on the recorded screen, or null. "find(mapx==70,mapy==45)" on the city
    /// names nothing, but turns the camera to 70 % of the city's width and 45 % of its height.
    static engine::Node* getElement(const std::string& selector);
    static Argument getInterfaceTypeForStatement(const std::string& argument);
    /// The argument without its first "button==", "tab==" and the other kinds' words: button==ok gives ok.
    static std::string getInterfaceRefForStatement(const std::string& argument);

    /// The view that the city keeps for the building, or null.
    static CityBuildingView* findBuildingView(const Building* building);
    /// The first view of the guide's map whose static type is the location's, or null. It matches by type alone, so
    /// with several locations of a type it is always the first of them.
    static MapLocationView* findMapObject(const cm::Location& location);
    static MapLocationView* findMapObject(const mclient::Location& location);

private:
    static MapLocationView* findMapObjectOfType(int64_t typeId);
};
