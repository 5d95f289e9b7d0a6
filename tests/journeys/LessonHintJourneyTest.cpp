#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "engine/control/Control.h"
#include "engine/control/ScrollView.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/text/Text.h"
#include "journeys/LessonJourney.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/TutorialModel.h"
#include "screens/startup/toast/PopupMessagePanelView.h"
#include "support/Drawn.h"
#include "support/DrawnPixels.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/LayerPanZoom.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/progress/ProgressBarView.h"

namespace {

using engine::Rect;

constexpr int64_t kPlateArmour = 202;
constexpr float kPatienceSeconds = 300;
/// The longest that the patient player reads a step before doing what it asks, in frames of a few seconds.
constexpr float kReadingSeconds = 40;
constexpr float kReadFrameSeconds = 4;
constexpr float kGlanceSeconds = 4;
constexpr float kGlanceFrameSeconds = 0.5f;
/// How far inside its target's border a lesson's arrow stands.
constexpr float kBorderInset = 8;
/// How far inside its paper's edge a hint's words stand at least, as its layout measures: the paper's rim and some air.
constexpr float kPaperRim = 12;
/// How far from the screen's sides a paper stands at least, so that its rim shows whole, where it has room to stand
/// as far off them as the second.
constexpr float kEdgeAir = 2;
constexpr float kEdgeRoom = 10;
/// How far a paper without a button reaches beyond its words at most, on each side: its rim and some air.
constexpr float kPaperReach = 48;
/// As many lines as a hint may take on a paper narrower than its layout's, or twice as many as that takes.
constexpr int kFewLines = 3;
/// The HUD's buttons and plates: the player's plate, the counters, the protection plate under them, the chat button
/// and the bar at the bottom.
constexpr const char* kHudParts[] = {"currentUserPanel", "resPanel", "shieldBar", "chatButton", "hud"};
/// How near the arrow's drawn tip comes to a drawn pixel of its target, at least, to touch it.
constexpr float kTouchReach = 1.5f;
/// The HUD's buttons with counts on them, besides the bar's: the quest book and the column of buttons under it.
constexpr const char* kHudButtons[] = {"questButton", "contextActionButton", "tournamentButton", "specialEventButton",
                                       "dailyEventButton"};
/// A count's plate is no larger than this, in points.
constexpr engine::Size kBadgeSize{64, 40};
/// How finely places beside a window are tried for a hint, and the air that one keeps from what stands beside it.
constexpr float kRoomStep = 8;
constexpr float kRoomAir = 4;
/// How far a lesson's arrow sways out from where it rests.
constexpr float kSwayReach = 30;
/// How long after a step begins its arrow is looked for, frame by frame.
constexpr float kFirstFramesSeconds = 2;
constexpr int64_t kRecruitSpeedupItem = 43694868;
constexpr int64_t kResearchSpeedupItem = 40322093;
constexpr int64_t kCloseAcademyHint = 43617421;
constexpr int64_t kStorehouseLesson = 11;

/// What each hint is about, besides its target, its arrow, the gold and wood counters, the banners and every text of
/// the target's window: the nodes of the target's window that the player reads while it shows.
struct Subjects {
    std::string window;
    std::vector<std::string> nodes;
};
const std::multimap<int64_t, Subjects> kHintSubjects = {
    {43620003, {"BuildingContextMenu", {"descriptionBodyLabel"}}},
    {43620004,
     {"BuildingUpgradeWindow",
      {"headerLabel", "currentStatsTitleLabel", "nextStatsTitleLabel", "commonStatePricePanel", "buildingLayer"}}},
    {43620011, {"BarracksWindow", {"headerLabel"}}},
    {43617397, {"BarracksWindow", {"headerLabel"}}},
    {43617397, {"SpeedupView", {"layerPicture"}}},
    {43617401, {"ArmyDefenceView", {"generalView", "boosterSelectionPanel", "layerWalls"}}},
    {43617402, {"ArmyDefenceView", {"generalView", "boosterSelectionPanel", "countSlider", "layerWalls"}}},
};

/// A text that does not fit beside a node that shows.
struct Mismatch {
    std::string says;
    std::string beside;
};
const Mismatch kMismatches[] = {
    {"Open the quest book", "QuestTable"},
    // The research window has no title of the building that it belongs to.
    {"close the academy", "KnoweledgeView"},
};

/// The names that hints give to what the player is to find: the window that the step opens, or the button that it
/// points at. Each shows on the screen while its hint does, or once its step's target is tapped.
const std::map<int64_t, std::string> kNamesSpoken = {
    {43620013, "Buildings"},
    {43620017, "Speed up"},
};

/// Where a hint says that one node stands of another.
struct Placement {
    int64_t hint;
    std::string says;
    std::string node;
    std::string other;
};
const Placement kPlacements[] = {
    {43617402, "above the button", "ArmyDefenceView/priceLabel", "ArmyDefenceView/actionButton"},
};

bool isWithin(const engine::Node* node, const engine::Node* ancestor) {
    for (; node; node = node->parent()) {
        if (node == ancestor) {
            return true;
        }
    }
    return false;
}

/// A new player led through every lesson on a screen of one shape, who looks at each hint before doing what it asks.
class LessonReader : public LessonJourney {
protected:
    explicit LessonReader(const Shape& shape) {
        engine::Director::instance().setFrameSize({shape.width, shape.height});
    }

    static TutorialModel& lessons() { return *Client::sharedInstance()->getModelsFacade()->getTutorialModel(); }

    static bool overlaps(const Rect& a, const Rect& b) {
        const Rect common = a.intersection(b);
        return common.size.width > 0 && common.size.height > 0;
    }

    /// The texts that show under `node`, cut to the lists that show them.
    static void collectTexts(const engine::Node& node, const Rect& clip, std::vector<const engine::Text*>& texts,
                             std::vector<Rect>& boxes) {
        for (const engine::Node* child : node.children()) {
            if (!child->isVisible()) {
                continue;
            }
            const Rect inside =
                dynamic_cast<const engine::ScrollView*>(child) ? clip.intersection(child->worldBoundingBox()) : clip;
            if (const auto* text = dynamic_cast<const engine::Text*>(child); text && !text->text().empty()) {
                const Rect shown = child->worldBoundingBox().intersection(inside);
                if (shown.size.width > 0 && shown.size.height > 0) {
                    texts.push_back(text);
                    boxes.push_back(shown);
                }
            }
            collectTexts(*child, inside, texts, boxes);
        }
    }

    /// What shows of a node: the united boxes of it and its pictures and texts, without margins that draw nothing.
    static Rect drawnBox(const engine::Node& node) {
        const bool drawn = dynamic_cast<const engine::Sprite*>(&node) ||
                           dynamic_cast<const engine::NineSlice*>(&node) || dynamic_cast<const engine::Text*>(&node);
        Rect box = drawn ? node.worldBoundingBox() : Rect{};
        for (const engine::Node* child : node.children()) {
            if (const Rect inner = child->isVisible() ? drawnBox(*child) : Rect{};
                inner.size.width > 0 && inner.size.height > 0) {
                box = box.size.width > 0 && box.size.height > 0 ? box.united(inner) : inner;
            }
        }
        return box;
    }

