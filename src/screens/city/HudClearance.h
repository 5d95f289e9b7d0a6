#pragma once

#include <vector>

#include "engine/base/Geometry.h"

class CityHud;
class LayerPanZoom;

namespace engine {
class Node;
class TableView;
}  // namespace engine

/// Where a window over the city or the map stands, so that the HUD's counters, the player's plate and the buttons along
/// the foot of the screen stay in sight.
namespace hudClearance {

/// What a node shows in the world: its pictures and texts, with what stands out of a frame, and of a list only what its
/// view lets through.
engine::Rect drawnBox(const engine::Node& node);

/// Whether the two stand side by side with at least the gap between them that a window keeps above and under the
/// HUD: a window whose edge meets a button's stands against that button, not beside it.
bool sideBySide(const engine::Rect& one, const engine::Rect& other);

/// The HUD around a window: the counters and the plate that stay in sight above it, and the buttons along the foot.
struct Surround {
    std::vector<const engine::Node*> counters;
    std::vector<const engine::Node*> bar;
};

/// Lets the list grow into the room that a tall screen leaves its window: `keepClear` then makes the window taller,
/// by as much as it takes to show the list's rows whole, or as the band leaves. The list's window calls this once the
/// list is made.
void growsIntoRoom(engine::TableView& list);
/// The same, for a list whose rows come after its window has opened: until they have come, the window hangs from the
/// top of the band where the band leaves room for them, so that they grow it downwards and its top edge, with its tabs
/// and its close button, stays where the player saw it.
void growsIntoRoomOnceItsRowsCome(engine::TableView& list);
/// Lets a part of such a window that stands beside its list, as a column that reads from the top, rise whole with the
/// window's top edge where the window grows, rather than stretch across the height that the list takes.
void keepsToTheTop(engine::Node& part);
/// Lets a page of such a window, one of several that stand over each other in it, grow at its own line rather than
/// at the list that showed when the window grew: what stands above the line moves up, what it crosses grows. The line
/// lies just under the top of `line`, a list or what holds it, or `height` points up the page, in its own units.
void growsAtItsOwnLine(engine::Node& page, engine::Node& line);
void growsAtItsOwnLine(engine::Node& page, float height);
/// Makes such a page taller by `extra`, in its parent's units, at its own line: a page first made once its window had
/// grown takes the window's height as those made before it did.
void stretchPage(engine::Node& page, float extra);
/// Places the framed window that holds the view again, on the scene it is on, once the rows of its list have come after
/// it was first placed: a tall screen may give the list the room to show more of them. A window that another stands
/// over keeps its place under that one. A window that holds the older frame rather than stands in a framed one, as the
/// target finder, is the view itself.
void placeAgainWithRows(engine::Node& view);
/// The same, for a window of several pages that fits the page that shows: where it grew for the rows of another page,
/// it first gives back the room that the rows that show now leave bare under them, or the part of a row that its
/// list's foot cuts, down to its height before it grew. It grows only into the room under its foot, its top edge, with
/// its tabs and its close button, where the player saw them.
void fitToRows(engine::Node& view);

/// Moves the window, placed where its owner puts it, into the middle of the band that the HUD leaves free, or to its
/// top for a window that fits the page that shows, and makes it just small enough where it is taller than that band.
/// Where the band is taller than the window, a list that grows into room grows first.
void keepClear(engine::Node& window, const Surround& hud);
/// The city's HUD.
void keepClear(engine::Node& window, const CityHud& hud);
/// The chat button and each button of the city's bottom bar, as they stand under a window or beside it.
std::vector<const engine::Node*> buttonsAlongFoot(const CityHud& hud);
/// Leaves the window where its owner put it, in the middle of the screen, while it covers none of the counters and
/// plates above it nor the buttons under it, with the badges that stand out of them; else makes it just small enough
/// for the band between them and moves it off them as little as it takes, rather than to the band's middle. A counter
/// or button beside the window leaves it that height. Its foot stays `barGap` points, in the artwork's units, above
/// the buttons.
void keepNearMiddle(engine::Node& window, const Surround& hud, float barGap = 0);
/// Moves the camera the least way, as far as it goes, that brings what stands at `shown` on the screen, partly off it,
/// whole into view with `gap` points to the screen's edges. Of the moves that also step past the HUD's parts at `hud`
/// that it would come to lie under, it takes the shortest that leaves it whole on the screen and under the least of
/// them; where the camera cannot bring it whole, the one that leaves the least of it off the screen. False where the
/// camera stays.
bool bringIntoView(LayerPanZoom& camera, const engine::Rect& shown, const std::vector<engine::Rect>& hud, float gap);

/// Scales the window to `scale` and moves it to `position`, in its parent, while the dims that it lays over the whole
/// screen stay there.
void setPlace(engine::Node& window, engine::Point position, float scale);

}  // namespace hudClearance
