/*
 * Turns a selector into a node: the text is cleaned and split, the first two arguments are each
 * read as a kind and a word, and these are matched against the screen recorded in the guide. What
 * that screen does not yield is looked for in the city or, without a city, on the map. Null is the
 * ordinary answer for whatever is not found, be it a missing row or a view of another class.
 * Nothing is kept between calls; the guide supplies screen, city and map each time.
 */
#include "screens/tutorial/GuideElementsFind.h"

#include <cstdlib>
#include <vector>

#include "common.pb.h"

#include "engine/control/Button.h"
#include "engine/control/Menu.h"
#include "engine/control/TableView.h"
#include "logic/model/city/Building.h"
#include "logic/model/map/Location.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/army/centre/ArmyBar.h"
#include "screens/army/centre/ArmyCenterView.h"
#include "screens/battle/ArmyResultAnimationView.h"
#include "screens/city/CityHud.h"
#include "screens/city/CityView.h"
#include "screens/hud/HudButtons.h"
#include "screens/map/MapView.h"
#include "screens/map/location/MapLocationView.h"
#include "screens/nickname/NickChangeView.h"
#include "screens/notice/NotificationTroll.h"
#include "screens/placement/CityStateBuildingBuild.h"
#include "screens/post/PostView.h"
#include "screens/post/PostViewLetterCellFight.h"
#include "screens/post/PostViewTable.h"
#include "screens/speedup/SpeedupItemCell.h"
#include "screens/speedup/SpeedupView.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/StatementParser.h"
#include "ui/widget/LayerPanZoom.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

using Argument = GuideElementsFind::Argument;

struct Word {
    const char* text;
    Argument kind;
};

/// "tablecell" comes before "tab", so that a cell is no tab.
constexpr Word kKinds[] = {
    {"button", Argument::Button}, {"tablecell", Argument::TableCell}, {"tab", Argument::Tab},
    {"item", Argument::Item},     {"mapx", Argument::MapX},           {"mapy", Argument::MapY},
    {"type", Argument::Type},
};

// The order is free here, unlike that of the kinds: with its "==", "tab==" does not occur in
// "tablecell==".
constexpr const char* kReferencePrefixes[] = {
    "button==", "tab==", "tablecell==", "item==", "mapx==", "mapy==", "type=="};

/// One argument of a selector, read.
struct Part {
    // An empty argument gives the kind None and an empty word, which match no button and no cell;
    // `getElement` passes one when the selector has no second argument.
    explicit Part(const std::string& argument)
        : kind(GuideElementsFind::getInterfaceTypeForStatement(argument)),
          reference(GuideElementsFind::getInterfaceRefForStatement(argument)) {}

    bool is(Argument wanted, const char* word) const { return kind == wanted && reference == word; }
    bool isButton(const char* word) const { return is(Argument::Button, word); }
    // Text without a leading number reads as 0 and so means the first row. A negative number comes
    // through as it is, and the users of the index refuse it.
    int index() const { return std::atoi(reference.c_str()); }
    float percent() const { return static_cast<float>(std::atof(reference.c_str())); }

    Argument kind;
    std::string reference;
};

/// The close button of the frame around a window's holder, when there is such a frame.
engine::Node* frameCloseButton(const engine::Node* view) {
    // The frame is expected exactly two levels up, as the parent of the view's holder. A further
    // node between them would make this null.
    const engine::Node* holder = view ? view->parent() : nullptr;
    auto* frame = dynamic_cast<AdvancedWindow*>(holder ? holder->parent() : nullptr);
    return frame ? frame->getCloseButton() : nullptr;
}

template <class Cell>
Cell* cellOf(const engine::TableView* table, int index) {
    // The sign is tested before the cast, since -1 would turn into a huge `size_t`. A cell of
    // another class ends as null, just as a missing one does.
    return table && index >= 0 ? dynamic_cast<Cell*>(table->cellAtIndex(static_cast<size_t>(index))) : nullptr;
}

// The menu has one action button, so three different words lead to it; a lesson may use the one
// that fits what the button does at the time.
engine::Node* inMapObjectMenu(engine::Object* object, const Part& first) {
    auto* menu = dynamic_cast<BuildingPopupMenuView*>(object);
    if (!menu) {
        return nullptr;
    }
    if (first.isButton("upgrade")) {
        return menu->getUpgareButton();
    }
    if (first.isButton("speedup") || first.isButton("action") || first.isButton("attack")) {
        return menu->getActionButton();
    }
    return nullptr;
}