    /// Checks the shown hint against everything that it must leave clear; counts the hints seen.
    void expectHintClear(const std::string& moment) {
        const TutorialView& overlay = *TutorialView::sharedInstance();
        const TutorialPaperLayer* hint = overlay.getHintTextLayer();
        if (!hint || !hint->parent() || !hint->isVisible()) {
            return;
        }
        const int64_t id = hint->getLocId().value;
        seen_.push_back(id);
        const std::string text = locString(hint->getLocId());
        lastHint_ = id;
        // A lesson that hands out goods at its start tells the gift beside its first words, as the counters rise.
        if (const auto gift = giftsTold_.find(lessons().getNextTutorialId());
            gift != giftsTold_.end() && gift->second == 0) {
            gift->second = id;
            EXPECT_FALSE(giftOf(lessons().getNextTutorialId()).empty());
            EXPECT_TRUE(driver_.shows("PopupMessagePanelView/Received:"))
                << "the gift shown with the hint \"" << text << "\" came untold\n"
                << driver_.dump();
        }
        if (const auto name = kNamesSpoken.find(id); name != kNamesSpoken.end()) {
            EXPECT_NE(text.find(name->second), std::string::npos)
                << "the hint \"" << text << "\" does not name " << name->second;
        }
        for (const Placement& placement : kPlacements) {
            const engine::Node* node = placement.hint == id ? driver_.find(placement.node) : nullptr;
            const engine::Node* other = node ? driver_.find(placement.other) : nullptr;
            if (other) {
                const Rect box = node->worldBoundingBox();
                const Rect otherBox = other->worldBoundingBox();
                EXPECT_NE(text.find(placement.says), std::string::npos) << text;
                EXPECT_TRUE(box.minY() >= otherBox.maxY() && box.midX() >= otherBox.minX() &&
                            box.midX() <= otherBox.maxX())
                    << "the hint \"" << text << "\" says that " << placement.node << " stands " << placement.says
                    << "\n"
                    << driver_.dump();
            }
        }
        for (const Mismatch& mismatch : kMismatches) {
            EXPECT_FALSE(text.find(mismatch.says) != std::string::npos && driver_.shows(mismatch.beside))
                << "the hint \"" << text << "\" shows beside " << mismatch.beside;
        }
        const Rect paper = hint->getTextBox()->worldBoundingBox();
        const auto expectClear = [&](const Rect& area, const std::string& what) {
            EXPECT_FALSE(overlaps(paper, area)) << "the hint " << id << " covers " << what << " " << moment << "\n"
                                                << driver_.dump();
        };
        const bool ownButton = isWithin(overlay.getTarget(), hint);
        if (overlay.getTarget() && overlay.getTarget()->parent() && !ownButton) {
            expectClear(overlay.getRectFromTouchRect(), "its target");
        }
        if (const engine::Sprite* arrow = overlay.getArrow(); arrow && arrow->parent() && !ownButton) {
            expectClear(arrow->worldBoundingBox(), "its arrow");
        }
        for (const char* counter : {"resourceBarGold", "resourceBarWood"}) {
            if (const engine::Node* node = driver_.find(counter)) {
                expectClear(node->worldBoundingBox(), counter);
            }
        }
        if (const auto* toasts = dynamic_cast<const PopupMessagePanelView*>(driver_.find("PopupMessagePanelView"))) {
            for (const engine::Node* row : toasts->children()) {
                if (row->isVisible()) {
                    expectClear(row->worldBoundingBox(), "a banner");
                }
            }
        }
        // The hint must not stand over a word of the window that the step is about: the rows the player chooses
        // from, the prices, the coordinates and limits that the step's words speak of.
        const engine::Size screen = engine::Director::instance().windowSize();
        const engine::Node* target = overlay.getTarget();
        if (target && target->parent() && !ownButton && !dynamic_cast<const CityBuildingView*>(target) &&
            windowOf(*target) != engine::Director::instance().runningScene()) {
            std::vector<const engine::Text*> texts;
            std::vector<Rect> boxes;
            collectTexts(*windowOf(*target), {{}, screen}, texts, boxes);
            for (size_t i = 0; i < texts.size(); ++i) {
                // A paper's edge that meets a word's box over less than a square point lies over none of its
                // letters: the box reaches above them by the line's ascent.
                const Rect common = paper.intersection(boxes[i]);
                if (common.size.width * common.size.height >= 1) {
                    expectClear(boxes[i], "\"" + texts[i]->text() + "\" of its window");
                }
            }
            // Inside its window or beside it, never half over its rim, where the window leaves room beside it; a bar
            // or a panel is no window. A paper flush beside the window meets it over less than a square point where
            // the rounding of its place leaves a hair, as a word counts covered only over a square point or more.
            const Rect window = windowOf(*target)->worldBoundingBox();
            const Rect common = paper.intersection(window);
            const bool room = std::max(window.minX(), screen.width - window.maxX()) >= screen.width / 5 ||
                              std::max(window.minY(), screen.height - window.maxY()) >= screen.height / 5;
            EXPECT_TRUE(!room || window.size.width * window.size.height < screen.width * screen.height / 4 ||
                        common.size.width * common.size.height < 1 ||
                        (common.size.width > paper.size.width - 1 && common.size.height > paper.size.height - 1))
                << "the hint " << id << " at " << paper.minX() << "," << paper.minY() << " " << paper.size.width << "x"
                << paper.size.height << " stands over the rim of its window at " << window.minX() << ","
                << window.minY() << " " << window.size.width << "x" << window.size.height << " " << moment << "\n"
                << driver_.dump();
        }
        // The HUD's buttons and plates stay in sight beside a window as over the town, but where the window hides
        // them, or where it leaves no room for the hint but over them.
        const engine::Node* window = target && target->parent() ? windowOf(*target) : nullptr;
        const Rect windowBox =
            window && window != engine::Director::instance().runningScene() ? window->worldBoundingBox() : Rect{};
        std::vector<Rect> hud;
        std::vector<std::string> hudNames;
        for (const char* part : kHudParts) {
            if (const engine::Node* node = driver_.find(part)) {
                hud.push_back(drawnBox(*node));
                hudNames.emplace_back(part);
            }
        }
        if (hasRoomBeside(paper.size, windowBox, hud)) {
            for (size_t part = 0; part < hud.size(); ++part) {
                if (hud[part].intersection(windowBox) != hud[part]) {
                    expectClear(hud[part], hudNames[part]);
                }
            }
        }
        // As a player sees them: no pixel of its paper over one of the player's plate, the counters, the chat button
        // or the bar's buttons, but where the window hides them already.
        for (const auto names : {std::span<const char* const>(kPlate), std::span<const char* const>(kCounters),
                                 std::span<const char* const>(kChatAndBar)}) {
            EXPECT_THAT(coveredParts(*hint->getTextBox(), driver_, names,
                                     windowBox.size.width > 0 ? std::optional(windowBox) : std::nullopt,
                                     DrawnPixels::Of::Pictures),
                        testing::IsEmpty())
                << "under the paper of the hint " << id << " at " << paper.minX() << "," << paper.minY() << " "
                << paper.size.width << "x" << paper.size.height << " " << moment;
        }
        // Nor over the empty part of a row of the window's lists, as if it belonged to the row, where it has room
        // beside all that the window draws, the pictures that stand out of its frame too.
        if (window && window != engine::Director::instance().runningScene() &&
            hasRoomBeside(paper.size, drawnBox(*window), hud)) {
            std::vector<Rect> rows;
            collectRows(*window, {{}, screen}, rows);
            for (const Rect& row : rows) {
                expectClear(row, "a row of its window");
            }
        }
        // Its words stand inside the paper's rim, with air about them.
        std::vector<const engine::Text*> words;
        std::vector<Rect> wordBoxes;
        collectTexts(*hint->getTextBox(), paper, words, wordBoxes);
        for (const Rect& box : wordBoxes) {
            const float rim = kPaperRim;
            EXPECT_TRUE(box.minX() >= paper.minX() + rim - 1 && box.maxX() <= paper.maxX() - rim + 1 &&
                        box.minY() >= paper.minY() + rim - 1 && box.maxY() <= paper.maxY() - rim + 1)
                << "the words of the hint " << id << " at " << box.minX() << "," << box.minY() << " " << box.size.width
                << "x" << box.size.height << " reach into the rim of its paper at " << paper.minX() << ","
                << paper.minY() << " " << paper.size.width << "x" << paper.size.height << " " << moment;
        }
        // On a paper of the size of its words: a short hint on a short paper.
        const bool button = hint->getButton() && hint->getButton()->parent()->isVisible();
        if (wordBoxes.size() == 1 && !button) {
            const Rect& box = wordBoxes.front();
            EXPECT_TRUE(box.minX() - paper.minX() <= kPaperReach && paper.maxX() - box.maxX() <= kPaperReach &&
                        box.minY() - paper.minY() <= kPaperReach && paper.maxY() - box.maxY() <= kPaperReach)
                << "the paper of the hint " << id << " at " << paper.minX() << "," << paper.minY() << " "
                << paper.size.width << "x" << paper.size.height << " is much larger than its words at " << box.minX()
                << "," << box.minY() << " " << box.size.width << "x" << box.size.height << " " << moment;
        }
        // In a paper of a shape that reads: in no more than twice the lines that the layout's own paper takes, or a
        // few.
        if (const engine::Text* label = wordsOf(*hint->getTextBox())) {
            const int lines = linesOf(*label, label->wrapWidth());
            const int layoutLines = linesOf(*label, hint->getFullWidth() - (paper.size.width - label->wrapWidth()));
            EXPECT_LE(lines, std::max(2 * layoutLines, kFewLines))
                << "the hint " << id << " at " << paper.minX() << "," << paper.minY() << " " << paper.size.width << "x"
                << paper.size.height << " takes " << lines << " lines, where its layout's paper takes " << layoutLines
                << " " << moment << "\n"
                << driver_.dump();
            // Its last line, as it is set, is no lone word.
            if (const std::string last = lastLineOf(*label); lines > 1) {
                EXPECT_NE(last.find(' '), std::string::npos)
                    << "the last line of the hint " << id << " at " << paper.minX() << "," << paper.minY() << " "
                    << paper.size.width << "x" << paper.size.height << " is the lone word \"" << last << "\" "
                    << moment;
            }
        }
        // Whole, and on the screen.
        EXPECT_TRUE(paper.minX() > -1 && paper.minY() > -1 && paper.maxX() < screen.width + 1 &&
                    paper.maxY() < screen.height + 1)
            << "the hint " << id << " at " << paper.minX() << "," << paper.minY() << " " << paper.size.width << "x"
            << paper.size.height << " leaves the screen " << moment << "\n"
            << driver_.dump();
        // Its rim shows whole, off the screen's sides, its foot and its top, where it has room off them beside its
        // window and the HUD. (A strip between the bottom bar and a window may be no higher than its paper.)
        const auto clearOff = [&](float shiftX, float shiftY) {
            const Rect off{{paper.minX() + shiftX, paper.minY() + shiftY}, paper.size};
            return !(window && window != engine::Director::instance().runningScene() &&
                     overlaps(off, drawnBox(*window))) &&
                   std::none_of(hud.begin(), hud.end(), [&](const Rect& part) { return overlaps(off, part); });
        };
        EXPECT_FALSE((paper.minX() < kEdgeAir && clearOff(kEdgeRoom, 0)) ||
                     (paper.maxX() > screen.width - kEdgeAir && clearOff(-kEdgeRoom, 0)) ||
                     (paper.minY() < kEdgeAir && clearOff(0, kEdgeRoom)) ||
                     (paper.maxY() > screen.height - kEdgeAir && clearOff(0, -kEdgeRoom)))
            << "the hint " << id << " at " << paper.minX() << "," << paper.minY() << " " << paper.size.width << "x"
            << paper.size.height << " stands on the screen's edge though it has room off it " << moment;
        // Beside what it speaks of, where there was room there.
        expectWithinReach(paper, id, moment);
        expectOutOfTheBarsRow(paper, id, moment);
        for (auto [subjects, end] = kHintSubjects.equal_range(id); subjects != end; ++subjects) {
            const engine::Node* window = driver_.find(subjects->second.window);
            for (const std::string& subject : subjects->second.nodes) {
                const engine::Node* node = window ? driver_.find(subjects->second.window + "/" + subject) : nullptr;
                if (node && isWithin(overlay.getTarget(), window)) {
                    expectClear(drawnBox(*node), subject);
                }
            }
        }
        if (id == 43620014) {
            for (const engine::Node* node = overlay.getTarget(); node; node = node->parent()) {
                if (const auto* building = dynamic_cast<const CityBuildingView*>(node)) {
                    const engine::Size picture = building->getContentSize();
                    const engine::Point low = building->toWorld({-picture.width / 2, 0});
                    const engine::Point high = building->toWorld({picture.width / 2, picture.height});
                    expectClear({low, {high.x - low.x, high.y - low.y}}, "the building that it places");
                    break;
                }
            }
        }
        if (id == 43617421) {
            if (const engine::Node* research = pointedAt(TutorialGetNodeName::KNOWLEDGE_LEARN_BUTTON, kPlateArmour)) {
                expectClear(research->worldBoundingBox(), "Plate Armour's Research button");
            }
        }
    }

    /// The texts and controls that show on the scene, but for the town's and the lessons' own.
    static void collectShown(const engine::Node& node, std::vector<Rect>& out) {
        for (const engine::Node* child : node.children()) {
            if (!child->isVisible() || child == TutorialView::sharedInstance() ||
                dynamic_cast<const LayerPanZoom*>(child) || dynamic_cast<const PopupMessagePanelView*>(child)) {
                continue;
            }
            const auto* text = dynamic_cast<const engine::Text*>(child);
            if ((text && !text->text().empty()) || (!text && dynamic_cast<const engine::Control*>(child))) {
                out.push_back(child->worldBoundingBox());
            }
            collectShown(*child, out);
        }
    }

    /// What a paper beside its target keeps clear of: the target, its arrow over its sway and where it would stand
    /// across the target, where it goes when something comes to stand beside the target on its side, every text and
    /// control in sight, the HUD and the target's window.
    std::vector<Rect> takenAround(const engine::Node& target, const engine::Sprite& arrow) {
        const Rect box = TutorialView::sharedInstance()->getRectFromTouchRect();
        const Rect arrowBox = arrow.worldBoundingBox();
        const Rect swayed{{arrowBox.minX() - kSwayReach, arrowBox.minY() - kSwayReach},
                          {arrowBox.size.width + 2 * kSwayReach, arrowBox.size.height + 2 * kSwayReach}};
        const engine::Point across = box.center() + (box.center() - swayed.center());
        std::vector<Rect> taken{
            box, swayed, {{across.x - swayed.size.width / 2, across.y - swayed.size.height / 2}, swayed.size}};
        collectShown(*engine::Director::instance().runningScene(), taken);
        for (const char* part : kHudParts) {
            if (const engine::Node* node = driver_.find(part)) {
                taken.push_back(drawnBox(*node));
            }
        }
        if (const engine::Node* window = windowOf(target); window != engine::Director::instance().runningScene()) {
            taken.push_back(drawnBox(*window));
        }
        return taken;
    }

