#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/input/ColorLayer.h"
#include "engine/input/Touch.h"
#include "logic/model/notice/PopupMessageCenter.h"

namespace engine {
class NineSlice;
}

/// One row of the toast panel: the message's picture, text and extra node. Its tag is the message's id.
class PopupMessageView : public engine::ColorLayer {
public:
    explicit PopupMessageView(const PopupMessage& message);

    /// Reaches the parts; the row itself stays transparent.
    void setOpacity(uint8_t opacity) override;
};

/// Shows the popup messages as a stack of rows, the newest at the bottom. Each scene gets one. It rests where it is
/// placed, low in the middle of the screen, which is where a window keeps its rewards and buttons: while a window or an
/// alert is open the panel takes the place nearest to that, on the screen and under the counters, that hides the least
/// of what a running lesson points at (its hint, the control, its arrow and the row of the list that holds it), then of
/// the controls and counters around the window, then of the window's headers, then of its other texts, buttons and
/// pictures, and then of the rest of it. So it stands beside the window, below or above it or to one side, wherever the
/// rows fit there, at a smaller size if need be, and over the window only where no size fits beside it, over the part
/// of it that says the least. Rows that came while the window was open answer what was done in it: their words stand
/// under or over its middle where some size leaves such a place, else they keep to its column or its sides where they
/// can, beside it or on the part of it that says nothing, wholly on it or wholly off it, rather than stand far from
/// it, as beside the chat button; those of an earlier press leave the room to a later
/// one's where the column no longer holds them all. Rows that were shown before the window opened are not
/// about it: once they fade they keep off all of it, or go at once where no place beside it is left clear. Without a
/// window it leaves what a lesson points at in sight in the same way. Rows that came beside a window stay there when it
/// closes, until they are gone. Rows that wait for a touch are the game's news, as a raid on its way, and answer no
/// window: they keep off it, up beside the counters too, or else stand on one of its grounds within its frame's border,
/// or wholly on it clear of its words. They take the finger that lands on them. No size takes their letters below the
/// chat's, and once drawn they grow no more while any shows; on a window they stand on one ground, across no edge of
/// its rows and panels; and a place where they hide nothing holds while their window changes its page.
class PopupMessagePanelView : public engine::Node, public PopupMessageListener, public engine::TouchHandler {
public:
    static engine::Ref<PopupMessagePanelView> createTS() { return engine::makeRef<PopupMessagePanelView>(); }

    PopupMessagePanelView();
    ~PopupMessagePanelView() override;

    void onExit() override;
    /// A finger on rows that wait for a touch takes them away, and nothing under them hears it.
    bool touchBegan(engine::Touch& touch) override;

    /// Where the panel stands while no window is open.
    void setRestPosition(engine::Point position);

    /// Shrinks the background to the rows that are left, and keeps clear of the window on top.
    void update(float seconds) override;

private:
    void onAdd(const PopupMessage& message) override;
    void onDelete(int id) override;
    /// A withdrawn message goes at once: it no longer holds, so it does not linger while it fades.
    void onWithdraw(int id) override;
    /// A row that waits for a touch is the game's news, as a raid on its way, and answers nothing done in a window.
    void onHeld(int id) override;
    void removeViewFinished(engine::Node* row);
    void setBackgroundHeight(float height);
    /// Gives the band the brown that reads where it stands: a lighter one off the windows over a dimmed screen.
    void lightTheBand();
    void listenForTouches(bool listen);
    /// Draws the rows over the window on top while it would be drawn over them, as a congratulation is.
    void keepOverTheWindow();
    /// The z that the rows stand at among the scene's layers, when they are not drawn over a window.
    int rowsZ() const { return restingZ_.value_or(zOrder()); }
    void placeClearOfWindows();
    /// Marks the windows and alerts that opened since it last looked as newer than the rows shown so far.
    void noteOpenWindows();
    /// The rows that fade and were shown before `window` opened.
    std::vector<engine::Node*> fadingBefore(const engine::Node& window) const;
    /// The rows that answered a press in `window` and had been read when the newest rows came.
    std::vector<engine::Node*> answeredBefore(const engine::Node& window) const;
    /// Whether the rows, standing at `place`, would stand clear and as an answer keep to the window's column.
    bool clearInColumnAt(const engine::Node& window, engine::Point place, float ceiling);
    /// Whether `inner` lies within `outer`.
    static bool holds(const engine::Node& outer, const engine::Node& inner);
    /// Whether `window` is the one that the rows were placed by, or a part of it or the window that holds it.
    bool sameWindow(const engine::Node& window) const;
    /// The window on top, while it is on the screen.
    static const engine::Node* shownWindow();
    /// Where the panel stands instead of at height `y`, so as to leave in sight what a running lesson points at.
    float clearOfLesson(float y, const std::vector<engine::Rect>& headers, float ceiling);
    /// The lowest edge of the resource counters at the top of the screen, or the screen's top without them.
    float countersFoot();
    /// The panel's position beside the window, as the class says, and the size that its rows take there; with
    /// `offWindow`, the rows count as clear only off the window, with `answers` they keep to the window's column or
    /// its sides, and with `news` they stand off it, up beside the counters too, else on its ground within its frame,
    /// else wholly on it. `clear` tells whether that place hides nothing that the rows must keep off.
    engine::Point placeBeside(const engine::Node& window, float ceiling, bool offWindow, bool answers, bool news,
                              bool& clear);
    /// The kinds of thing that a place of the rows may hide, and then its distance from where the rows rest.
    static constexpr int kCoverKinds = 8;
    using PlaceScore = std::array<float, kCoverKinds + 1>;
    /// The best place beside the window at the panel's present size, and in `score` what it hides; `withinFrame`
    /// counts the border of the window's frame as its words; an answer not kept `inColumn` stands anywhere wholly on
    /// the window or off it, and one kept `centred` only where its words stand under the middle of the column.
    engine::Point placeBesideAtScale(const engine::Node& window, float ceiling, bool answers, bool withinFrame,
                                     PlaceScore& score, bool inColumn = true, bool centred = false);
    /// Where an answer stands with its words under the middle of the window's column, above or below the window, up
    /// beside the counters too, or else on a ground of it that says nothing, at the largest size that has such a
    /// place; none where the window leaves none.
    std::optional<engine::Point> placeCentred(const engine::Node& window, float ceiling, std::span<const float> scales);
    /// Whether a row came after the window opened, and so answers what was done in it.
    bool answersWindow(const engine::Node& window) const;
    /// Where the rows and their background stand on the screen; without its `wings`, the band only where it shows.
    engine::Rect rowsBox(bool wings = true) const;
    /// Where the rows and their background would stand with the panel at `place`.
    engine::Rect rowsBoxAt(engine::Point place, bool wings);
    /// How much the rows hide where they stand of what a place beside the window keeps clear of: what a lesson points
    /// at, the HUD, and the window's headers, texts and buttons; without the band's `wings`, where it shows.
    float wordsCovered(const engine::Node& window, bool wings = true) const;
    /// Whether the rows, where they stand, hide none of that, on the screen under the counters, and as an answer keep
    /// wholly on the window or off it and to its column; or, with `column` false, whether what shows of their band
    /// hides none of it, wholly on the window or off it.
    bool standsClear(const engine::Node& window, float ceiling, bool column = true) const;
    /// The sizes that the rows may take, the largest first: from the one they were drawn at, or their own, down to the
    /// least at which their letters read.
    std::vector<float> sizes() const;