// The only screen looked up through the city instead of the recorded object: the confirm button
// belongs to the city's placement state, which may be null.
engine::Node* inBuildingBuild(const CityView* city, const Part& first) {
    if (!city || !first.isButton("ok")) {
        return nullptr;
    }
    const CityStateBuildingBuild* state = city->getStateBuildingBuild();
    return state ? state->getConfirmButton() : nullptr;
}

engine::Node* inArmyAttack(engine::Object* object, const Part& first) {
    auto* attack = dynamic_cast<ArmyAttackView*>(object);
    if (!attack) {
        return nullptr;
    }
    if (first.kind == Argument::TableCell) {
        // Whatever index the selector gives, the first of the army's cells is meant.
        const ArmyViewTable* table = attack->getTable();
        return table ? cellOf<engine::TableCell>(table->getTableView(), 0) : nullptr;
    }
    return first.isButton("attack") ? attack->getActionButton() : nullptr;
}

// A button in a row takes both arguments: "tablecell==2,button==speedup" gives the speed-up button
// of the bar at index 2. A row alone names nothing. The close button needs no row, as it sits on
// the frame around the view.
engine::Node* inArmyCenter(engine::Object* object, const Part& first, const Part& second) {
    auto* center = dynamic_cast<ArmyCenterView*>(object);
    if (!center) {
        return nullptr;
    }
    if (first.isButton("close")) {
        return frameCloseButton(center);
    }
    if (first.kind != Argument::TableCell) {
        return nullptr;
    }
    ArmyBar* bar = cellOf<ArmyBar>(center->getTableView(), first.index());
    if (!bar) {
        return nullptr;
    }
    if (second.isButton("speedup")) {
        return bar->getSpeedUpButton();
    }
    return second.isButton("release") ? bar->getReleaseButton() : nullptr;
}

// Only a fight letter has the result button. If the letter at that index is of another kind, the
// cast in `cellOf` fails and the answer is null.
engine::Node* inPost(engine::Object* object, const Part& first, const Part& second) {
    auto* post = dynamic_cast<PostView*>(object);
    if (!post) {
        return nullptr;
    }
    if (first.isButton("close")) {
        return frameCloseButton(post);
    }
    if (first.kind != Argument::TableCell || !second.isButton("result") || !post->getLetterTable()) {
        return nullptr;
    }
    auto* cell = cellOf<PostViewLetterCellFight>(post->getLetterTable()->getTableView(), first.index());
    return cell ? cell->getOpenFight() : nullptr;
}

engine::Node* inSpeedup(engine::Object* object, const Part& first, const Part& second) {
    auto* speedup = dynamic_cast<SpeedupView*>(object);
    if (!speedup) {
        return nullptr;
    }
    if (first.isButton("speedup")) {
        return speedup->getButtonSpeedup();
    }
    // The index is checked here because this cell comes from the view's own getter and not through
    // `cellOf`, which would refuse a negative one.
    if (first.kind != Argument::TableCell || !second.isButton("use") || first.index() < 0) {
        return nullptr;
    }
    auto* cell = dynamic_cast<SpeedupItemCell*>(speedup->getTmpCellAtIndex(first.index()));
    return cell ? cell->getButtonUse() : nullptr;
}

/// What the recorded screen itself holds.
engine::Node* onScreen(const GuideController& guide, const Part& first, const Part& second) {
    // The state chooses the helper, and the helper then checks the object's class by a cast. A
    // state and an object that do not belong together therefore give null, and the search goes on
    // in the city or on the map.
    engine::Object* object = guide.getCurrentObject();
    switch (guide.getCurrentState()) {
    case TutorialStep::GameStateMapObjectIn:
        return inMapObjectMenu(object, first);
    case TutorialStep::GameStateBuildingBuild:
        return inBuildingBuild(guide.getCityView(), first);
    case TutorialStep::GameStateArmyAttack:
        return inArmyAttack(object, first);
    case TutorialStep::GameStateArmyCenter:
        return inArmyCenter(object, first, second);
    case TutorialStep::GameStatePost:
        return inPost(object, first, second);
    case TutorialStep::GameStateBattleReplay: {
        auto* replay = dynamic_cast<ArmyResultAnimationView*>(object);
        return replay && first.isButton("close") ? replay->getCloseButton() : nullptr;
    }
    case TutorialStep::GameStateNickChange: {
        auto* nick = dynamic_cast<NickChangeView*>(object);
        return nick && first.isButton("yes") ? nick->getDoneButton() : nullptr;
    }
    case TutorialStep::GameStateSpeedup:
        return inSpeedup(object, first, second);
    default:
        return nullptr;
    }
}