    /// A paper stands out of the bar's row, the gap between the chat button and the bar along the screen's foot as
    /// high as the lower of the two, where it reads as one of the bar's buttons, wherever a place of its size out of
    /// that row stood clear of all that a paper keeps clear of, with a few points of air about it, within a fifth of
    /// the screen's smaller side of its target, or of where it stands where its step points at nothing.
    void expectOutOfTheBarsRow(const Rect& paper, int64_t id, const std::string& moment) {
        const engine::Node* chat = driver_.find("chatButton");
        const engine::Node* bar = driver_.find("hud");
        if (!chat || !bar) {
            return;
        }
        const Rect chatBox = drawnBox(*chat);
        const Rect barBox = drawnBox(*bar);
        const Rect row{chatBox.maxX(), 0, barBox.minX() - chatBox.maxX(), std::min(chatBox.maxY(), barBox.maxY())};
        if (const Rect common = paper.intersection(row); common.size.width * common.size.height < 1) {
            return;
        }
        const TutorialView& overlay = *TutorialView::sharedInstance();
        const engine::Node* target = overlay.getTarget();
        const engine::Sprite* arrow = overlay.getArrow();
        const bool pointed = target && target->parent() && arrow && arrow->parent() && arrow->isVisible() &&
                             !isWithin(target, overlay.getHintTextLayer());
        std::vector<Rect> taken;
        if (pointed) {
            taken = takenAround(*target, *arrow);
        } else {
            collectShown(*engine::Director::instance().runningScene(), taken);
            for (const char* part : kHudParts) {
                if (const engine::Node* node = driver_.find(part)) {
                    taken.push_back(drawnBox(*node));
                }
            }
        }
        taken.push_back(row);
        const Rect subject = pointed ? overlay.getRectFromTouchRect() : paper;
        const engine::Size screen = engine::Director::instance().windowSize();
        const float reach = std::min(screen.width, screen.height) / 5;
        for (float x = 0; x + paper.size.width <= screen.width; x += kRoomStep) {
            for (float y = 0; y + paper.size.height <= screen.height; y += kRoomStep) {
                const Rect place{{x, y}, paper.size};
                const Rect aired{{x - kRoomAir, y - kRoomAir},
                                 {paper.size.width + 2 * kRoomAir, paper.size.height + 2 * kRoomAir}};
                if (gapBetween(place, subject) <= reach &&
                    std::none_of(taken.begin(), taken.end(), [&](const Rect& area) { return overlaps(aired, area); })) {
                    ADD_FAILURE() << "the hint " << id << " at " << paper.minX() << "," << paper.minY() << " "
                                  << paper.size.width << "x" << paper.size.height << " stands in the bar's row at "
                                  << row.minX() << "," << row.minY() << " " << row.size.width << "x" << row.size.height
                                  << ", though it had room at " << x << "," << y << " " << moment;
                    return;
                }
            }
        }
    }

    /// A paper stands within a fifth of the screen's smaller side of its step's target (a building's once its arrow
    /// shows), where a place of its size within half that stood clear of the target, of its arrow's sway here and
    /// across the target, of every text and control in sight, of the HUD and of the target's window, with a few
    /// points of air about it.
    void expectWithinReach(const Rect& paper, int64_t id, const std::string& moment) {
        const TutorialView& overlay = *TutorialView::sharedInstance();
        const engine::Node* target = overlay.getTarget();
        const engine::Sprite* arrow = overlay.getArrow();
        if (!target || !target->parent() || !arrow || !arrow->parent() || !arrow->isVisible() ||
            isWithin(target, overlay.getHintTextLayer())) {
            return;
        }
        // A control on a building, as the tick of one being placed, glides with the town under the camera, and its
        // hint, which speaks of the building, stays where it was read.
        for (const engine::Node* node = target->parent(); node; node = node->parent()) {
            if (dynamic_cast<const CityBuildingView*>(node)) {
                return;
            }
        }
        const engine::Size screen = engine::Director::instance().windowSize();
        const float reach = std::min(screen.width, screen.height) / 5;
        const Rect box = overlay.getRectFromTouchRect();
        if (gapBetween(paper, box) <= reach) {
            return;
        }
        const std::vector<Rect> taken = takenAround(*target, *arrow);
        for (float x = 0; x + paper.size.width <= screen.width; x += kRoomStep) {
            for (float y = 0; y + paper.size.height <= screen.height; y += kRoomStep) {
                const Rect place{{x, y}, paper.size};
                const Rect aired{{x - kRoomAir, y - kRoomAir},
                                 {paper.size.width + 2 * kRoomAir, paper.size.height + 2 * kRoomAir}};
                if (gapBetween(place, box) <= reach / 2 &&
                    std::none_of(taken.begin(), taken.end(), [&](const Rect& area) { return overlaps(aired, area); })) {
                    ADD_FAILURE() << "the hint " << id << " at " << paper.minX() << "," << paper.minY() << " "
                                  << paper.size.width << "x" << paper.size.height << " stands "
                                  << gapBetween(paper, box) << " from its target at " << box.minX() << "," << box.minY()
                                  << " " << box.size.width << "x" << box.size.height << ", though it had room at " << x
                                  << "," << y << " " << moment;
                    return;
                }
            }
        }
    }

    static float gapBetween(const Rect& one, const Rect& other) {
        const float dx = std::max({other.minX() - one.maxX(), one.minX() - other.maxX(), 0.f});
        const float dy = std::max({other.minY() - one.maxY(), one.minY() - other.maxY(), 0.f});
        return std::hypot(dx, dy);
    }

    /// The words of a hint's paper.
    static const engine::Text* wordsOf(const engine::Node& node) {
        for (const engine::Node* child : node.children()) {
            if (const auto* text = dynamic_cast<const engine::Text*>(child);
                text && child->isVisible() && !text->text().empty()) {
                return text;
            }
            if (const engine::Text* inner = child->isVisible() ? wordsOf(*child) : nullptr) {
                return inner;
            }
        }
        return nullptr;
    }

    /// In how many lines those words stand where they wrap at `width`.
    static int linesOf(const engine::Text& words, float width) {
        const auto label = engine::makeRef<engine::Label>(words.text(), words.fontName(), words.fontSize());
        label->setWrapWidth(width);
        return static_cast<int>(std::lround(label->contentSize().height / label->lineHeight()));
    }

    /// The rows of the lists under `node`, as far as their lists show them.
    static void collectRows(const engine::Node& node, const Rect& clip, std::vector<Rect>& rows) {
        for (const engine::Node* child : node.children()) {
            const auto* list = dynamic_cast<const engine::ScrollView*>(child);
            if (!child->isVisible()) {
                continue;
            }
            if (!list) {
                collectRows(*child, clip, rows);
                continue;
            }
            for (const engine::Node* row : list->container()->children()) {
                const Rect shown = row->worldBoundingBox().intersection(clip.intersection(list->worldBoundingBox()));
                if (row->isVisible() && shown.size.width > 0 && shown.size.height > 0) {
                    rows.push_back(shown);
                }
            }
        }
    }

    /// Whether a paper of that size could stand on the screen beside the window, clear of the HUD.
    static bool hasRoomBeside(const engine::Size& paper, const Rect& window, const std::vector<Rect>& hud) {
        const engine::Size screen = engine::Director::instance().windowSize();
        for (float x = 0; x + paper.width <= screen.width; x += kRoomStep) {
            for (float y = 0; y + paper.height <= screen.height; y += kRoomStep) {
                const Rect place{{x, y}, paper};
                if (!overlaps(place, window) &&
                    std::none_of(hud.begin(), hud.end(), [&](const Rect& part) { return overlaps(place, part); })) {
                    return true;
                }
            }
        }
        return false;
    }

    /// A banner of what was paid or gained leaves the counters that it speaks of in sight.
    void expectBannersClear(const std::string& moment) {
        const auto* toasts = dynamic_cast<const PopupMessagePanelView*>(driver_.find("PopupMessagePanelView"));
        for (const engine::Node* row : toasts ? toasts->children() : std::vector<engine::Ref<engine::Node>>()) {
            // As a player sees it, nor any of the player's plate, the chat button and the bar's buttons.
            for (const auto names : {std::span<const char* const>(kPlate), std::span<const char* const>(kCounters),
                                     std::span<const char* const>(kChatAndBar)}) {
                EXPECT_THAT(coveredParts(*row, driver_, names), testing::IsEmpty()) << "under a banner " << moment;
            }
            for (const char* counter : {"resourceBarGold", "resourceBarWood"}) {
                const engine::Node* node = row->isVisible() ? driver_.find(counter) : nullptr;
                EXPECT_FALSE(node && overlaps(row->worldBoundingBox(), node->worldBoundingBox()))
                    << "a banner covers " << counter << " " << moment << "\n"
                    << driver_.dump();
            }
        }
    }

    /// Whether a hint in that place would hide its target, its arrow, a counter, a banner or a text of its window.
    bool wouldCover(const Rect& paper) {
        const TutorialView& overlay = *TutorialView::sharedInstance();
        const engine::Node* target = overlay.getTarget();
        std::vector<Rect> areas;
        if (target && target->parent()) {
            areas.push_back(overlay.getRectFromTouchRect());
            if (const engine::Sprite* arrow = overlay.getArrow(); arrow && arrow->parent()) {
                areas.push_back(arrow->worldBoundingBox());
            }
            if (!dynamic_cast<const CityBuildingView*>(target) &&
                windowOf(*target) != engine::Director::instance().runningScene()) {
                std::vector<const engine::Text*> texts;
                collectTexts(*windowOf(*target), {{}, engine::Director::instance().windowSize()}, texts, areas);
            }
        }
        for (const char* counter : {"resourceBarGold", "resourceBarWood"}) {
            if (const engine::Node* node = driver_.find(counter)) {
                areas.push_back(node->worldBoundingBox());
            }
        }
        if (const auto* toasts = dynamic_cast<const PopupMessagePanelView*>(driver_.find("PopupMessagePanelView"))) {
            for (const engine::Node* row : toasts->children()) {
                if (row->isVisible()) {
                    areas.push_back(row->worldBoundingBox());
                }
            }
        }
        return std::any_of(areas.begin(), areas.end(), [&](const Rect& area) { return overlaps(paper, area); });
    }

    /// The goods that a lesson's start hands out, as its words would name them: "300 gold".
    std::vector<std::string> giftOf(int64_t lesson) {
        static const std::map<int64_t, std::string> kNames = {{cm::GOLD, "gold"}, {cm::ORE, "ore"}, {cm::WOOD, "wood"}};
        std::vector<std::string> goods;
        server().with([&](sandbox::Realm& realm) {
            for (const auto& description : realm.world().data.tutorials()) {
                if (description.id() != lesson) {
                    continue;
                }
                for (const cm::Action& action : description.actions()) {
                    if (const auto name = kNames.find(action.spec());
                        action.relaitedto() == cm::RELAITED_TO_RESOURCE && name != kNames.end()) {
                        goods.push_back(std::to_string(action.value1()) + " " + name->second);
                    }
                }
            }
        });
        return goods;
    }

    void tapTarget(engine::Node& target) {
        if (auto* building = dynamic_cast<CityBuildingView*>(&target)) {
            driver_.tap(building->toWorld({0, 20}));
        } else {
            driver_.tap(target);
        }
    }