    /// What the panel's place was sought for: a window as it stood, the rows' height, and where what a running lesson
    /// points at stood.
    struct Placement {
        const engine::Node* window = nullptr;
        engine::Rect frame;
        float height = 0;
        engine::Point rest;
        std::vector<engine::Rect> pointed;

        bool operator==(const Placement&) const = default;
    };
    /// How long a place holds while nothing of it changes, for a window that settles or scrolls under it.
    static constexpr float kReplaceSeconds = 0.5f;
    /// A place found again this near where the rows stand is where they stand, less the rounding of the search.
    static constexpr float kStill = 0.5f;

    engine::NineSlice* background_ = nullptr;
    /// While a place is sought for what shows of the band alone, its faded ends aside.
    bool bandOnly_ = false;
    /// Whether the band has its lighter brown, as over a dimmed screen.
    bool bandLit_ = false;
    /// Whether it takes touches, as it does while a row waits for one.
    bool listening_ = false;
    float targetHeight_ = 0;
    engine::Point rest_;
    engine::Weak<engine::Node> counters_;
    Placement placed_;
    float placedAgo_ = 0;
    /// While the place is sought again for the window that the rows were placed by, where they stand: of places that
    /// hide no more, that one.
    std::optional<engine::Point> standing_;
    /// The smallest size that the rows were drawn at, past which they grow no more while any is shown.
    std::optional<float> keptScale_;
    /// Whether the rows came since the last update, when none showed: no frame has drawn them where they stand.
    bool unseen_ = false;
    /// Whether a row came since the place was last sought over a window.
    bool rowsCame_ = false;
    /// What `wordsCovered` was once the rows were placed.
    float placedWordsCover_ = 0;
    /// Whether the rows were placed as an answer off the window's column, where its column held them nowhere.
    bool placedOffColumn_ = false;
    /// Counts the rows' and the windows' coming, so that each can tell which came first.
    uint64_t arrivals_ = 0;
    /// The seconds that the panel has run, so that the rows of a later press can be told from the earlier ones.
    float clock_ = 0;
    struct RowArrival {
        uint64_t arrival = 0;
        /// When it came, by `clock_`: the rows of one press come within moments of each other.
        float cameAt = 0;
        bool fading = false;
        /// News of the game, as a raid on its way: no answer to a press, whenever it came.
        bool news = false;
    };
    std::map<int, RowArrival> rowArrivals_;
    std::vector<std::pair<engine::Weak<engine::Node>, uint64_t>> windowArrivals_;
    /// The panel's own z while it is drawn over `raisedOver_`.
    std::optional<int> restingZ_;
    engine::Weak<engine::Node> raisedOver_;
    /// Rows that stood with no window open make way for a window that opens over them; while none answers it, they
    /// stand again where and as large as they stood, placed as they were, once it has gone.
    struct MadeWay {
        float scale = 1;
        engine::Point position;
        Placement placed;
        bool answered = false;
    };
    /// How the rows stand while no window is open.
    std::optional<MadeWay> alone_;
    std::optional<MadeWay> madeWay_;
};