engine::Node* inCity(CityView& city, const Part& first, const Part& second) {
    if (first.isButton("map")) {
        return city.getHud().getMapButton();
    }
    if (first.isButton("quest")) {
        return city.getHud().getNotificationTroll();
    }
    // The position of the arguments matters: mapx counts only as the first and mapy only as the
    // second. The camera moves as a side effect of the search, on each call, and the null returned
    // afterwards looks the same as a failed search.
    LayerPanZoom* camera = city.getZoomedLayer();
    const bool x = first.kind == Argument::MapX;
    const bool y = second.kind == Argument::MapY;
    if (camera && (x || y)) {
        engine::Point look = camera->position();
        const engine::Size size = camera->contentSize();
        if (x) {
            // With a width of 2000, "mapx==70" gives 2000 * 70 / 100 = 1400. The percentage is a
            // float, so fractions count.
            look.x = size.width * first.percent() / 100;
        }
        if (y) {
            look.y = size.height * second.percent() / 100;
        }
        camera->correctLookTo(look);
    }
    return nullptr;
}

engine::Node* onMap(const MapView& map, const Part& first) {
    if (first.isButton("army")) {
        return map.getArmyButton();
    }
    return first.isButton("home") ? map.getCityButton() : nullptr;
}

}  // namespace

// The order of the table decides, not the place of the word in the argument: "tab==item" is a Tab
// because that word is tested before "item".
GuideElementsFind::Argument GuideElementsFind::getInterfaceTypeForStatement(const std::string& argument) {
    for (const Word& word : kKinds) {
        if (argument.find(word.text) != std::string::npos) {
            return word.kind;
        }
    }
    return Argument::None;
}

// A prefix is cut out wherever it stands, once for each kind: "tablecell==3" leaves "3". An
// argument without a prefix comes back unchanged.
std::string GuideElementsFind::getInterfaceRefForStatement(const std::string& argument) {
    std::string reference = argument;
    for (const char* prefix : kReferencePrefixes) {
        if (const size_t at = reference.find(prefix); at != std::string::npos) {
            reference.erase(at, std::char_traits<char>::length(prefix));
        }
    }
    return reference;
}

engine::Node* GuideElementsFind::getElement(const std::string& selector) {
    if (selector.find("find") == std::string::npos) {
        return nullptr;
    }
    const std::vector<std::string> arguments =
        StatementParser::getArguments(StatementParser::clearString(selector, true));
    // Arguments after the second are ignored.
    const Part first(arguments[0]);
    const Part second(arguments.size() > 1 ? arguments[1] : std::string());
    GuideController* guide = GuideController::sharedInstance();
    // The recorded screen comes first, so its node wins where the city or the map would answer to
    // the same word.
    if (engine::Node* found = onScreen(*guide, first, second)) {
        return found;
    }
    // With a city present the map is not asked, even when the city finds nothing.
    if (CityView* city = guide->getCityView()) {
        return inCity(*city, first, second);
    }
    if (const MapView* map = guide->getMapView()) {
        return onMap(*map, first);
    }
    return nullptr;
}

CityBuildingView* GuideElementsFind::findBuildingView(const Building* building) {
    return building ? building->getBuildingView() : nullptr;
}

// The two location classes name the type id differently; both overloads reduce to that id and
// share one search.
MapLocationView* GuideElementsFind::findMapObject(const cm::Location& location) {
    return findMapObjectOfType(location.citytypeid());
}

MapLocationView* GuideElementsFind::findMapObject(const mclient::Location& location) {
    return findMapObjectOfType(location.cityTypeId);
}

MapLocationView* GuideElementsFind::findMapObjectOfType(int64_t typeId) {
    const MapView* map = GuideController::sharedInstance()->getMapView();
    if (!map) {
        return nullptr;
    }
    // Entries without a view are skipped. "First" means first in the order of this list, so it
    // does not depend on what the camera shows.
    for (const auto& [position, view] : map->getObjectList()) {
        if (view && view->getTypeId() == typeId) {
            return view;
        }
    }
    return nullptr;
}