    /// What the target stands in: the largest node that holds it and is smaller than the screen, or the screen. A
    /// building and what stands on it, as the tick of one being placed, stand on the town, however much of the screen
    /// the town's map fills where it is scrolled to its edge.
    static const engine::Node* windowOf(const engine::Node& target) {
        const engine::Size screen = engine::Director::instance().windowSize();
        const engine::Node* window = &target;
        for (const engine::Node* node = &target; node->parent(); node = node->parent()) {
            if (dynamic_cast<const CityBuildingView*>(node)) {
                return engine::Director::instance().runningScene();
            }
            const Rect box = node->worldBoundingBox().intersection({{}, screen});
            if (box.size.width * box.size.height >= screen.width * screen.height * 0.95f) {
                break;
            }
            // Holders without a size of their own hold a window, not a screen.
            window = box.size.width > 0 && box.size.height > 0 ? node : window;
        }
        return window == &target ? engine::Director::instance().runningScene() : window;
    }

    /// The controls beside the target that an arrow lying over them would seem to point at: all but the target, what
    /// holds it and what it holds, and large areas that take touches.
    static void collectNeighbours(const engine::Node& node, const engine::Node& target,
                                  std::vector<const engine::Node*>& out) {
        const engine::Size screen = engine::Director::instance().windowSize();
        for (const engine::Node* child : node.children()) {
            // A banner passes by, and points at nothing.
            if (!child->isVisible() || child == &target || child == TutorialView::sharedInstance() ||
                dynamic_cast<const PopupMessagePanelView*>(child)) {
                continue;
            }
            const Rect box = child->worldBoundingBox().intersection({{}, screen});
            const bool small = box.size.width * box.size.height < screen.width * screen.height * 0.1f;
            if (dynamic_cast<const engine::Control*>(child) && !isWithin(&target, child) && small &&
                box.size.width > 0) {
                out.push_back(child);
                continue;
            }
            collectNeighbours(*child, target, out);
        }
    }

    static bool hasWords(const engine::Node& node) {
        for (const engine::Node* child : node.children()) {
            const auto* text = dynamic_cast<const engine::Text*>(child);
            if (child->isVisible() && ((text && !text->text().empty()) || hasWords(*child))) {
                return true;
            }
        }
        return false;
    }

    /// Every arrow on the screen: the lesson's, and any that the guide shows.
    static void collectArrows(const engine::Node& node, std::vector<const engine::Sprite*>& arrows) {
        const engine::SpriteFrame* arrow = ContentManager::current().spriteFrameInternal("arrow.png");
        for (const engine::Node* child : node.children()) {
            if (!child->isVisible()) {
                continue;
            }
            const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
            const engine::SpriteFrame* frame = sprite ? sprite->frame() : nullptr;
            if (frame && arrow && frame->texture() == arrow->texture() && frame->rect() == arrow->rect()) {
                arrows.push_back(sprite);
            }
            collectArrows(*child, arrows);
        }
    }

    /// One arrow stands, the lesson's, and its tip (the foot of its picture) lies on the target while its picture
    /// lies outside it.
    void expectOneArrowOnTarget(const std::string& moment) {
        const TutorialView& overlay = *TutorialView::sharedInstance();
        std::vector<const engine::Sprite*> arrows;
        collectArrows(*engine::Director::instance().runningScene(), arrows);
        const engine::Sprite* arrow = overlay.getArrow();
        const bool shown = arrow && arrow->parent() && arrow->isShown();
        EXPECT_EQ(arrows.size(), shown ? 1u : 0u) << "a second arrow stands " << moment << "\n" << driver_.dump();
        engine::Node* target = overlay.getTarget();
        if (!shown || !target || !target->parent()) {
            return;
        }
        Rect area = overlay.getRectFromTouchRect();
        // An arrow from above a building points at its bubble, which takes the tap.
        if (const auto* building = dynamic_cast<const CityBuildingView*>(target);
            building && building->bubbleWorldBox().size.height > 0) {
            area = area.united(building->bubbleWorldBox());
        }
        if (!dynamic_cast<const CityBuildingView*>(target)) {
            // A button's badge, as the count above it, is part of it: an arrow may stand on its edge.
            for (const engine::Node* child : target->children()) {
                if (child->isVisible() && hasWords(*child)) {
                    area = area.united(child->worldBoundingBox());
                }
            }
        }
        const engine::Size picture = arrow->contentSize();
        const engine::Point tip = arrow->toWorld({picture.width / 2, 0});
        const engine::Point tail = arrow->toWorld({picture.width / 2, picture.height});
        // Over a building's bars it points at them, and may reach into the top of its picture.
        const auto* site = dynamic_cast<const CityBuildingView*>(target);
        const bool onBars =
            site && std::any_of(site->children().begin(), site->children().end(), [&](const auto& child) {
                return child->isVisible() && dynamic_cast<const ProgressBarView*>(child.get()) &&
                       tip.y >= child->worldBoundingBox().minY();
            });
        EXPECT_FALSE(area.contains(tail) && !onBars) << "the arrow lies across its target " << moment << "\n"
                                                     << driver_.dump();
        // The middle of its picture, without the clear rim.
        const Rect box = arrow->worldBoundingBox();
        const Rect body{{box.midX() - box.size.width / 4, box.midY() - box.size.height / 4},
                        {box.size.width / 2, box.size.height / 2}};
        std::vector<const engine::Node*> neighbours;
        const engine::Node* window = windowOf(*target);
        const Rect windowBox = window->worldBoundingBox();
        const engine::Size screen = engine::Director::instance().windowSize();
        const bool onScreen = windowBox.size.width * windowBox.size.height < screen.width * screen.height / 4;
        // A button of a bar stands among the other buttons of the screen, which lie beyond its bar.
        collectNeighbours(onScreen ? *engine::Director::instance().runningScene() : *window, *target, neighbours);
        for (const engine::Node* neighbour : neighbours) {
            // Inside a window every side may hide something; there the arrow must at least not lie over another
            // button with words, which would look like what it points at.
            EXPECT_FALSE((onScreen || hasWords(*neighbour)) && overlaps(body, neighbour->worldBoundingBox()))
                << "the arrow at " << target->name() << " lies over " << typeid(*neighbour).name() << " "
                << neighbour->name() << " " << moment << "\n"
                << driver_.dump();
        }
        // What the step speaks of stays readable beside its arrow: a site's time, and the texts of the window that
        // the step asks to close.
        std::vector<const engine::Text*> texts;
        std::vector<Rect> boxes;
        const Rect everywhere{{}, screen};
        const auto* building = dynamic_cast<const CityBuildingView*>(target);
        if (building) {
            for (const engine::Node* child : building->children()) {
                if (child->isVisible() && dynamic_cast<const ProgressBarView*>(child)) {
                    collectTexts(*child, everywhere, texts, boxes);
                }
            }
        } else if (const TutorialPaperLayer* hint = overlay.getHintTextLayer();
                   hint && hint->parent() && hint->isVisible() && hint->getLocId().value == kCloseAcademyHint) {
            collectTexts(*windowOf(*target), everywhere, texts, boxes);
        }
        // Its stem, tip to tail: the tip is where a word is hidden.
        const bool upright = box.size.height >= box.size.width;
        const Rect stem = upright ? Rect{{box.midX() - box.size.width / 4, box.minY() + box.size.height / 16},
                                         {box.size.width / 2, box.size.height * 7 / 8}}
                                  : Rect{{box.minX() + box.size.width / 16, box.midY() - box.size.height / 4},
                                         {box.size.width * 7 / 8, box.size.height / 2}};
        for (size_t i = 0; i < texts.size(); ++i) {
            // What a button stands over is hidden by the button already.
            const Rect common = stem.intersection(boxes[i]);
            const bool underTarget =
                !building && area.contains(common.origin) && area.contains({common.maxX(), common.maxY()});
            // A building's bars are its own, and its time is what the step speaks of.
            if (building || !isWithin(dynamic_cast<const engine::Node*>(texts[i]), target)) {
                EXPECT_FALSE(overlaps(stem, boxes[i]) && !underTarget)
                    << "the arrow at " << target->name() << " hides \"" << texts[i]->text() << "\" " << moment << "\n"
                    << driver_.dump();
            }
        }
        // A node request has effects of its own elsewhere (the shop then sells only what was asked for).
        for (const auto& [name, id] : kSpeedups) {
            if (const engine::Node* node = driver_.shows("SpeedupView") ? pointedAt(name, id) : nullptr;
                node && node == target) {
                spedUp_.push_back(id);
            }
        }
        expectTipOnTarget(*target, moment);
    }

    /// Where a target shows: the opaque part of its largest picture where it takes its taps, and that picture whole,
    /// whose rim a tip must come past.
    struct TipArea {
        Rect shown;
        Rect whole;
    };

    /// What shows of a node target where it takes its taps, `touch`: the opaque part of its largest picture, its frame
    /// or its ground, but those of a badge that stands out of it; its touch box where it draws none.
    static TipArea drawnTarget(const engine::Node& target, const Rect& touch) {
        std::optional<TipArea> frameBox;
        const auto add = [&](const engine::Node& node, const auto& self) -> void {
            if (!node.isVisible()) {
                return;
            }
            const engine::SpriteFrame* frame = nullptr;
            if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
                frame = sprite->frame();
            } else if (const auto* slice = dynamic_cast<const engine::NineSlice*>(&node)) {
                frame = slice->frame();
            }
            const std::optional<Rect> opaque = frame ? opaqueArea(*frame) : std::nullopt;
            if (opaque && node.contentSize().width > 0 && node.contentSize().height > 0) {
                // A stretched frame keeps its clear margins as they are drawn at its edges.
                const engine::Size whole = frame->originalSize();
                const engine::Size size = node.contentSize();
                const bool sliced = dynamic_cast<const engine::NineSlice*>(&node);
                const engine::Point low = sliced ? opaque->origin
                                                 : engine::Point{opaque->minX() * size.width / whole.width,
                                                                 opaque->minY() * size.height / whole.height};
                const engine::Point high = sliced ? engine::Point{size.width - (whole.width - opaque->maxX()),
                                                                  size.height - (whole.height - opaque->maxY())}
                                                  : engine::Point{opaque->maxX() * size.width / whole.width,
                                                                  opaque->maxY() * size.height / whole.height};
                const engine::Point a = node.toWorld(low);
                const engine::Point b = node.toWorld(high);
                const Rect picture{{std::min(a.x, b.x), std::min(a.y, b.y)},
                                   {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
                const Rect box = picture.intersection(touch);
                if (box.size.width > 0 && box.size.height > 0 &&
                    (!frameBox ||
                     box.size.width * box.size.height > frameBox->shown.size.width * frameBox->shown.size.height)) {
                    frameBox = TipArea{box, picture};
                }
            }
            for (const engine::Node* child : node.children()) {
                const Rect box = child->worldBoundingBox();
                if (!(hasWords(*child) && box.intersection(touch) != box)) {
                    self(*child, self);
                }
            }
        };
        add(target, add);
        return frameBox.value_or(TipArea{touch, touch});
    }

    /// What the tip of the arrow at the overlay's target must reach: the target itself as it is drawn, where it takes
    /// the tap, and a building's bubble, which takes it as well.
    static TipArea tipAreaOf(const engine::Node& target) {
        const Rect touch = TutorialView::sharedInstance()->getRectFromTouchRect();
        const TipArea drawn = drawnTarget(target, touch);
        const auto* building = dynamic_cast<const CityBuildingView*>(&target);
        if (!building || building->bubbleWorldBox().size.height <= 0) {
            return drawn;
        }
        const Rect bubble = building->bubbleWorldBox();
        return {drawn.shown.united(bubble), drawn.whole.united(bubble)};
    }

    /// From the first frame in which the arrow of a new target shows, over its first sway, its tip comes onto the
    /// target: it stands there from the start of its step, not only once the step has settled. `before` is the
    /// target that the step before pointed at.
    void expectTipOnTargetFromTheFirstFrame(const engine::Node* before, const std::string& moment) {
        const TutorialView& overlay = *TutorialView::sharedInstance();
        for (float left = kFirstFramesSeconds; left > 0; left -= drive::Driver::kFrameSeconds) {
            engine::Node* target = overlay.getTarget();
            const engine::Sprite* arrow = overlay.getArrow();
            if (target && target != before && target->parent() && arrow && arrow->parent() && arrow->isShown()) {
                expectTipOnTarget(*target, moment + " from its first frame");
                return;
            }
            driver_.advance(drive::Driver::kFrameSeconds);
        }
    }

    /// Over one whole sway, in frames of the screen's rate, the arrow's tip as drawn comes to stand on its target as
    /// it is drawn, past the rim of its picture: on the button, the cell or the building that the step asks the player
    /// to tap, not on its edge.
    void expectTipOnTarget(const engine::Node& target, const std::string& moment) {
        const TutorialView& overlay = *TutorialView::sharedInstance();
        // The picture's clear rim under its tip, which the player does not see.
        static const std::optional<float> rim = clearRimAtBottom("arrow.png");
        ASSERT_TRUE(rim) << "no atlas holds the arrow's picture";
        // How far inside the area the tip stands, from the edge that it comes over from its side; outside, how far off
        // it, less than nought.
        const auto depth = [](engine::Point tip, const Rect& area, TutorialArrowLocation side) {
            const float dx = std::max({area.minX() - tip.x, 0.f, tip.x - area.maxX()});
            const float dy = std::max({area.minY() - tip.y, 0.f, tip.y - area.maxY()});
            return dx > 0 || dy > 0      ? -std::hypot(dx, dy)
                   : side == ARROW_LEFT  ? tip.x - area.minX()
                   : side == ARROW_RIGHT ? area.maxX() - tip.x
                   : side == ARROW_TOP   ? area.maxY() - tip.y
                                         : tip.y - area.minY();
        };
        // Where the target stands in each frame, which it may leave meanwhile, as under a camera that glides: the
        // frame in which the tip comes farthest onto it, how far that is, and how far past the rim of its picture.
        std::optional<std::pair<engine::Point, TipArea>> nearest;
        float deepest = 0;
        float pastRim = 0;
        // As drawn: the tip, the lowest opaque pixel of the arrow's picture, touches an opaque pixel of the target's
        // pictures (or its bubble's) in some frame of the sway; and the arrow covers no word or number of the target's
        // or the HUD's in any.
        std::optional<engine::Point> untouched;
        bool touched = false;
        std::set<std::string> hidden;
        const std::vector<const engine::Node*> hud = hudWithWords(target);
        for (float left = kSwaySeconds; left > 0; left -= drive::Driver::kFrameSeconds) {
            const engine::Sprite* arrow = overlay.getArrow();
            // The step moved on meanwhile, or its arrow went.
            if (!arrow || !arrow->parent() || overlay.getTarget() != &target) {
                return;
            }
            const engine::Point tip = arrow->toWorld({arrow->contentSize().width / 2, *rim});
            const TipArea area = tipAreaOf(target);
            const Rect nearTip{{tip.x - kTouchReach - 1, tip.y - kTouchReach - 1},
                               {2 * kTouchReach + 2, 2 * kTouchReach + 2}};
            if (!touched && DrawnPixels({&target}, nearTip.intersection(area.whole), DrawnPixels::Of::Pictures, arrow)
                                .reaches(tip, kTouchReach)) {
                touched = true;
            }
            untouched = tip;
            const DrawnPixels arrowPixels(*arrow);
            for (const engine::Text* words : textsBeside(target, hud, arrowPixels.box())) {
                if (arrowPixels.meets(DrawnPixels(*dynamic_cast<const engine::Node*>(words), arrowPixels.box(),
                                                  DrawnPixels::Of::Texts))) {
                    hidden.insert(words->text());
                }
            }
            // A count stands on its plate, which the arrow leaves in sight as well.
            for (const engine::Node* badge : badgesBeside(target, hud, arrowPixels.box())) {
                if (arrowPixels.meets(DrawnPixels({badge}, arrowPixels.box(), DrawnPixels::Of::All, arrow))) {
                    hidden.insert("the count of " + badge->parent()->name());
                }
            }
            const TutorialArrowLocation side = overlay.getArrowLocation();
            if (const float inside = depth(tip, area.shown, side); !nearest || inside > deepest) {
                nearest = {tip, area};
                deepest = inside;
                pastRim = depth(tip, area.whole, side);
            }
            driver_.advance(drive::Driver::kFrameSeconds);
        }
        EXPECT_TRUE(touched) << "in no frame of its sway does the arrow's drawn tip, last at " << untouched->x << ","
                             << untouched->y << ", touch a drawn pixel of its target " << typeid(target).name() << " "
                             << target.name() << " " << moment;
        EXPECT_THAT(hidden, testing::IsEmpty()) << "the arrow at " << target.name() << " covers these words " << moment;
        const auto& [tip, area] = *nearest;
        const Rect& shown = area.shown;
        EXPECT_GT(deepest, -1) << "at the nearest point of its sway the arrow's tip " << tip.x << "," << tip.y
                               << " stands " << -deepest << " off its target " << typeid(target).name() << " "
                               << target.name() << " at " << shown.minX() << "," << shown.minY() << " "
                               << shown.size.width << "x" << shown.size.height << " " << moment;
        // A picture's dark rim is a few pixels wide: a tip that comes no farther seems to stop at the target's edge.
        const Rect& whole = area.whole;
        const float rimWidth = std::min({scaled(kBorderInset) / 2, whole.size.width / 2, whole.size.height / 2});
        EXPECT_GT(pastRim, rimWidth - 1) << "at the nearest point of its sway the arrow's tip " << tip.x << "," << tip.y
                                         << " comes only " << pastRim << " past the edge of its target "
                                         << typeid(target).name() << " " << target.name() << " drawn at "
                                         << whole.minX() << "," << whole.minY() << " " << whole.size.width << "x"
                                         << whole.size.height << " " << moment;
    }

    /// The parts of the HUD whose words an arrow must leave in sight, as they show.
    std::vector<const engine::Node*> hudWithWords(const engine::Node& target) {
        std::vector<const engine::Node*> parts;
        for (const auto names :
             {std::span<const char* const>(kPlate), std::span<const char* const>(kCounters),
              std::span<const char* const>(kChatAndBar), std::span<const char* const>(kHudButtons)}) {
            for (const char* name : names) {
                if (const engine::Node* part = driver_.find(name); part && part != &target && part->isVisible()) {
                    parts.push_back(part);
                }
            }
        }
        return parts;
    }

    /// The words and numbers of the target and of those parts of the HUD whose boxes meet `area`.
    static std::vector<const engine::Text*> textsBeside(const engine::Node& target,
                                                        const std::vector<const engine::Node*>& hud, const Rect& area) {
        std::vector<const engine::Text*> texts;
        std::vector<Rect> boxes;
        const auto collect = [&](const engine::Node& node) {
            if (const auto* text = dynamic_cast<const engine::Text*>(&node); text && !text->text().empty()) {
                texts.push_back(text);
                boxes.push_back(node.worldBoundingBox());
            }
            collectTexts(node, {{}, engine::Director::instance().windowSize()}, texts, boxes);
        };
        collect(target);
        for (const engine::Node* part : hud) {
            collect(*part);
        }
        std::vector<const engine::Text*> near;
        for (size_t i = 0; i < texts.size(); ++i) {
            if (overlaps(boxes[i], area)) {
                near.push_back(texts[i]);
            }
        }
        return near;
    }

    /// The counts on their plates under the target and those parts of the HUD whose boxes meet `area`: small nodes, or
    /// holders of no size of their own, that show a picture and words.
    static std::vector<const engine::Node*> badgesBeside(const engine::Node& target,
                                                         const std::vector<const engine::Node*>& hud,
                                                         const Rect& area) {
        std::vector<const engine::Node*> badges;
        const auto collect = [&](const engine::Node& node, const auto& self) -> void {
            for (const engine::Node* child : node.children()) {
                if (!child->isVisible()) {
                    continue;
                }
                const auto shows = [child](const auto& is) {
                    return std::any_of(child->children().begin(), child->children().end(),
                                       [&is](const auto& each) { return each->isVisible() && is(*each); });
                };
                const bool small =
                    child->contentSize().width <= kBadgeSize.width && child->contentSize().height <= kBadgeSize.height;
                if (small && shows([](const engine::Node& each) {
                        return dynamic_cast<const engine::Sprite*>(&each) ||
                               dynamic_cast<const engine::NineSlice*>(&each);
                    }) &&
                    shows([](const engine::Node& each) {
                        const auto* text = dynamic_cast<const engine::Text*>(&each);
                        return text && !text->text().empty();
                    }) &&
                    overlaps(drawnBox(*child), area)) {
                    badges.push_back(child);
                    continue;
                }
                self(*child, self);
            }
        };
        collect(target, collect);
        for (const engine::Node* part : hud) {
            collect(*part, collect);
        }
        return badges;
    }

    /// Where the arrow's picture shows, without its clear rim, in the world.
    static Rect drawnArrow(const engine::Sprite& arrow) {
        const std::optional<Rect> opaque = arrow.frame() ? opaqueArea(*arrow.frame()) : std::nullopt;
        if (!opaque) {
            return arrow.worldBoundingBox();
        }
        const engine::Size whole = arrow.frame()->originalSize();
        const engine::Size size = arrow.contentSize();
        std::optional<Rect> box;
        for (const engine::Point corner :
             {opaque->origin, engine::Point{opaque->maxX(), opaque->minY()},
              engine::Point{opaque->minX(), opaque->maxY()}, engine::Point{opaque->maxX(), opaque->maxY()}}) {
            const engine::Point at =
                arrow.toWorld({corner.x * size.width / whole.width, corner.y * size.height / whole.height});
            const Rect point{at, {0, 0}};
            box = box ? box->united(point) : point;
        }
        return *box;
    }

    /// What the arrow draws is held against a price's whole box.
    void expectArrowOffPrice(const std::string& moment) {
        const TutorialView& overlay = *TutorialView::sharedInstance();
        const TutorialPaperLayer* hint = overlay.getHintTextLayer();
        const engine::Sprite* arrow = overlay.getArrow();
        if (!hint || !hint->parent() || !hint->isVisible() || !arrow || !arrow->parent()) {
            return;
        }
        const int64_t id = hint->getLocId().value;
        for (auto [subjects, end] = kHintSubjects.equal_range(id); subjects != end; ++subjects) {
            const engine::Node* window = driver_.find(subjects->second.window);
            for (const std::string& subject : subjects->second.nodes) {
                const engine::Node* node = window ? driver_.find(subjects->second.window + "/" + subject) : nullptr;
                if (subject == "commonStatePricePanel" && node && isWithin(overlay.getTarget(), window)) {
                    for (const engine::Node* figure : node->children()) {
                        const Rect drawn = drawnArrow(*arrow);
                        EXPECT_FALSE(figure->isVisible() && overlaps(drawn, figure->worldBoundingBox()))
                            << "the arrow of the hint " << id << " at " << drawn.minX() << "," << drawn.minY()
                            << " covers " << subject << "'s " << figure->name() << " at "
                            << figure->worldBoundingBox().minX() << "," << figure->worldBoundingBox().minY() << " "
                            << figure->worldBoundingBox().size.width << "x" << figure->worldBoundingBox().size.height
                            << " " << moment;
                    }
                }
            }
        }
    }

    void expectStepClear(const std::string& moment) {
        expectHintClear(moment);
        expectArrowOffPrice(moment);
        expectOneArrowOnTarget(moment);
        if (const auto name = kNamesSpoken.find(lastHint_); name != kNamesSpoken.end() && driver_.shows(name->second)) {
            named_.push_back(lastHint_);
        }
    }

    /// Reads each step as long as the patient player does before doing what it asks.
    void followLessons() {
        float idle = 0;
        int steps = 0;
        // Whether the player has just done what a step asked, so that the next step's arrow is to come.
        bool acted = true;
        while ((!lessons().isAllTutorialsCompleted() || locked()) &&
               (!stopAfter_ || lessons().getCompletedTutorialId() != *stopAfter_)) {
            if (std::exchange(acted, false)) {
                expectTipOnTargetFromTheFirstFrame(
                    tapped_, "in lesson " + std::to_string(lessons().getNextTutorialId()) + atShape());
            }
            settle();
            driver_.advance(1);
            const std::string moment = "in lesson " + std::to_string(lessons().getNextTutorialId()) + atShape();
            expectStepClear(moment + " as it shows");
            // Before the player does what a step asks that no restart has met yet, the game is quit and started
            // again, and its first step is looked at a while, at each shape of the sweep.
            if (restartAtEachStep_ && lessons().getNextTutorialId() >= restartFrom_ &&
                lessons().getNextTutorialId() <= restartUntil_ && unlocked() && unlocked()->parent() &&
                unlocked() != tapped_ && restartedSteps_.insert(stepKey()).second) {
                restartAtEveryShape("in lesson " + std::to_string(lessons().getNextTutorialId()));
                continue;
            }
            if (asksSomething() && !restartAtEachStep_) {
                shot("lesson-" + std::to_string(lessons().getNextTutorialId()) + "-step-" + std::to_string(++steps));
                read(moment);
                settle();
                shot("lesson-" + std::to_string(lessons().getNextTutorialId()) + "-step-" + std::to_string(steps) +
                     "-read");
                expectStepClear(moment + " once read");
            }
            if (driver_.shows("TutorialWindow/beginButton")) {
                driver_.tap("TutorialWindow/beginButton");
            } else if (driver_.shows("TutorialPaperLayer/beginButton")) {
                driver_.tap("TutorialPaperLayer/beginButton");
            } else if (engine::Node* target = unlocked(); target && target->parent() && target != tapped_) {
                try {
                    tapTarget(*target);
                } catch (const drive::Failure& failure) {
                    FAIL() << failure.what() << " " << moment << "\n" << driver_.dump();
                }
                tapped_ = target;
            } else {
                idle += 1;
                ASSERT_LT(idle, kPatienceSeconds) << "the lessons hang\n" << driver_.dump();
                // A target that took its tap and stays has not been taken up yet.
                if (idle > 5) {
                    tapped_ = nullptr;
                }
                continue;
            }
            idle = 0;
            acted = true;
        }
    }

    /// At a step that no restart has met yet: at the shape that shows it, the game is quit and started again, and the
    /// step that it comes back to is looked at a while. Then, for each other shape of the sweep in turn, the game is
    /// quit and opened again at that shape, from what the server and the data folder hold at this point, which brings
    /// it to this step without playing the line again, and there it is quit and started again likewise and looked at
    /// as at the first. The line goes on at the last shape.
    void restartAtEveryShape(const std::string& lesson) {
        for (size_t turn = 0; turn < sweep_.size(); ++turn) {
            const Shape& shape = sweep_[(shapeNow_ + turn) % sweep_.size()];
            const std::string at = lesson + " at " + sizeName(shape);
            if (turn > 0) {
                reopenAt({shape.width, shape.height});
                tapped_ = nullptr;
                // As the step shows once the game has come up, for its hint to be found again after the restart.
                settle();
                driver_.advance(1);
            }
            restartOnce(at);
            // As the line looks at the step once it goes on, which it does at the last shape.
            if (turn + 1 < sweep_.size()) {
                settle();
                driver_.advance(1);
                expectStepClear(at + " as it shows");
            }
            expectBannersClear(at + " after a restart");
        }
        shapeNow_ = (shapeNow_ + sweep_.size() - 1) % sweep_.size();
    }

    /// Where the sweep's game stands now, for a message: " at 1280x720".
    std::string atShape() const { return sweep_.empty() ? "" : " at " + sizeName(sweep_[shapeNow_]); }

    /// The game is quit and started again at the shape that it has, and the step that it comes back to looked at a
    /// while: its arrow from the first frame on, and its hint where it stood before, when that step comes back.
    void restartOnce(const std::string& moment) {
        const std::string key = stepKey();
        const std::optional<Rect> fresh = hintPaper();
        dropAndAwaitCity();
        tapped_ = nullptr;
        expectTipOnTargetFromTheFirstFrame(nullptr, moment + " after a restart");
        driver_.advance(1);
        expectOneArrowOnTarget(moment + " after a restart");
        step(kGlanceSeconds);
        expectOneArrowOnTarget(moment + " a while after a restart");
        // The same step shows its hint where it showed before the game was quit, whatever came and went then.
        if (const std::optional<Rect> again = hintPaper(); fresh && again && stepKey() == key) {
            EXPECT_LT(std::abs(again->minX() - fresh->minX()) + std::abs(again->minY() - fresh->minY()), 1)
                << "the hint " << key << " stands at " << again->minX() << "," << again->minY()
                << " after a restart, at " << fresh->minX() << "," << fresh->minY() << " before, " << moment << "\n"
                << driver_.dump();
        }
    }

    /// As the patient player rests, the eyes on the hint all along: the first seconds, when a banner comes and goes,
    /// in short frames, then in frames of a few seconds.
    void read(const std::string& moment) {
        // Once the player has found it, a hint stays where it is, under the eyes and the finger.
        std::optional<Rect> found;
        const engine::Node* target = unlocked();
        const auto expectStill = [&](const std::string& when) {
            const TutorialPaperLayer* hint = TutorialView::sharedInstance()->getHintTextLayer();
            // A new target is a new step, against which the hint is placed afresh.
            if (!hint || !hint->parent() || !hint->isVisible() || std::exchange(target, unlocked()) != unlocked()) {
                found.reset();
            }
            if (!hint || !hint->parent() || !hint->isVisible()) {
                return;
            }
            const Rect paper = hint->getTextBox()->worldBoundingBox();
            const bool moved =
                found && (std::abs(paper.minX() - found->minX()) >= 1 || std::abs(paper.minY() - found->minY()) >= 1);
            // It makes way only for what came to stand where it was.
            EXPECT_TRUE(!moved || wouldCover(*found))
                << "the hint " << hint->getLocId().value << " moves from " << found->minX() << "," << found->minY()
                << " to " << paper.minX() << "," << paper.minY() << " though nothing came there " << when << "\n"
                << driver_.dump();
            found = paper;
        };
        for (float left = kGlanceSeconds; left > 0; left -= kGlanceFrameSeconds) {
            step(kGlanceFrameSeconds);
            expectHintClear(moment + " while read");
            expectStill(moment + " while read");
            expectBannersClear(moment + " while read");
        }
        for (float left = kReadingSeconds - kGlanceSeconds; left > 0; left -= kReadFrameSeconds) {
            step(kReadFrameSeconds);
            expectHintClear(moment + " while read");
            expectStill(moment + " while read");
            expectBannersClear(moment + " while read");
        }
        // The last moments in frames of the screen's own rate, as the finger comes down.
        driver_.advance(0.5f);
    }

    bool asksSomething() {
        engine::Node* target = unlocked();
        return driver_.shows("TutorialWindow/beginButton") || driver_.shows("TutorialPaperLayer/beginButton") ||
               (target && target->parent() && target != tapped_);
    }

    /// The speed-up that each speed-up lesson leads to.
    static constexpr std::pair<TutorialGetNodeName, int64_t> kSpeedups[] = {
        {TutorialGetNodeName::SPEEDUP_ITEM_USE_BUTTON, kResearchSpeedupItem},
        {TutorialGetNodeName::SPEEDUP_ITEM_USE_BUTTON, kRecruitSpeedupItem},
        {TutorialGetNodeName::SPEEDUP_BUTTON, 0},
    };

    /// Where the hint's paper stands, while one shows.
    static std::optional<Rect> hintPaper() {
        const TutorialPaperLayer* hint = TutorialView::sharedInstance()->getHintTextLayer();
        if (!hint || !hint->parent() || !hint->isVisible()) {
            return std::nullopt;
        }
        return hint->getTextBox()->worldBoundingBox();
    }

    /// The step that shows: its lesson, its hint and what it points at.
    std::string stepKey() {
        const TutorialPaperLayer* hint = TutorialView::sharedInstance()->getHintTextLayer();
        const engine::Node* target = unlocked();
        return std::to_string(lessons().getNextTutorialId()) + "|" +
               (hint && hint->parent() ? std::to_string(hint->getLocId().value) : "") + "|" +
               (driver_.shows("TutorialWindow/beginButton") ? "window" : "") + "|" +
               (target && target->parent() ? target->name() + typeid(*target).name() : "");
    }

    /// The shapes at which each step is met after a restart, and which of them the game has now.
    std::vector<Shape> sweep_;
    size_t shapeNow_ = 0;
    bool restartAtEachStep_ = false;
    /// The first and the last lesson in whose steps the game is started again, and the lesson after which the player
    /// stops.
    int64_t restartFrom_ = 0;
    int64_t restartUntil_ = TutorialModel::kNoTutorial;
    std::optional<int64_t> stopAfter_;
    std::set<std::string> restartedSteps_;
    std::vector<int64_t> seen_;
    std::vector<int64_t> spedUp_;
    /// The hint shown last, and those whose names were then seen on the screen.
    int64_t lastHint_ = 0;
    /// The lessons that hand out goods without a window of their own, and the hint that told each gift.
    std::map<int64_t, int64_t> giftsTold_ = {{kStorehouseLesson, 0}};
    std::vector<int64_t> named_;
    engine::Node* tapped_ = nullptr;
};

class LessonHintJourney : public LessonReader, public testing::WithParamInterface<LessonShape> {
protected:
    LessonHintJourney() : LessonReader(GetParam()) { tellShape(GetParam()); }

    /// The reader goes through the whole line, looking at every step and hint, and meets every hint of it.
    void readTheWholeLine();
};

TEST_P(LessonHintJourney, EveryStepPointsAtItsTargetAloneAndItsHintLeavesClearWhatItSpeaksOfForAReader) {
    readTheWholeLine();
}

/// The same reader at the shapes drawn at random in a run, one process each.
class LessonHintAtDrawnShape : public LessonHintJourney {};

TEST_P(LessonHintAtDrawnShape, EveryStepPointsAtItsTargetAloneAndItsHintLeavesClearWhatItSpeaksOfForAReader) {
    readTheWholeLine();
}

INSTANTIATE_TEST_SUITE_P(RandomShapes, LessonHintAtDrawnShape, testing::ValuesIn(drawnShapes()), lessonShapeName);

void LessonHintJourney::readTheWholeLine() {
    enterAs(kStartTimeMs);
    followLessons();
    // Every hint of the line was looked at: the speed-up lessons' too, whose processes outlast a reader.
    for (const int64_t id : {43620007, 43620003, 43620004, 43620011, 43617397, 43617401, 43617402, 43617421, 43620015,
                             43620016, 43620017}) {
        EXPECT_THAT(seen_, testing::Contains(id));
    }
    for (const auto& [name, id] : kSpeedups) {
        EXPECT_THAT(spedUp_, testing::Contains(id)) << "the speed-up lesson that ends on " << id << " was cut short";
    }
    for (const auto& [lesson, hint] : giftsTold_) {
        EXPECT_NE(hint, 0) << "the lesson " << lesson << " showed no hint";
    }
    for (const auto& [id, name] : kNamesSpoken) {
        EXPECT_THAT(named_, testing::Contains(id)) << name << " never showed after the hint " << id;
    }
}

/// The same player, who quits and starts the game again before each step that he has not seen after a restart, over
/// a stretch of the line that begins from the lessons before it, so that each takes the time of a short journey. The
/// lessons of the stretch that come before `first` are played without a restart, so that `first` comes after the
/// lesson before it as in a whole line, with what that leaves on the screen, and not fresh from a login. The line is
/// played once for several shapes: at each step the game is reopened at every shape of the group in turn, from the
/// server's player and the data folder as they stand there, and started again at each.
class LessonRestartArrowJourney : public LessonReader, public testing::WithParamInterface<Shapes> {
protected:
    LessonRestartArrowJourney() : LessonReader(GetParam().front()) {
        sweep_ = GetParam();
        tellShapes(sweep_);
    }

    void followWithRestarts(int64_t after, int64_t first, int64_t last) {
        if (after == 0) {
            enterAs(kStartTimeMs);
        } else {
            enterAfter(after, 5000);
        }
        restartAtEachStep_ = true;
        restartFrom_ = first;
        restartUntil_ = last;
        stopAfter_ = last;
        followLessons();
        EXPECT_GE(restartedSteps_.size(), static_cast<size_t>(last - first + 1)) << "too few steps met after a restart";
    }
};

TEST_P(LessonRestartArrowJourney, AfterARestartAtAnyStepOfTheFirstFiveLessonsTheArrowPointsAtItsTargetAlone) {
    followWithRestarts(0, 1, 5);
}

TEST_P(LessonRestartArrowJourney, AfterARestartAtAnyStepOfTheResearchAndTrainingTheArrowPointsAtItsTargetAlone) {
    followWithRestarts(4, 6, 9);
}

TEST_P(LessonRestartArrowJourney, AfterARestartAtAnyStepOfTheLastLessonsTheArrowPointsAtItsTargetAlone) {
    followWithRestarts(7, 10, 14);
}

/// How many shapes one process of a sweep takes in turn.
constexpr size_t kShapesAProcess = 4;

INSTANTIATE_TEST_SUITE_P(
    Shapes, LessonRestartArrowJourney,
    testing::ValuesIn(groupsOf({Shape{1024, 768}, Shape{1280, 720},  Shape{2000, 900},  Shape{1680, 720},
                                Shape{1600, 720}, Shape{1280, 960},  Shape{2340, 1080}, Shape{2400, 1080},
                                Shape{960, 720},  Shape{1600, 1200}, Shape{2560, 1080}, Shape{1366, 768},
                                Shape{1440, 900}, Shape{1536, 864},  Shape{1600, 900},  Shape{1920, 1200},
                                Shape{1400, 650}, Shape{2280, 1080}, Shape{1136, 640},  Shape{2532, 1170}},
                               kShapesAProcess)),
    shapesName);

constexpr int kOreMine = 7;

int64_t oreOf(sandbox::Realm& realm) {
    for (const cm::Account& account : realm.city().accounts()) {
        if (account.resource() == cm::ORE) {
            return account.count();
        }
    }
    return 0;
}

/// The texts that float up from a building, but their dark rims.
std::vector<std::string> floatsOver(const engine::Node& node) {
    std::vector<std::string> texts;
    for (const engine::Node* child : node.children()) {
        if (const auto* label = dynamic_cast<const engine::Text*>(child);
            label && child->isVisible() && child->name() != "messageRim" && !label->text().empty() &&
            label->text()[0] == '+') {
            texts.push_back(label->text());
        }
        for (std::string& text : floatsOver(*child)) {
            texts.push_back(std::move(text));
        }
    }
    return texts;
}

TEST_F(LessonJourney, TheFirstCollectionFloatsUpWhatTheServerCreditedForIt) {
    enterAs(kStartTimeMs);
    driver_.wait("TutorialWindow/beginButton");
    driver_.advance(2);
    driver_.tap("TutorialWindow/beginButton");
    settle();
    driver_.advance(1);
    const CityBuildingView& mine = buildingView(kOreMine);
    ASSERT_TRUE(mine.isCanCollect());
    // By the time the request arrives the mine has dug a little more than it showed at the tap.
    int64_t before = 0;
    server().with([&](sandbox::Realm& realm) {
        before = oreOf(realm);
        for (go::Building& building : *realm.city().mutable_building()) {
            for (pb::process::Process& process : *building.mutable_processes()) {
                if (building.id() == kOreMine && process.processtype() == pb::process::MINING) {
                    process.set_startvalue(process.startvalue() + 1);
                }
            }
        }
    });
    driver_.tap(mine.bubbleWorldBox().center());
    settle();
    driver_.advance(0.2f);
    int64_t credited = 0;
    server().with([&](sandbox::Realm& realm) { credited = oreOf(realm) - before; });
    ASSERT_GT(credited, 0);
    EXPECT_THAT(floatsOver(mine), testing::ElementsAre("+" + std::to_string(credited))) << driver_.dump();
}

TEST_P(LessonHintJourney, TheFirstCollectArrowReachesIntoTheMinesBubbleAndLeavesItsFloatInSight) {
    enterAs(kStartTimeMs);
    driver_.wait("TutorialWindow/beginButton");
    driver_.advance(2);
    driver_.tap("TutorialWindow/beginButton");
    settle();
    driver_.advance(1);
    const CityBuildingView& mine = buildingView(kOreMine);
    const Rect bubble = mine.bubbleWorldBox();
    ASSERT_GT(bubble.size.height, 0);
    const engine::Sprite* arrow = TutorialView::sharedInstance()->getArrow();
    ASSERT_TRUE(arrow && arrow->parent());
    // Over a whole sway, in frames of the screen's rate: at its nearest the tip stands inside the bubble's rim.
    float nearest = std::numeric_limits<float>::max();
    for (float left = 1.5f; left > 0; left -= 1.f / 30) {
        driver_.advance(1.f / 30);
        const engine::Point tip = arrow->toWorld({arrow->contentSize().width / 2, 0});
        EXPECT_NEAR(tip.x, bubble.midX(), 1);
        nearest = std::min(nearest, tip.y);
    }
    shot("lesson-collect-arrow");
    EXPECT_LE(nearest, bubble.maxY() - scaled(kBorderInset) + 1)
        << "the tip stays above the bubble's top " << bubble.maxY();
    EXPECT_GT(nearest, bubble.midY());

    // The float of what was collected rises beside the arrow, which stays over the mine, and reads whole.
    driver_.tap(bubble.center());
    for (float left = 2.5f; left > 0; left -= 0.1f) {
        driver_.advance(0.1f);
        if (std::abs(left - 1.5f) < 0.05f) {
            shot("lesson-collect-float");
        }
        // The next lesson points at the mine again, with an arrow of its own.
        const engine::Sprite* over = TutorialView::sharedInstance()->getArrow();
        if (!over || over->parent() != &mine) {
            continue;
        }
        const Rect box = over->worldBoundingBox();
        const Rect stem{{box.midX() - box.size.width / 4, box.minY()}, {box.size.width / 2, box.size.height}};
        for (const engine::Node* holder : mine.children()) {
            for (const engine::Node* part : holder->tag() == GraphicUtils::kMessageTag
                                                ? holder->children()
                                                : std::vector<engine::Ref<engine::Node>>()) {
                EXPECT_FALSE(part->isVisible() && overlaps(stem, part->worldBoundingBox()))
                    << "the arrow hides the float "
                    << (dynamic_cast<const engine::Text*>(part) ? dynamic_cast<const engine::Text*>(part)->text() : "");
            }
        }
    }
}

TEST_F(LessonJourney, AMineThatFillsAgainWhileThePlayerReadsTheUpgradeLessonOpensItsMenuOnTheFirstTap) {
    enterAs(kStartTimeMs);
    driver_.wait("TutorialWindow/beginButton");
    driver_.advance(2);
    driver_.tap("TutorialWindow/beginButton");
    settle();
    driver_.advance(1);
    const CityBuildingView& mine = buildingView(kOreMine);
    ASSERT_TRUE(mine.isCanCollect());
    driver_.tap(mine.bubbleWorldBox().center());
    settle();
    ASSERT_EQ(server().received<proto::TechPickUp_in>().size(), 1u);

    // Longer than the mine rests: it has ore to give again, which waits until the lesson is past the mine.
    driver_.leap(kReadingSeconds);
    EXPECT_FALSE(mine.isCanCollect());
    EXPECT_EQ(mine.bubbleWorldBox().size.height, 0);
    tapBuilding(kOreMine);
    settle();
    driver_.advance(0.5f);
    EXPECT_EQ(server().received<proto::TechPickUp_in>().size(), 1u);
    ASSERT_TRUE(pointedAt(TutorialGetNodeName::CONTEXT_MENU_UPGRADE_BUTTON)) << driver_.dump();
    EXPECT_FALSE(mine.isCanCollect()) << "the ore shows while the lesson points at Upgrade, where no tap collects it";

    driver_.tap(*pointedAt(TutorialGetNodeName::CONTEXT_MENU_UPGRADE_BUTTON));
    driver_.wait("BuildingUpgradeWindow");
    driver_.advance(0.5f);
    EXPECT_FALSE(mine.isCanCollect());
}

constexpr int kHall = 0;
constexpr int64_t kQuestHelpLesson = 5;
constexpr int64_t kResearchLesson = 6;
constexpr int kAcademy = 2;
constexpr int64_t kLastLesson = 14;
constexpr int64_t kFreshRecruits = 504;

/// Whether a passing arrow of the guide stands over the building; the lesson's own arrow is none.
bool isPointedAt(const CityBuildingView& building) {
    return std::any_of(building.children().begin(), building.children().end(), [](const auto& child) {
        return child->zOrder() == kTopZOrder && dynamic_cast<const engine::Sprite*>(child.get()) &&
               child.get() != TutorialView::sharedInstance()->getArrow();
    });
}

TEST_F(LessonJourney, AfterTheQuestHelpLessonsVisitTheResearchLessonsArrowStandsAlone) {
    enterAtLesson(kQuestHelpLesson);
    driver_.advance(0.5f);
    driver_.tap(*pointedAt(TutorialGetNodeName::HUD_QUEST_BUTTON));
    driver_.wait("QuestTable");
    driver_.advance(0.5f);
    driver_.tap("The Armourer's Craft");
    driver_.wait("QuestView");
    driver_.advance(0.5f);
    EXPECT_FALSE(isPointedAt(buildingView(kAcademy)));
    driver_.tap("QuestView/buttonAbout");
    settle();
    driver_.advance(1);
    shot("lesson-quest-visit");
    EXPECT_FALSE(driver_.shows("QuestView"));
    // The research is done in the academy, where the next lesson begins at once: its arrow takes the place of the one
    // that Show me put there.
    ASSERT_EQ(lessonUnderWay(), kResearchLesson);
    EXPECT_EQ(unlocked(), &buildingView(kAcademy));
    EXPECT_FALSE(isPointedAt(buildingView(kAcademy)));
    EXPECT_FALSE(isPointedAt(buildingView(kHall)));
}

TEST_F(LessonJourney, AfterTheLessonsVisitOpensTheTownHallAndShowsTheBarracksForARecruitment) {
    server().with([](sandbox::Realm& realm) {
        for (pb::quest::QuestEntity& quest : *realm.player().mutable_userquestsentity()->mutable_quests()) {
            if (quest.id() == kFreshRecruits) {
                quest.set_status(pb::quest::QUESTSTATUS_AVAILABLE);
                for (pb::quest::QuestObjectiveEntity& objective : *quest.mutable_objectives()) {
                    objective.set_status(pb::quest::QUESTOBJECTIVESTATUS_AVAILABLE);
                }
            }
        }
    });
    enterAs(kStartTimeMs, kLastLesson);
    ASSERT_FALSE(locked());
    driver_.tap("questButton");
    driver_.wait("QuestTable");
    driver_.advance(0.5f);
    driver_.tap("A Town Fit for a Lord");
    driver_.wait("QuestView");
    driver_.tap("QuestView/buttonAbout");
    driver_.advance(0.5f);
    shot("quest-visit-hall");
    EXPECT_FALSE(driver_.shows("QuestView"));
    EXPECT_TRUE(driver_.shows("Town Hall")) << driver_.dump();

    driver_.back();
    driver_.advance(0.5f);
    driver_.tap("questButton");
    driver_.wait("QuestTable");
    driver_.advance(0.5f);
    driver_.tap("Fresh Recruits");
    driver_.wait("QuestView");
    driver_.tap("QuestView/buttonAbout");
    driver_.advance(0.5f);
    shot("quest-visit-barracks");
    EXPECT_FALSE(driver_.shows("QuestView"));
    const Building* barracks = Client::sharedInstance()->getCurCity()->getBuildingByTypeID(1700);
    ASSERT_TRUE(barracks);
    EXPECT_TRUE(isPointedAt(*barracks->getBuildingView()));
}

TEST_P(LessonHintJourney, TheArrowAtAFinishedQuestsCollectSwaysClearOfItsPrizes) {
    enterAs(kStartTimeMs, 3);
    driver_.tap(*pointedAt(TutorialGetNodeName::HUD_QUEST_BUTTON));
    driver_.wait("QuestTable");
    driver_.advance(0.5f);
    driver_.tap("Deeper Shafts");
    driver_.wait("QuestView");
    driver_.advance(0.5f);
    ASSERT_EQ(unlocked(), driver_.find("QuestView/buttonConfirm")) << driver_.dump();
    shot("lesson-quest-collect");
    const Rect prizes = drawnBox(*driver_.find("QuestView/horizontalLayer"));
    ASSERT_GT(prizes.size.width, 0);
    // Over a whole sway, in frames of the screen's rate.
    for (float left = 1.5f; left > 0; left -= drive::Driver::kFrameSeconds) {
        driver_.advance(drive::Driver::kFrameSeconds);
        const engine::Sprite* arrow = TutorialView::sharedInstance()->getArrow();
        ASSERT_TRUE(arrow && arrow->parent());
        const Rect box = arrow->worldBoundingBox();
        const bool upright = box.size.height >= box.size.width;
        const Rect stem =
            upright ? Rect{{box.midX() - box.size.width / 4, box.minY()}, {box.size.width / 2, box.size.height}}
                    : Rect{{box.minX(), box.midY() - box.size.height / 4}, {box.size.width, box.size.height / 2}};
        ASSERT_FALSE(overlaps(stem, prizes)) << "the arrow at Collect lies over the prizes\n" << driver_.dump();
    }
    expectOneArrowOnTarget("at Collect");
}

/// The training lesson's two Train taps on a screen of one shape: one hint over both steps, whose arrow changes side.
using LessonTrainHintJourney = LessonHintJourney;

TEST_P(LessonTrainHintJourney, TheHintOfTheTwoTrainStepsStaysWhereItIsReadWhileTheArrowMovesToTheSecondTrain) {
    constexpr int kBarracks = 1;
    constexpr int64_t kPikeman = 4993;
    constexpr char kHint[] =
        "TutorialPaperLayer/Pikemen are the cheapest troops. Tap Train, then tap Train again to train them.";
    enterAfter(7);
    tapBuilding(kBarracks);
    driver_.advance(0.5f);
    driver_.tap(*pointedAt(TutorialGetNodeName::CONTEXT_MENU_RECRUIT_BUTTON));
    driver_.wait("BarracksWindow");
    driver_.advance(0.5f);
    ASSERT_TRUE(driver_.shows(kHint)) << driver_.dump();
    engine::Node* train = pointedAt(TutorialGetNodeName::BARRACKS_CELL_HIRE_BUTTON, kPikeman);
    ASSERT_EQ(unlocked(), train);
    const TutorialView& overlay = *TutorialView::sharedInstance();
    const Rect first = overlay.getHintTextLayer()->getTextBox()->worldBoundingBox();
    const engine::Point firstArrow = overlay.getArrow()->worldBoundingBox().origin;
    const std::string shape =
        std::to_string(static_cast<int>(GetParam().width)) + "x" + std::to_string(static_cast<int>(GetParam().height));
    shot("train-first-" + shape);
    // Beside Train, within a fifth of the screen's smaller side, where the window makes room for it there.
    const engine::Size screen = engine::Director::instance().windowSize();
    const Rect trainBox = train->worldBoundingBox();
    const float apart = std::hypot(std::max({trainBox.minX() - first.maxX(), first.minX() - trainBox.maxX(), 0.f}),
                                   std::max({trainBox.minY() - first.maxY(), first.minY() - trainBox.maxY(), 0.f}));
    EXPECT_LE(apart, std::min(screen.width, screen.height) / 5)
        << "the hint at " << first.minX() << "," << first.minY() << " stands " << apart << " from Train at "
        << trainBox.minX() << "," << trainBox.minY() << "\n"
        << driver_.dump();
    // Not squeezed into the bar's row under the window: between the chat button and the bar, below the lower of their
    // tops.
    const engine::Node* chat = driver_.find("chatButton");
    const engine::Node* bar = driver_.find("hud");
    ASSERT_TRUE(chat && bar);
    const Rect chatBox = drawnBox(*chat);
    const Rect barBox = drawnBox(*bar);
    const Rect barsRow{chatBox.maxX(), 0, barBox.minX() - chatBox.maxX(), std::min(chatBox.maxY(), barBox.maxY())};
    EXPECT_FALSE(overlaps(first, barsRow))
        << "the hint at " << first.minX() << "," << first.minY() << " " << first.size.width << "x" << first.size.height
        << " stands in the bar's row at " << barsRow.minX() << "," << barsRow.minY() << " " << barsRow.size.width << "x"
        << barsRow.size.height << "\n"
        << driver_.dump();
    // Over the arrow's whole sway, at each Train.
    const auto readOver = [&](const std::string& moment) {
        for (float left = kGlanceSeconds; left > 0; left -= kGlanceFrameSeconds) {
            step(kGlanceFrameSeconds);
            expectHintClear(moment);
            expectOneArrowOnTarget(moment);
            const Rect paper = overlay.getHintTextLayer()->getTextBox()->worldBoundingBox();
            EXPECT_LT(std::abs(paper.minX() - first.minX()) + std::abs(paper.minY() - first.minY()), 1)
                << "the hint moves from " << first.minX() << "," << first.minY() << " to " << paper.minX() << ","
                << paper.minY() << " " << moment << "\n"
                << driver_.dump();
        }
    };
    readOver("at the first Train");
    driver_.tap(*train);
    settle();
    driver_.advance(0.5f);
    ASSERT_EQ(unlocked(), pointedAt(TutorialGetNodeName::BARRACKS_CELL_RECRUIT_BUTTON, kPikeman));
    ASSERT_TRUE(driver_.shows(kHint)) << driver_.dump();
    // The count's slider now stands left of Train, so the arrow takes its other side.
    EXPECT_NE(overlay.getArrow()->worldBoundingBox().origin.x, firstArrow.x);
    shot("train-second-" + shape);
    readOver("at the second Train");
}

INSTANTIATE_TEST_SUITE_P(Shapes, LessonTrainHintJourney,
                         testing::Values(LessonShape{1024, 768}, LessonShape{1280, 720}, LessonShape{1680, 720},
                                         LessonShape{1920, 864}, LessonShape{2000, 900}, LessonShape{960, 720},
                                         LessonShape{1366, 768}, LessonShape{1520, 680}, LessonShape{1494, 640}),
                         lessonShapeName);

INSTANTIATE_TEST_SUITE_P(Shapes, LessonHintJourney,
                         testing::Values(LessonShape{1024, 768}, LessonShape{1280, 720}, LessonShape{1560, 720},
                                         LessonShape{1680, 720}, LessonShape{2000, 900}, LessonShape{960, 720},
                                         LessonShape{1280, 960}, LessonShape{2340, 1080}, LessonShape{1440, 1080},
                                         LessonShape{1152, 864}, LessonShape{1800, 810}, LessonShape{1920, 1080},
                                         LessonShape{1600, 1200}, LessonShape{2560, 1080}, LessonShape{1366, 768},
                                         LessonShape{1280, 1024}, LessonShape{2400, 1080}, LessonShape{1440, 900},
                                         LessonShape{1536, 864}, LessonShape{1600, 900}, LessonShape{1920, 1200},
                                         LessonShape{2048, 1536}, LessonShape{1605, 709}, LessonShape{853, 640},
                                         LessonShape{896, 672}, LessonShape{1337, 825}, LessonShape{1250, 743},
                                         LessonShape{2575, 1310}, LessonShape{1999, 1443}),
                         lessonShapeName);

}  // namespace
