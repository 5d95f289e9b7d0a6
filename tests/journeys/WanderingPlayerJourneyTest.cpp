#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <cxxabi.h>
#include <gmock/gmock.h>

#include "army_command.pb.h"
#include "daily_event_command.pb.h"
#include "game.pb.h"
#include "guild_command.pb.h"
#include "postoffice_command.pb.h"
#include "quest_command.pb.h"

#include "engine/control/Button.h"
#include "engine/control/Control.h"
#include "engine/control/Menu.h"
#include "engine/control/TableView.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "journeys/MapWays.h"
#include "logic/model/Client.h"
#include "logic/model/GeometryDataConverter.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Army.h"
#include "logic/model/army/Column.h"
#include "logic/model/army/Unit.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/event/DailyEventModel.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/inventory/InventoryModel.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/model/window/WindowManagerOld.h"
#include "sandbox/Economy.h"
#include "sandbox/Realm.h"
#include "sandbox/features/Armies.h"
#include "sandbox/features/Clan.h"
#include "sandbox/features/Mail.h"
#include "sandbox/features/Troops.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/barracks/BarracksCell.h"
#include "screens/barracks/BarracksWindow.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/dailyevent/DailyEventWindow.h"
#include "screens/inventory/InventoryItemCell.h"
#include "screens/knowledge/CityStateKnowledge.h"
#include "screens/knowledge/KnoweledgeTableCell.h"
#include "screens/knowledge/KnoweledgeView.h"
#include "screens/map/MapView.h"
#include "screens/speedup/SpeedupView.h"
#include "support/JourneyTest.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/LayerPanZoom.h"
#include "ui/widget/MultiColumnTableView.h"
#include "ui/widget/alert/AlertBox.h"
#include "ui/window/ManageableTable.h"
#include "ui/window/button/LabelButton.h"
#include "ui/window/dialog/DialogWindow.h"

namespace {

using engine::Node;
using engine::Point;

constexpr int kSeeds = 30;
constexpr const char* kShapes[] = {"1024x768", "1280x720", "1680x720"};
constexpr int kSteps = 100;
/// Of a hundred steps, so many of each kind; the rest are taps on what the screen offers.
constexpr int kTapsAnywhere = 10;
constexpr int kBacks = 10;
/// Of a hundred taps on what the screen offers, so many go to a button of the HUD while the city shows.
constexpr int kHudTaps = 25;
constexpr const char* kHudButtons[] = {"postButton",      "armyButton",  "defenceButton",
                                       "inventoryButton", "questButton", "dailyEventButton",
                                       "mapButton",       "chatButton",  "notificationButton"};
/// Of a hundred taps on what the screen offers, so many may go to a building.
constexpr int kBuildingTaps = 30;
constexpr int kPauses = 12;
constexpr int kRestarts = 3;
/// Of a hundred steps from the idle city, so many see to an errand.
constexpr int kErrands = 14;
constexpr int kLongestPause = 40;
/// Now and then the player puts the phone away for a while, and raids and events come meanwhile.
constexpr int kLongPauseChance = 15;
constexpr int kLongestLongPause = 480;
constexpr int kPauseFrameSeconds = 20;
constexpr size_t kTrailLength = 30;
constexpr int kClanHouse = 39;
constexpr const char* kClanName = "Iron Wolves";
constexpr int64_t kKnight = 5007;
constexpr int64_t kPatrolKnights = 6;
constexpr cm::Resource kStores[] = {cm::GOLD, cm::WOOD, cm::ORE};
/// Of a hundred errands, so many go to a corner of the game: a building or a button of the HUD that leads off the
/// main paths, from which the next taps explore.
constexpr int kCornerErrands = 50;
/// Of a hundred other errands, so many start a piece of work and leave a question about it open while it runs.
constexpr int kWorkErrands = 30;
/// Of a hundred errands left, so many open a chest of the bag or collect a quest's prize.
constexpr int kPrizeErrands = 30;
/// The bag's chest, which its key opens.
constexpr int64_t kChest = 900;
/// Of a hundred errands, so many send an army at a daily event's camp.
constexpr int kArmyErrands = 40;
/// Of a hundred errands left, so many collect a daily task's keys, or open the daily chest that ten keys fill.
constexpr int kDailyTaskErrands = 25;
/// Of a hundred steps from the idle city while an army at home holds a chest, so many open it.
constexpr int kChestWaitingErrands = 25;
/// The columns of an army sent, and the troops of each: below the hall's sixth level the second, third and fourth
/// columns must all hold troops.
constexpr int kSentColumns[] = {1, 2, 3};
constexpr int kTroopsAColumn = 5;
/// The rank that a third of the seeds have risen to.
constexpr int64_t kToldRank = 3;
constexpr int kBarracks = 1;
constexpr int kWarehouse = 4;
constexpr int kAcademy = 2;
constexpr int kTemple = 60;
constexpr int kTavern = 140;
constexpr int kMarket = 141;
/// Buildings whose upgrade is short: the town hall, whose new level has prizes, the warehouse and the treasury.
constexpr int kUpgradedBuildings[] = {0, kWarehouse, 9};
constexpr int kCornerBuildings[] = {kWarehouse, kAcademy, kTemple, kTavern, kMarket, kClanHouse};
constexpr const char* kCornerButtons[] = {"diamondButton",      "inventoryButton",     "tournamentButton",
                                          "specialEventButton", "contextActionButton", "dailyEventButton",
                                          "settingButton",      "defenceButton",       "mapButton"};

/// Buttons that may rightly change nothing, by the class of the view that holds them: those that their own screens
/// leave without an effect in a case, each with the words that say so, and those whose effect can hold already.
constexpr struct {
    const char* owner;
    const char* name;
    const char* why;
} kQuietButtons[] = {
    {"ArmyViewUnit", "buttonInfo", "The info button of an empty slot does nothing."},
    {"ArmyViewUnit", "buttonSelect",
     "Pressing the select button calls the stored selector on the stored target with the button and the control "
     "event, when one is stored; else nothing happens."},
    // Every frame's close button takes touches at one priority, so a window under another one still takes them.
    {"WindowBasisLayer", "closeButton", "A frame whose window is not on top of the stack closes nothing."},
    {"ArmyViewCannon", "buttonInfo", "The info button of an icon without a building does nothing."},
    // Every tab of the chat has the one handler.
    {"ChatView", "localButton",
     "Tab switching (\"onSectionButtonPress\", sender = a tab button): nothing when the "
     "sender's tag is the current tab."},
    {"ChatView", "localEngButton", "Tab switching: nothing when the sender's tag is the current tab."},
    {"ChatView", "localOtherButton", "Tab switching: nothing when the sender's tag is the current tab."},
    {"ChatView", "clanButton", "Tab switching: nothing when the sender's tag is the current tab."},
    {"ChatView", "eventButton", "Tab switching: nothing when the sender's tag is the current tab."},
    {"ChatView", "sendButton", "An empty text: finish the send (below) and clear the edit box; nothing is sent."},
    // A booster's count stops at its ends.
    {"BoostAddToArmy", "settingButton",
     "plusBoost() raises boostCount by 1 while it is below maxBoostCount; minusBoost() lowers it by 1 while it is "
     "above "
     "1"},
    {"ChatView", "privateButton",
     "\"onPrivateButtonPress\" (the \"#\"/\"@\" toggle): trim spaces at both ends of the edit box text; a leading "
     "\"@\" becomes \"#\", a leading \"#\" becomes \"@\"; put the text back."},
    {"CoordInputView", "goButton", "Invalid: both boxes are cleared; nothing else happens (no message)."},
    {"ValueLineCreator", "",
     "Object line of any other type: log the error \"[ValueLineCreator] press for this object type not "
     "implemented:%s\" with the type's enum name."},
    // Pages of the web open in the system's browser, outside the game.
    {"SettingView", "buttonTerms", "opens the terms' page."},
    {"SettingView", "buttonPrivacyPolicy", "opens the privacy policy's page."},
    // A text box's tap gives it the keyboard, which it may have already.
    {"engine::EditBox", "", "a tap gives the box the keyboard."},
    // The clear button empties the message: an empty one stays as it was.
    {"SupportWindow", "clearButton", "clearMessage(): the message becomes empty."},
    {"NewsCell", "pressButton",
     "selectNews(newsId): shows the article with that id in the preview and the detail page and marks its entry."},
    {"ResourceBar", "layerButton",
     "When no item matches, or the matching model is not purchasable, nothing else happens."},
    // The info button shows the window's help, which may show already.
    {"AdvancedWindow", "buttonInfo", "Callers connect their help handler to getButtonInfo()."},
    // A tap moves the thumb to the touch, within the range: a range of one value keeps it.
    {"engine::Slider", "", "a tap moves the thumb to the touch."},
    // A tab shows its page: the page shown already stays.
    {"TabButtonHud", "tabButton", "a tab's press selects its page."},
    {"AdvancedWindowTab", "", "a tab's press selects its page."},
};

/// A piece of work under way that a question can ask about.
struct Work {
    enum Kind { Research, Training, Construction, March } kind;
    /// The building that does it, or the army that marches.
    int64_t doer = 0;
    /// When a building's work is due; a march's end is left open.
    int64_t finishMs = 0;
};

/// The works under way, by a key that names each: "research 7f3a of building 2", "march of army 4".
using Works = std::map<std::string, Work>;

/// The questions that ask about a piece of work, by a text that they show. A speed-up window names its work itself.
constexpr struct {
    const char* text;
    Work::Kind work;
} kQuestionsAboutWork[] = {
    {"Speed up the research?", Work::Research}, {"Speed up the training under way", Work::Training},
    {"Finish building", Work::Construction},    {"All workers are busy", Work::Construction},
    {"Call this army back home?", Work::March}, {"Speed up the march", Work::March},
};
/// The question whether to stop a work, which asks about the work of the screen under it.
constexpr const char* kStopQuestion = "Stop the work? Only a part of its price is given back.";

/// Chooses the screen's shape before the game's window is made, by the seed.
struct Shape {
    explicit Shape(int seed) { setenv("VORN_SIZE", kShapes[seed % std::size(kShapes)], 1); }
};

/// What the player owns, as the server's save holds it.
struct Holdings {
    /// By name: "GOLD", "item 5", "troops 5007" (in the reserve, the garrison and every army together).
    std::map<std::string, int64_t> counts;
    /// The type of each item in the bag, by the item's id.
    std::map<int64_t, int64_t> itemTypes;
    /// The new levels whose prizes wait to be taken, by id.
    std::map<int64_t, go::UpdateObject> levelUps;
    std::set<int64_t> letters;
    int64_t clan = 0;
    int role = pb::guild::NOTINGUILD;
    /// The armies away from the garrison, by id: their troops, and whether they are at home.
    std::map<int, sandbox::Troops> armies;
    std::set<int> armiesHome;
    /// What each army carries: "GOLD", "chest 3" (a chest of the camps, by its type).
    std::map<int, std::map<std::string, int64_t>> loot;
    /// The type of each chest that an army carries, by the army and the chest's place in its loot.
    std::map<std::pair<int, int>, int64_t> chests;
    sandbox::Troops reserve;
    int64_t rank = 0;
    /// The daily chest that ten keys have filled, if any.
    int64_t dailyChestKeys = 0;
    /// The new ranks that the player has not been told of yet.
    int64_t ranksUntold = 0;
};

/// The name of a holding in `Holdings::counts`.
std::string holdingOf(cm::ObjectType type, int64_t spec) {
    switch (type) {
    case cm::OT_RESOURCE:
        return spec == cm::DIAMOND ? "diamonds" : cm::Resource_Name(static_cast<cm::Resource>(spec));
    case cm::OT_ITEM:
        return "item " + std::to_string(spec);
    case cm::OT_UNIT:
        return "troops " + std::to_string(spec);
    default:
        return "";
    }
}

/// The amounts that a text shows, as a player reads them: "1 500", "x20", "+800", "-400", "5/5", "12.5K", "15k".
std::vector<int64_t> figuresIn(const std::string& text) {
    std::vector<int64_t> figures;
    const auto digit = [&](size_t at) {
        return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
    };
    for (size_t at = 0; at < text.size();) {
        if (!digit(at)) {
            ++at;
            continue;
        }
        int64_t value = 0;
        for (;;) {
            while (digit(at)) {
                value = value * 10 + (text[at++] - '0');
            }
            // A thousands separator: a space, a no-break space or a comma before three more digits.
            const size_t gap = text.compare(at, 2, "\u00a0") == 0                         ? 2
                               : at < text.size() && (text[at] == ' ' || text[at] == ',') ? 1
                                                                                          : 0;
            if (gap > 0 && digit(at + gap) && digit(at + gap + 1) && digit(at + gap + 2) && !digit(at + gap + 3)) {
                at += gap;
                continue;
            }
            break;
        }
        figures.push_back(value);
        // A short form: "12.5K", "3M".
        double fraction = 0;
        double scale = 0.1;
        size_t end = at;
        if (end < text.size() && text[end] == '.' && digit(end + 1)) {
            for (++end; digit(end); ++end, scale /= 10) {
                fraction += (text[end] - '0') * scale;
            }
        }
        if (end < text.size() && std::string_view("KkMm").find(text[end]) != std::string_view::npos) {
            const double unit = text[end] == 'K' || text[end] == 'k' ? 1e3 : 1e6;
            figures.push_back(static_cast<int64_t>((static_cast<double>(value) + fraction) * unit + 0.5));
            at = end + 1;
        }
    }
    return figures;
}

Holdings holdingsIn(sandbox::Realm& realm) {
    Holdings held;
    for (const cm::Resource store : kStores) {
        for (const cm::Account& account : realm.city().accounts()) {
            if (account.resource() == store) {
                held.counts[cm::Resource_Name(store)] = account.count();
            }
        }
    }
    held.counts["diamonds"] = realm.user().diamonds();
    for (const go::Item& item : realm.user().items()) {
        held.counts["item " + std::to_string(item.itemtypeid())] += item.count();
        held.itemTypes[item.id()] = item.itemtypeid();
    }
    for (const go::UpdateObject& levelUp : realm.user().updates()) {
        held.levelUps[levelUp.id()] = levelUp;
    }
    const auto addTroops = [&](const sandbox::Troops& troops) {
        for (const auto& [type, count] : troops) {
            held.counts["troops " + std::to_string(type)] += count;
        }
    };
    for (const pb::unit::Unit& stack : realm.city().reserve()) {
        held.reserve[stack.unittypeid()] += stack.count();
    }
    addTroops(held.reserve);
    addTroops(sandbox::troopsOf(realm.city().defencearmy()));
    for (const pb::army::Army& army : realm.city().attackarmies()) {
        held.armies[army.id()] = sandbox::troopsOf(army);
        if (army.back()) {
            held.armiesHome.insert(army.id());
        }
        for (const cm::RobData& carried : army.loot()) {
            if (carried.type() == cm::OT_DROPBOX) {
                held.loot[army.id()]["chest " + std::to_string(carried.spec())] += 1;
                held.chests[{army.id(), carried.index()}] = carried.spec();
            } else if (carried.type() == cm::OT_RESOURCE && carried.stealvalue() > 0) {
                held.loot[army.id()][holdingOf(cm::OT_RESOURCE, carried.spec())] += carried.stealvalue();
            }
        }
        addTroops(held.armies[army.id()]);
    }
    for (const go::Letter& letter : sandbox::inbox(realm)) {
        held.letters.insert(letter.id());
    }
    held.rank = realm.user().rank();
    held.dailyChestKeys = realm.user().taskdata().randomdropid() != 0 ? realm.user().taskdata().points() : 0;
    held.ranksUntold = realm.user().nextrankreceived();
    held.clan = sandbox::playerClanId(realm);
    if (const pb::guild::Guild* clan = sandbox::clanRecord(realm, held.clan)) {
        held.role = sandbox::roleIn(*clan, realm.user().id());
    }
    return held;
}

const char* kindName(Work::Kind kind) {
    switch (kind) {
    case Work::Research:
        return "research";
    case Work::Training:
        return "training";
    case Work::Construction:
        return "building work";
    case Work::March:
        return "march";
    }
    return "";
}

/// The works that the save holds under way at that time: a building's research, training, building or upgrade, and
/// the marches of armies not at home.
Works worksIn(sandbox::Realm& realm, int64_t nowMs) {
    Works works;
    for (const go::Building& building : realm.city().building()) {
        for (const pb::process::Process& process : building.processes()) {
            std::optional<Work::Kind> kind;
            switch (process.buildingstate()) {
            case pb::process::TECHUPGRADE:
                kind = Work::Research;
                break;
            case pb::process::PRODUCING:
                if (process.processoutput() == pb::process::TO_UNIT) {
                    kind = Work::Training;
                }
                break;
            case pb::process::BUILDING:
            case pb::process::BUILDINGUPGRADE:
                kind = Work::Construction;
                break;
            default:
                break;
            }
            if (kind && process.finishtimems() > nowMs) {
                works[std::string(kindName(*kind)) + " " + process.ftid() + " of building " +
                      std::to_string(building.id())] = {*kind, building.id(), process.finishtimems()};
            }
        }
    }
    for (const pb::army::Army& army : realm.city().attackarmies()) {
        if (!army.back()) {
            works["march of army " + std::to_string(army.id())] = {Work::March, army.id()};
        }
    }
    return works;
}

/// Lines that the game writes at the warning or error level as news of what the player does rather than as faults:
/// its version at the start, the tournament's state, lessons, building, the army help of a clan, rows touched, and a
/// tap on a value line that has no screen of its own.
constexpr const char* kNewsLines[] = {
    "WARNING | Build version",
    "WARNING | Update tournament state",
    "WARNING | Run tutorial (id",
    "WARNING | Complete tutorial (id",
    "WARNING | Prepare object for build",
    "WARNING | Confirm build object",
    "WARNING | Building count = ",
    "WARNING | ChatViewHelp::setData",
    "WARNING | ChatViewHelp::onButtonPress",
    "WARNING | ChatView::onGuildSendArmyHelp",
    "WARNING | [MapViewInterfaceAction] actionToInventory",
    "WARNING | MagicTowerTable::tableCellTouched",
    "WARNING | NotificationsRandomTable::tableCell",
    "WARNING | NotificationCellView::reinitWithNotification",
    "WARNING | UnitInfoView::onButtonInvisiblePress",
    "WARNING | [CG] KnoweledgeView released",
    "WARNING | [ARMY DELETE]",
    "WARNING | addAttackedObjectId",
    "WARNING | Divider:",
    " atlases, need to load ",
    "ERROR | [ValueLineCreator] press for this object type not implemented",
};

bool isFaultLine(const std::string& line) {
    if (std::ranges::any_of(kNewsLines, [&](const char* news) { return line.find(news) != std::string::npos; })) {
        return false;
    }
    for (const char* mark : {"Assertion failed", "ERROR |", "FATAL |", "WARNING |", "Undefined"}) {
        if (line.find(mark) != std::string::npos) {
            return true;
        }
    }
    return false;
}

/// The texts of a node and everything under it.
std::string textsUnder(const engine::Node& node) {
    std::string out;
    if (const auto* label = dynamic_cast<const engine::Text*>(&node)) {
        out += label->text() + "\n";
    }
    for (const auto& child : node.children()) {
        out += textsUnder(*child);
    }
    return out;
}

/// Hears every message that floats over the screen, however briefly it stays.
class Toasts : public PopupMessageListener {
public:
    ~Toasts() { stop(); }

    /// Listens to the game's messages, again after a restart that made them anew.
    void follow(PopupMessageCenter* centre) {
        if (centre != centre_) {
            stop();
            centre_ = centre;
            centre_->addListener(this);
        }
    }
    void stop() {
        if (centre_ && Client::sharedInstance() && Client::sharedInstance()->getPopupMessageCenter() == centre_) {
            centre_->removeListner(this);
        }
        centre_ = nullptr;
    }
    size_t size() const { return texts_.size(); }
    const std::vector<std::string>& texts() const { return texts_; }

private:
    void onAdd(const PopupMessage& message) override {
        texts_.push_back(message.text + "\n" + (message.getNode() ? textsUnder(*message.getNode()) : ""));
    }

    PopupMessageCenter* centre_ = nullptr;
    std::vector<std::string> texts_;
};

/// A player past the lessons who wanders over every screen: taps what each offers, presses the back key, reads for a
/// while, puts the phone away while raids and events come, and now and then ends the game and starts it again. After
/// every step it checks that nothing the player owns went without a step that explains it, that an army brought home
/// reaches the reserve or is refused aloud, that the game after a restart agrees with the server's save, and that the
/// log holds no fault. Every choice is the seed's.
class WanderingPlayerJourney : private Shape, public JourneyTest, public testing::WithParamInterface<int> {
protected:
    WanderingPlayerJourney() : Shape(GetParam()), random_(static_cast<unsigned>(GetParam())) {
        server().with([&](sandbox::Realm& realm) {
            realm.world().data.clear_tutorials();
            // Every other seed finds an army back from a patrol, waiting at home to be released.
            if (GetParam() % 2 == 0) {
                proto::Update ignored;
                sandbox::bringPatrolHome(realm, kKnight, kPatrolKnights, ignored);
            } else {
                // Every other seed finds the camps weakly held, and its armies win their chests.
                mapWays::guardCampsWithOnePikeman(realm);
            }
            // A third of the seeds have risen a rank that they have not been told of, a third are a soul short of
            // the next one, which the first fight won brings.
            if (GetParam() % 3 == 1) {
                realm.user().set_rank(kToldRank);
                realm.user().set_nextrankreceived(1);
            } else if (GetParam() % 3 == 2) {
                for (const go::RankLevel& rank : realm.world().data.ranklevels()) {
                    if (rank.id() == realm.user().rank() + 1) {
                        realm.user().set_spirits(static_cast<int32_t>(rank.edge() - 1));
                    }
                }
            }
        });
    }

    enum class Step { Tap, Back, Pause, Restart, Errand };

    int roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

    void note(const std::string& step) {
        trail_.push_back(std::to_string(steps_) + ": " + step);
        if (trail_.size() > kTrailLength) {
            trail_.pop_front();
        }
    }

    std::string trail() const {
        std::string out = "seed " + std::to_string(GetParam()) + " at " + kShapes[GetParam() % std::size(kShapes)] +
                          ", the last steps:\n";
        for (const std::string& step : trail_) {
            out += "  " + step + "\n";
        }
        return out;
    }

    Holdings saved() {
        return server().with([](sandbox::Realm& realm) { return holdingsIn(realm); });
    }

    // The steps.

    /// Something that takes touches: a building at its foot, a menu item, a control.
    struct Target {
        Point point;
        std::string name;
        bool building = false;
        /// A button or menu item that takes taps now, and so must do something when tapped.
        engine::Node* control = nullptr;
    };

    /// By node id, and so by age.
    using Targets = std::map<uint32_t, Target>;

    /// The buttons, rows and links, or the buildings too.
    std::vector<Target> offered(bool buildings) const {
        Targets targets;
        if (const Node* scene = engine::Director::instance().runningScene()) {
            collectTargets(*scene, targets);
        }
        std::vector<Target> list;
        for (auto& [id, target] : targets) {
            if (buildings || !target.building) {
                list.push_back(target);
            }
        }
        return list;
    }

    static bool cityIsIdle() {
        const CityView* city = CityView::current();
        const WindowManagerOld& windows = WindowManagerOld::current();
        return city && city->isRunning() && city->isInState(CityStateId::Look) && !windows.hasOpenWindow() &&
               !windows.hasOpenAlert();
    }

    /// The reply button of a letter that the list shows, if any.
    static Node* replyInView() {
        std::function<Node*(Node&)> find = [&](Node& node) -> Node* {
            if (!node.isVisible()) {
                return nullptr;
            }
            if (node.name() == "replyButton" && inItsTable(node)) {
                return &node;
            }
            for (Node* child : node.children()) {
                if (Node* found = find(*child)) {
                    return found;
                }
            }
            return nullptr;
        };
        Node* scene = engine::Director::instance().runningScene();
        return scene ? find(*scene) : nullptr;
    }

    /// A row that its list shows, rather than one scrolled out of it.
    static bool inItsTable(const Node& row) {
        for (const Node* each = row.parent(); each; each = each->parent()) {
            if (dynamic_cast<const engine::TableView*>(each)) {
                return each->worldBoundingBox().contains(row.worldBoundingBox().center());
            }
        }
        return false;
    }

    /// The layout name, else the class and the text of its first label.
    static std::string nameOf(const Node& node) {
        if (!node.name().empty()) {
            return node.name();
        }
        const std::unique_ptr<char, void (*)(void*)> full(
            abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, nullptr), std::free);
        std::string name = full ? full.get() : typeid(node).name();
        name = name.substr(0, name.find('<'));
        name = name.substr(name.rfind(':') + 1);
        std::function<const engine::Label*(const Node&)> label = [&](const Node& each) -> const engine::Label* {
            if (const auto* found = dynamic_cast<const engine::Label*>(&each); found && !found->text().empty()) {
                return found;
            }
            for (const Node* child : each.children()) {
                if (const engine::Label* found = label(*child)) {
                    return found;
                }
            }
            return nullptr;
        };
        if (const engine::Label* text = label(node)) {
            name += " \"" + text->text().substr(0, 30) + "\"";
        }
        return name;
    }

    static void collectTargets(const Node& node, Targets& targets) {
        if (!node.isVisible()) {
            return;
        }
        const engine::Rect screen{{}, engine::Director::instance().windowSize()};
        const auto* handler = dynamic_cast<const engine::TouchHandler*>(&node);
        std::optional<Point> target;
        const bool building = dynamic_cast<const CityBuildingView*>(&node) != nullptr;
        if (building) {
            target = node.toWorld({0, 20});
        } else if (dynamic_cast<const engine::TableCell*>(&node) && inItsTable(node)) {
            target = node.worldBoundingBox().center();
        } else if (dynamic_cast<const engine::MenuItem*>(&node) ||
                   (handler && engine::TouchDispatcher::instance().priorityOf(handler))) {
            target = node.worldBoundingBox().center();
        }
        if (target && screen.contains(*target)) {
            const auto* control = dynamic_cast<const engine::Control*>(&node);
            const auto* item = dynamic_cast<const engine::MenuItem*>(&node);
            const bool live = (control && control->isEnabled()) || (item && item->isEnabled());
            targets[node.id()] = {*target, nameOf(node), building, live ? const_cast<Node*>(&node) : nullptr};
        }
        for (const Node* child : node.children()) {
            collectTargets(*child, targets);
        }
    }

    Point anywhere() {
        const engine::Size screen = engine::Director::instance().windowSize();
        return {static_cast<float>(roll(static_cast<int>(screen.width))),
                static_cast<float>(roll(static_cast<int>(screen.height)))};
    }

    static std::string describe(Point point) {
        return std::to_string(static_cast<int>(point.x)) + "," + std::to_string(static_cast<int>(point.y));
    }

    void tap(Point point, const std::string& what) {
        note("tap " + what + " at " + describe(point));
        driver_.tap(point);
        driver_.advance(0.3f);
        if (engine::Keyboard::instance().focus() && roll(2)) {
            note("type");
            driver_.type("Hello there");
        }
    }

    void tapOffered() {
        // From the city the player mostly sets out through the HUD.
        if (roll(100) < kHudTaps) {
            const char* button = kHudButtons[roll(std::size(kHudButtons))];
            if (engine::Node* node = driver_.find(button); node && cityIsIdle()) {
                tap(node->worldBoundingBox().center(), button);
                return;
            }
        }
        // Buildings outnumber the HUD's buttons: most taps go to buttons, rows and links.
        std::vector<Target> targets = offered(roll(100) < kBuildingTaps);
        if (targets.empty()) {
            targets = offered(true);
        }
        if (targets.empty()) {
            tap(anywhere(), "nothing");
            return;
        }
        // Half the taps go to the youngest nodes, which belong to whatever has just opened.
        const size_t choices = roll(2) ? std::min(targets.size(), size_t{4} << roll(5)) : targets.size();
        const Target& target = *std::next(targets.rbegin(), roll(static_cast<int>(choices)));
        if (target.control) {
            tapControl(*target.control, target.name);
        } else {
            tap(target.point, target.name);
        }
    }

    /// A button is tapped where the player sees it; when the touch reaches it, something must come of it.
    void tapControl(Node& control, const std::string& name) {
        note("tap " + name + " at " + describe(control.worldBoundingBox().center()));
        // A button may close the view that holds it.
        const engine::Ref<Node> kept(&control);
        const std::string before = signature();
        const size_t asked = server().receivedIds().size();
        const size_t told = toasts_.size();
        const Holdings held = saved();
        const engine::Node* scene = engine::Director::instance().runningScene();
        try {
            driver_.tap(control);
        } catch (const drive::Failure&) {
            note("the touch did not reach it");
            return;
        }
        driver_.advance(0.3f);
        settle();
        const bool quiet =
            control.isRunning() && std::ranges::any_of(kQuietButtons, [&](const auto& each) {
                return (*each.name == '\0' || control.name() == each.name) && within(control, each.owner);
            });
        if (!quiet && scene == engine::Director::instance().runningScene() && signature() == before &&
            server().receivedIds().size() == asked && toasts_.size() == told && saved().counts == held.counts) {
            fault("a tap on " + name + " of " + ownerOf(control) +
                  " changed neither the screen nor the game, and said nothing");
        }
    }

    /// The classes of the views that hold a node, the nearest first.
    static std::string ownerOf(const Node& node) {
        std::string out;
        int depth = 0;
        for (const Node* each = node.parent(); each && depth < 4; each = each->parent(), ++depth) {
            const std::unique_ptr<char, void (*)(void*)> full(
                abi::__cxa_demangle(typeid(*each).name(), nullptr, nullptr, nullptr), std::free);
            out += (out.empty() ? "" : " in ") + std::string(full ? full.get() : "?");
        }
        return out;
    }

    /// Whether a view of that class holds the node.
    static bool within(const Node& node, const std::string& owner) {
        for (const Node* each = &node; each; each = each->parent()) {
            const std::unique_ptr<char, void (*)(void*)> full(
                abi::__cxa_demangle(typeid(*each).name(), nullptr, nullptr, nullptr), std::free);
            if (full && std::string(full.get()) == owner) {
                return true;
            }
        }
        return false;
    }

    /// What the screen shows outside the world's own view, as far as a tap can change it: the visible nodes, their
    /// texts, pictures and states.
    static std::string signature() {
        std::string out;
        std::function<void(const Node&)> walk = [&](const Node& node) {
            if (!node.isVisible() || dynamic_cast<const LayerPanZoom*>(&node) || node.name() == "spriteEyes") {
                return;
            }
            out += std::to_string(node.id());
            if (const auto* label = dynamic_cast<const engine::Text*>(&node)) {
                out += "\"" + label->text() + "\"";
            }
            if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
                const engine::Rect frame = sprite->textureRect();
                out += "#" + std::to_string(reinterpret_cast<uintptr_t>(sprite->texture())) + "@" +
                       std::to_string(static_cast<int>(frame.origin.x)) + "," +
                       std::to_string(static_cast<int>(frame.origin.y));
            }
            if (const auto* control = dynamic_cast<const engine::Control*>(&node)) {
                out += control->isSelected() ? "S" : "";
                out += control->isEnabled() ? "" : "D";
            }
            out += node.position().x == 0 && node.position().y == 0 ? ";" : "@" + describe(node.position()) + ";";
            for (const auto& child : node.children()) {
                walk(*child);
            }
        };
        if (const Node* scene = engine::Director::instance().runningScene()) {
            walk(*scene);
        }
        // A text box that takes the keyboard has answered its tap.
        out += "focus " + std::to_string(reinterpret_cast<uintptr_t>(engine::Keyboard::instance().focus()));
        // The city's own layer is left out above, so a tap that changes only what the city is doing, such as the
        // cancel of a building's preview, is told by the city's state.
        if (CityView* city = CityView::current(); city && city->getCurrentState()) {
            out += " city " + city->getCurrentState()->toString();
        }
        return out;
    }

    void pressBack() {
        note("back");
        driver_.back();
        driver_.advance(0.5f);
    }

    void pause() {
        const int seconds = roll(100) < kLongPauseChance ? 60 + roll(kLongestLongPause) : 1 + roll(kLongestPause);
        note("pause " + std::to_string(seconds) + " s");
        // Nothing animates while the phone lies there: the time passes in long frames.
        for (int left = seconds; left > 0; left -= kPauseFrameSeconds) {
            step(static_cast<float>(std::min(left, kPauseFrameSeconds)));
        }
    }

    void restart() {
        note("restart");
        game_.app().onRestart();
        engine::TouchDispatcher::instance().cancelTouches();
        driver_.wait("LoadingScene");
        awaitCity();
        ++restarts_;
    }

    /// The player stays in the game: the question whether to quit is answered no.
    void stayInTheGame() {
        if (driver_.shows("AlertBox/Leave the game")) {
            note("stay");
            driver_.tap("AlertBox/No");
            driver_.advance(0.5f);
        }
    }

    /// From the idle city the player now and then sees to something: a corner of the game, a work and a question
    /// about it, the bag's chest or a quest's prize, an army at home released from the army centre, the clan left and
    /// asked to take the player back, or a letter half replied to before the game is ended. A new level's prizes he
    /// takes at once.
    std::optional<Step> errand() {
        if (takeNewLevelsPrizes() || closeTheNewRank()) {
            return Step::Errand;
        }
        if (!cityIsIdle()) {
            return std::nullopt;
        }
        // A chest that an army brought home catches the eye.
        if (roll(100) < kChestWaitingErrands && openAChestBroughtHome()) {
            return Step::Errand;
        }
        if (roll(100) >= kErrands) {
            return std::nullopt;
        }
        if (roll(100) < kArmyErrands) {
            sendArmyAtAnEvent();
            return Step::Errand;
        }
        if (roll(100) < kDailyTaskErrands) {
            seeToTheDailyTasks();
            return Step::Errand;
        }
        if (roll(100) < kCornerErrands) {
            visitCorner();
            return Step::Errand;
        }
        if (roll(100) < kWorkErrands) {
            switch (roll(3)) {
            case 0:
                askAboutResearch();
                break;
            case 1:
                askAboutTraining();
                break;
            default:
                askAboutUpgrade();
                break;
            }
            return Step::Errand;
        }
        if (roll(100) < kPrizeErrands) {
            if (roll(2)) {
                openTheChest();
            } else {
                collectAQuestsPrize();
            }
            return Step::Errand;
        }
        const Holdings held = saved();
        if (!held.armiesHome.empty() && roll(2)) {
            note("errand: release an army at home");
            driver_.tap("armyButton");
            driver_.wait("ArmyInfoWindow");
            settle();
            if (driver_.shows("ArmyInfoWindow/Release")) {
                note("tap Release");
                driver_.tap("ArmyInfoWindow/Release");
            }
            return Step::Errand;
        }
        if (roll(3) == 0) {
            leaveAndAskBack();
            return Step::Errand;
        }
        note("errand: half a reply to a letter, and the game ended");
        driver_.tap("postButton");
        driver_.wait("PostView");
        settle();
        if (driver_.shows("AdvancedWindow/Letters")) {
            driver_.tap("AdvancedWindow/Letters");
            settle();
        }
        if (Node* reply = replyInView()) {
            note("tap replyButton");
            driver_.tap(*reply);
            driver_.advance(0.5f);
            if (driver_.shows("openKeyboardButton")) {
                driver_.tap("openKeyboardButton");
                note("type half a reply");
                driver_.type("Thank you for the wel");
            }
        }
        restart();
        return Step::Restart;
    }

    /// The player sets off to a corner of the game, which the next taps explore: a building's menu, or a button of
    /// the HUD.
    void visitCorner() {
        const size_t buildings = std::size(kCornerBuildings);
        const size_t choice = static_cast<size_t>(roll(static_cast<int>(buildings + std::size(kCornerButtons))));
        if (choice >= buildings) {
            const char* button = kCornerButtons[choice - buildings];
            note(std::string("errand: to ") + button);
            if (engine::Node* node = driver_.find(button)) {
                tapControl(*node, button);
            }
            return;
        }
        const Building* building = Client::sharedInstance()->getCurCity()->getBuildingByID(kCornerBuildings[choice]);
        if (!building || !building->getBuildingView()) {
            return;
        }
        note("errand: to building " + std::to_string(kCornerBuildings[choice]));
        const CityBuildingView& view = *building->getBuildingView();
        CityView::current()->getZoomedLayer()->fastLookTo(view.position());
        tap(view.toWorld({0, 20}), "building " + std::to_string(kCornerBuildings[choice]));
    }

    /// The player reads the screen before a tap of an errand, which may agree to a price that it shows.
    void read() {
        const std::set<int64_t> figures = figuresShown();
        readInStep_.insert(figures.begin(), figures.end());
    }

    /// An errand's press of a button after reading the screen; false when the touch does not reach it.
    bool pressAfterReading(Node& button, const std::string& step) {
        note(step);
        read();
        try {
            driver_.tap(button);
        } catch (const drive::Failure&) {
            note("the touch did not reach it");
            return false;
        }
        settle();
        driver_.advance(0.3f);
        return true;
    }

    /// Opens a building's menu and presses one of its items; false when the menu does not offer it.
    bool openFromMenu(int buildingId, const std::string& item) {
        const Building* building = Client::sharedInstance()->getCurCity()->getBuildingByID(buildingId);
        if (!building || !building->getBuildingView()) {
            return false;
        }
        const CityBuildingView& view = *building->getBuildingView();
        CityView::current()->getZoomedLayer()->fastLookTo(view.position());
        driver_.tap(view.toWorld({0, 20}));
        driver_.advance(0.4f);
        if (!driver_.shows(item)) {
            return false;
        }
        note("tap " + item);
        read();
        driver_.tap(item);
        settle();
        driver_.advance(0.3f);
        if (driver_.shows("buttonHelpClose")) {
            driver_.tap("buttonHelpClose");
            driver_.advance(0.3f);
        }
        return true;
    }

    /// The player starts a research in the academy and asks about it while it runs: another row's Research asks
    /// whether to speed it up, its own Cancel whether to stop it. He leaves the question open and puts the phone away
    /// until the research is over.
    void askAboutResearch() {
        note("errand: a research, and a question about it left open");
        CityView& city = *CityView::current();
        if (!openFromMenu(kAcademy, "BuildingContextMenu/Research") || !city.isInState(CityStateId::Knowledge)) {
            return;
        }
        CityStateKnowledge& academy = *city.getStateKnoweledge();
        std::vector<int64_t> learnable;
        for (const auto& row : academy.getTable()->getCells()) {
            if (row->getLearnButton()->isVisible() && row->getLearnButton()->isEnabled()) {
                learnable.push_back(row->getKnowledgeId());
            }
        }
        if (learnable.size() < 2) {
            return;
        }
        const auto press = [&](int64_t id, bool cancel) {
            // As a finger would: to the top, then down to the row.
            academy.getTable()->getTableView()->scrollToTop();
            academy.scrollToTech(id);
            driver_.advance(0.1f);
            KnoweledgeTableCell& row = *academy.getTable()->getCellById(id);
            return pressAfterReading(
                cancel ? *row.getCancelButton() : *row.getLearnButton(),
                std::string(cancel ? "tap the Cancel of knowledge " : "tap the Research of knowledge ") +
                    std::to_string(id));
        };
        const size_t started = server().received<proto::TechUpgrade_in>().size();
        const size_t first = static_cast<size_t>(roll(static_cast<int>(learnable.size())));
        // Short of a price, the game asks for diamonds instead, and nothing runs to ask about.
        if (!press(learnable[first], false) || server().received<proto::TechUpgrade_in>().size() == started) {
            return;
        }
        if (roll(2)) {
            press(learnable[(first + 1 + roll(static_cast<int>(learnable.size()) - 1)) % learnable.size()], false);
        } else {
            press(learnable[first], true);
        }
        waitOut(Work::Research);
    }

    /// The player trains troops in the barracks and asks about the training while it runs: another row's Train asks
    /// whether to speed it up, its own Cancel whether to stop it. He leaves the question open and puts the phone away
    /// until the training is over.
    void askAboutTraining() {
        note("errand: a training, and a question about it left open");
        if (!openFromMenu(kBarracks, "BuildingContextMenu/Train") || !driver_.shows("BarracksWindow")) {
            return;
        }
        auto& window = dynamic_cast<BarracksWindow&>(*driver_.find("BarracksWindow"));
        engine::TableView* rows = nullptr;
        std::function<void(Node&)> findTable = [&](Node& node) {
            if (auto* table = dynamic_cast<engine::TableView*>(&node); table && !rows) {
                rows = table;
            }
            for (Node* child : node.children()) {
                findTable(*child);
            }
        };
        findTable(window);
        const auto& managers = window.getManager()->getCellManagerVector();
        std::vector<size_t> trainable;
        for (size_t index = 0; index < managers.size(); ++index) {
            if (!managers[index]->isRestricted()) {
                trainable.push_back(index);
            }
        }
        if (!rows || trainable.size() < 2) {
            return;
        }
        // A row is scrolled into view as a finger would, and its button pressed.
        const auto press = [&](size_t index, bool cancel) {
            if (!rows->cellAtIndex(index)) {
                const float height = ManageableTable<BarracksCell, BarracksCellManager>::getCellSize().height;
                rows->setContentOffsetClamped({0, -static_cast<float>(index) * height});
                driver_.advance(0.1f);
            }
            auto* row = dynamic_cast<BarracksCell*>(rows->cellAtIndex(index));
            if (!row) {
                return false;
            }
            return pressAfterReading(
                cancel ? static_cast<Node&>(*row->getCancelButton()) : *row->getDoButton(),
                std::string(cancel ? "tap the Cancel of row " : "tap the Train of row ") + std::to_string(index));
        };
        const size_t started = server().received<proto::UnitCreate_in>().size();
        const size_t first = trainable[static_cast<size_t>(roll(static_cast<int>(trainable.size())))];
        // The first press chooses how many, the second trains them; short of a price, the game asks for diamonds.
        if (!press(first, false) || !press(first, false) ||
            server().received<proto::UnitCreate_in>().size() == started) {
            return;
        }
        if (roll(2)) {
            press(first == trainable.front() ? trainable.back() : trainable.front(), false);
        } else {
            press(first, true);
        }
        waitOut(Work::Training);
    }

    /// The player upgrades a building, and then asks about the upgrade from the building's menu: to speed it up, or
    /// whether to stop it. He leaves the question open and puts the phone away until the upgrade is over.
    void askAboutUpgrade() {
        const int building = kUpgradedBuildings[roll(std::size(kUpgradedBuildings))];
        note("errand: an upgrade of building " + std::to_string(building) + ", and a question about it left open");
        const size_t started = server().received<proto::CBUpgrade_in>().size();
        if (!openFromMenu(building, "BuildingContextMenu/Upgrade") || !driver_.shows("commonStateUpgradeButton")) {
            return;
        }
        note("tap commonStateUpgradeButton");
        read();
        driver_.tap("commonStateUpgradeButton");
        settle();
        driver_.advance(0.3f);
        // Short of a price, the game asks for diamonds instead, and nothing runs to ask about.
        if (server().received<proto::CBUpgrade_in>().size() == started) {
            return;
        }
        openFromMenu(building, roll(2) ? "BuildingContextMenu/Speed up" : "BuildingContextMenu/Cancel");
        waitOut(Work::Construction);
    }

    /// The window of a new level lists its prizes, which the player takes in a step of their own, so that the
    /// ledger sees them apart from the price of the upgrade.
    bool takeNewLevelsPrizes() {
        if (!driver_.shows("NewBuildingLevelView/confirmButton")) {
            return false;
        }
        note("errand: take the new level's prizes");
        read();
        driver_.tap("NewBuildingLevelView/confirmButton");
        return true;
    }

    /// The window of a new rank lists the prize that came as it opened; the player reads it and closes it.
    bool closeTheNewRank() {
        if (!driver_.shows("NewRankView/confirmButton")) {
            return false;
        }
        note("errand: the new rank's window read and closed");
        read();
        driver_.tap("NewRankView/confirmButton");
        return true;
    }

    /// Presses the button of that name after reading the screen; false when the screen does not show it.
    bool pressIfShown(const std::string& name) {
        Node* node = driver_.shows(name) ? driver_.find(name) : nullptr;
        return node && pressAfterReading(*node, "tap " + name);
    }

    /// Back to the city, by the map's city button.
    void goHomeFromTheMap() {
        if (driver_.shows("cityButton")) {
            note("tap cityButton");
            driver_.tap("cityButton");
            awaitCity();
        }
    }

    /// The player opens the daily events, buys one when none waits, follows the first to its camp on the map and
    /// sends an army of three columns at it; now and then he thinks better of it and presses the back key instead.
    /// Then he goes back to the city.
    void sendArmyAtAnEvent() {
        note("errand: an army sent at a daily event's camp");
        driver_.tap("dailyEventButton");
        driver_.wait("DailyEventWindow");
        settle();
        driver_.advance(0.3f);
        const auto events = [] { return Game::getModel()->getDailyEventModel()->getDailyEventDynamicVector(); };
        if (events().empty() && (!pressIfShown("DailyEventWindow/payButton") || !pressIfShown("DialogWindow/Yes"))) {
            return;
        }
        DailyEventCell* row = nullptr;
        std::function<void(Node&)> walk = [&](Node& node) {
            if (auto* cell = dynamic_cast<DailyEventCell*>(&node);
                cell && !row && cell->isVisible() && cell->getEventId() != 0 && inItsTable(node)) {
                row = cell;
            }
            for (Node* child : node.children()) {
                walk(*child);
            }
        };
        walk(driver_.wait("DailyEventWindow"));
        const auto listed = events();
        const auto event =
            std::ranges::find_if(listed, [&](const auto& each) { return row && each->id == row->getEventId(); });
        Node* start = row ? findNamed<Node>(*row, "startButton") : nullptr;
        if (!start || event == listed.end() || !(*event)->targetCoordinates) {
            return;
        }
        const CoordinatePoint target = *(*event)->targetCoordinates;
        note("tap the startButton of event " + std::to_string(row->getEventId()));
        driver_.tap(*start);
        mapWays::awaitMap(game_);
        MapLocationView* camp = mapWays::nodeAt(target.x, target.y);
        if (!camp) {
            goHomeFromTheMap();
            return;
        }
        note("tap the camp at " + std::to_string(target.x) + "," + std::to_string(target.y));
        mapWays::tapNode(driver_, *camp);
        auto* window = pressIfShown("buildingMenu/Attack")
                           ? dynamic_cast<ArmyAttackView*>(driver_.find("ArmyAttackView"))
                           : nullptr;
        // The columns take the first two kinds of the list by turns.
        std::vector<int64_t> available;
        if (window) {
            for (const ArmyCellInfo& kind : window->getTable()->getCellsInfos()) {
                available.push_back(kind.getCountAvailable());
            }
        }
        if (available.size() < 2 || available[0] < kTroopsAColumn || available[1] < 2 * kTroopsAColumn) {
            if (window) {
                pressBack();
            }
            goHomeFromTheMap();
            return;
        }
        for (const int column : kSentColumns) {
            note("fill column " + std::to_string(column));
            mapWays::fillColumn(driver_, *window, column, kTroopsAColumn);
        }
        if (roll(4) == 0) {
            pressBack();
        } else if (Node* send = driver_.find("actionButton")) {
            pressAfterReading(*send, "tap actionButton");
        }
        goHomeFromTheMap();
    }

    /// The player opens the notices on their daily tasks, opens the daily chest when its keys are full, else collects
    /// the keys of a task that is done.
    void seeToTheDailyTasks() {
        note("errand: the daily tasks");
        driver_.tap("notificationButton");
        driver_.wait("NotificationWindow");
        settle();
        if (!pressIfShown("NotificationWindow/Daily tasks")) {
            return;
        }
        if (!pressIfShown("NotificationWindow/openedChestButton")) {
            pressIfShown("NotificationWindow/doButton/Collect");
        }
    }

    /// When an army at home holds a chest, the player opens the army centre and opens the chest there.
    bool openAChestBroughtHome() {
        const Holdings held = saved();
        if (std::ranges::none_of(held.chests,
                                 [&](const auto& each) { return held.armiesHome.contains(each.first.first); })) {
            return false;
        }
        note("errand: open the chest that an army brought home");
        driver_.tap("armyButton");
        driver_.wait("ArmyInfoWindow");
        settle();
        driver_.advance(0.3f);
        pressIfShown("ArmyInfoWindow/dropBox/buttonOpen");
        return true;
    }

    /// The player opens the bag, finds the chest on one of its tabs and uses it.
    void openTheChest() {
        note("errand: open the bag's chest");
        driver_.tap("inventoryButton");
        driver_.wait("InventoryWindow");
        settle();
        driver_.advance(0.5f);
        const engine::Node* tabs = driver_.find("InventoryWindow/tabPanel/horizontalLayer");
        // The first tab holds every item; the chest may stand on a later one's first rows.
        for (size_t tab = 0; tabs && tab < tabs->children().size(); ++tab) {
            if (tab > 0) {
                try {
                    driver_.tap(*tabs->children().at(tab));
                } catch (const drive::Failure&) {
                    note("the touch did not reach tab " + std::to_string(tab));
                    continue;
                }
                driver_.advance(0.3f);
            }
            std::function<Node*(Node&)> chest = [&](Node& node) -> Node* {
                const auto* cell = dynamic_cast<InventoryItemCell*>(&node);
                if (cell && cell->getManager() && cell->getManager()->getItem() &&
                    cell->getManager()->getItem()->getTypeId() == kChest && inItsTable(node)) {
                    return &node;
                }
                for (Node* child : node.children()) {
                    if (Node* found = chest(*child)) {
                        return found;
                    }
                }
                return nullptr;
            };
            Node* cell = chest(driver_.wait("InventoryWindow"));
            if (!cell) {
                continue;
            }
            note("tap the chest");
            driver_.tap(*cell);
            driver_.advance(0.3f);
            // The use button comes before the sell button.
            if (Node* buttons = driver_.find("InventoryInfoWindow/buttonLayer");
                buttons && !buttons->children().empty()) {
                note("tap the chest's first button");
                read();
                driver_.tap(*buttons->children().at(0));
                settle();
                driver_.advance(0.5f);
            }
            return;
        }
    }

    /// The player opens the quests, reads the one at the head of the list, a finished one if any, and collects its
    /// prize when it offers that.
    void collectAQuestsPrize() {
        note("errand: the quest at the head of the list");
        driver_.tap("questButton");
        driver_.wait("QuestTable");
        settle();
        driver_.advance(0.3f);
        Node* head = nullptr;
        std::function<void(Node&)> walk = [&](Node& node) {
            if (dynamic_cast<engine::TableCell*>(&node) && node.isVisible() && inItsTable(node) &&
                (!head || node.worldBoundingBox().maxY() > head->worldBoundingBox().maxY())) {
                head = &node;
            }
            for (Node* child : node.children()) {
                walk(*child);
            }
        };
        walk(driver_.wait("QuestTable"));
        if (!head) {
            return;
        }
        note("tap the first quest");
        driver_.tap(*head);
        driver_.advance(0.3f);
        if (driver_.shows("QuestView/buttonConfirm/Collect")) {
            note("tap Collect");
            read();
            driver_.tap("QuestView/buttonConfirm");
            settle();
            driver_.advance(0.3f);
        }
    }

    /// The phone lies there until the works of that kind under way are over, and a while longer.
    void waitOut(Work::Kind kind) {
        seeQuestions();
        const int64_t now = ProcessCenter::now();
        const Works works = server().with([now](sandbox::Realm& realm) { return worksIn(realm, now); });
        int64_t last = now;
        for (const auto& [key, work] : works) {
            if (work.kind == kind) {
                last = std::max(last, work.finishMs);
            }
        }
        const int seconds = static_cast<int>((last - now) / 1000) + 1 + roll(kLongestPause);
        note("pause " + std::to_string(seconds) + " s, until the " + kindName(kind) + " is over");
        for (int left = seconds; left > 0; left -= kPauseFrameSeconds) {
            step(static_cast<float>(std::min(left, kPauseFrameSeconds)));
        }
    }

    /// The player leaves the clan from the clan house and asks to join it again, which its head grants in a while.
    void leaveAndAskBack() {
        note("errand: leave the clan and ask to join again");
        const Building* house = Client::sharedInstance()->getCurCity()->getBuildingByID(kClanHouse);
        if (!house || !house->getBuildingView()) {
            return;
        }
        const CityBuildingView& view = *house->getBuildingView();
        CityView::current()->getZoomedLayer()->fastLookTo(view.position());
        driver_.tap(view.toWorld({0, 20}));
        driver_.advance(0.4f);
        const auto press = [&](const char* name) {
            if (!driver_.shows(name)) {
                return false;
            }
            note(std::string("tap ") + name);
            driver_.tap(name);
            settle();
            driver_.advance(0.3f);
            return true;
        };
        if (!press("BuildingContextMenu/Clan")) {
            return;
        }
        press("buttonHelpClose");
        if (press("ClanSummary/leaveButton") && press("AlertBox/Yes") && press("AdvancedWindow/Search") &&
            press(kClanName)) {
            press("joinButton");
        }
    }

    Step choose() {
        if (steps_ == restartAt_ || (restarts_ < kRestarts && roll(100) < 2)) {
            return Step::Restart;
        }
        const int choice = roll(100);
        if (choice < kBacks) {
            return Step::Back;
        }
        if (choice < kBacks + kPauses) {
            return Step::Pause;
        }
        return Step::Tap;
    }

    /// Every amount that the screen shows now, its floating messages included.
    static std::set<int64_t> figuresShown() {
        std::set<int64_t> figures;
        if (const Node* scene = engine::Director::instance().runningScene()) {
            std::function<void(const Node&)> walk = [&](const Node& node) {
                if (!node.isVisible()) {
                    return;
                }
                if (const auto* label = dynamic_cast<const engine::Text*>(&node)) {
                    for (const int64_t figure : figuresIn(label->text())) {
                        figures.insert(figure);
                    }
                }
                for (const auto& child : node.children()) {
                    walk(*child);
                }
            };
            walk(*scene);
        }
        return figures;
    }

    /// A figure shown, or two shown side by side that add up to it: a lot's base and its bonus.
    static bool amongOrSumOfTwo(const std::set<int64_t>& figures, int64_t amount) {
        return figures.contains(amount) || std::ranges::any_of(figures, [&](int64_t figure) {
                   return figure < amount && figures.contains(amount - figure);
               });
    }

    // The checks.

    /// Every change that the player's own step made to what he owns is one that the game showed him in amount: a
    /// price on the screen before he agreed, or a gain that it lists before or tells of after.
    void checkLedger(const Holdings& before, const Holdings& after, const std::set<int64_t>& shownBefore,
                     size_t toldBefore, bool fought) {
        std::set<int64_t> told = figuresShown();
        for (size_t i = toldBefore; i < toasts_.size(); ++i) {
            for (const int64_t figure : figuresIn(toasts_.texts()[i])) {
                told.insert(figure);
            }
        }
        std::set<std::string> names;
        for (const auto* counts : {&before.counts, &after.counts}) {
            for (const auto& [name, count] : *counts) {
                names.insert(name);
            }
        }
        for (const std::string& name : names) {
            const auto had = before.counts.find(name);
            const auto has = after.counts.find(name);
            const int64_t change =
                (has == after.counts.end() ? 0 : has->second) - (had == before.counts.end() ? 0 : had->second);
            if (change < 0 && !fought && !amongOrSumOfTwo(shownBefore, -change)) {
                fault(name + " fell by " + std::to_string(-change) + ", a price that the screen did not show before");
            } else if (change > 0 && !amongOrSumOfTwo(shownBefore, change) && !amongOrSumOfTwo(told, change)) {
                fault(name + " rose by " + std::to_string(change) + ", which the game neither listed nor told");
            }
        }
    }

    /// Whatever a purchase lists arrives with it, whole.
    void checkPurchases(const Holdings& before, const Holdings& after) {
        for (const auto& request : newRequests<proto::PurchaseInit_in>()) {
            offerBought_ = request.contextactionid();
            lotBought_ = 0;
        }
        for (const auto& request : newRequests<proto::StartPayment_in>()) {
            lotBought_ = request.bankdataid();
            offerBought_ = 0;
        }
        if (newRequests<proto::ConfirmPayment_in>().empty()) {
            return;
        }
        std::map<std::string, int64_t> listed;
        std::string what;
        server().with([&](sandbox::Realm& realm) {
            for (const auto& offer : realm.world().data.contextactions()) {
                if (offerBought_ != 0 && offer.id() == offerBought_) {
                    what = "offer " + std::to_string(offer.id());
                    for (const cm::ValuedResource& bonus : offer.bonuses()) {
                        listed[holdingOf(bonus.description().type(), bonus.description().spec())] += bonus.amount();
                    }
                }
            }
            for (const auto& lot : realm.world().data.bankdata()) {
                // A promo lot's goods come as a gift code.
                if (lotBought_ != 0 && lot.id() == lotBought_ && !lot.promo()) {
                    what = "lot " + std::to_string(lot.id());
                    listed["diamonds"] += lot.base() + lot.bonus();
                    if (lot.has_linked()) {
                        listed[holdingOf(lot.linked().type(), lot.linked().spec())] += lot.linked().count();
                    }
                }
            }
        });
        // What was paid for arrives whole, even beyond what the stores hold.
        arrivedWhole(what, listed, {}, before, after);
    }

    /// Gold, ore and wood beyond what the stores hold are lost: the room left in each before a gain.
    std::map<std::string, int64_t> roomIn(const Holdings& before) {
        return server().with([&](sandbox::Realm& realm) {
            std::map<std::string, int64_t> room;
            for (const cm::Resource store : kStores) {
                room[cm::Resource_Name(store)] =
                    sandbox::capacityOf(realm, store) - before.counts.at(cm::Resource_Name(store));
            }
            return room;
        });
    }

    /// Each thing listed arrived in full, or, where a room is given for it, as much of it as the stores had room for.
    void arrivedWhole(const std::string& what, const std::map<std::string, int64_t>& listed,
                      const std::map<std::string, int64_t>& room, const Holdings& before, const Holdings& after) {
        for (const auto& [name, count] : listed) {
            if (name.empty()) {
                continue;
            }
            const auto had = before.counts.find(name);
            const auto has = after.counts.find(name);
            const int64_t gained =
                (has == after.counts.end() ? 0 : has->second) - (had == before.counts.end() ? 0 : had->second);
            const int64_t fits = room.contains(name) ? std::min(count, std::max<int64_t>(room.at(name), 0)) : count;
            if (gained < fits) {
                fault(what + " lists " + std::to_string(count) + " of " + name + ", and " + std::to_string(gained) +
                      " came");
            }
        }
    }

    /// Whatever a chest or a prize lists arrives with it, whole: the prize of an achievement or a quest, and what a
    /// chest of the bag holds. A refusal that the game shows explains a prize that did not come.
    void checkPrizes(const Holdings& before, const Holdings& after) {
        const auto achievements = newRequests<proto::GetAchievementPrise_in>();
        const auto quests = newRequests<proto::ClaimQuestReward_in>();
        const auto uses = newRequests<proto::ItemsUse_in>();
        const auto levels = newRequests<proto::ConfirmNextLevelReceived_in>();
        const auto ranks = newRequests<proto::ConfirmNextRankReceived_in>();
        const auto dailyChests = newRequests<proto::TaskRandomGetChest_in>();
        checkChestsOpened(before, after);
        /// What each prize lists, by its name.
        std::map<std::string, std::map<std::string, int64_t>> prizes;
        server().with([&](sandbox::Realm& realm) {
            const auto& data = realm.world().data;
            for (const auto& request : achievements) {
                const auto type = std::ranges::find_if(
                    data.achievements(), [&](const auto& each) { return each.id() == request.achievementid(); });
                if (type != data.achievements().end() && request.level() >= 0 && request.level() < type->steps_size()) {
                    auto& listed = prizes["achievement " + std::to_string(type->id())];
                    for (const cm::Account& prize : type->steps(request.level()).prize()) {
                        listed[holdingOf(cm::OT_RESOURCE, prize.resource())] += prize.count();
                    }
                }
            }
            for (const auto& request : quests) {
                const auto quest = std::ranges::find_if(
                    data.questdescriptions(), [&](const auto& each) { return each.id() == request.questid(); });
                if (quest != data.questdescriptions().end()) {
                    auto& listed = prizes["quest " + std::to_string(quest->id())];
                    for (const cm::ValuedResource& reward : quest->rewards()) {
                        listed[holdingOf(reward.description().type(), reward.description().spec())] += reward.amount();
                    }
                }
            }
            // A new level's window lists the prizes of the last step for that level, the first of each kind.
            for (const auto& request : levels) {
                const auto levelUp = before.levelUps.find(request.id());
                const auto type = std::ranges::find_if(data.buildingtypes(), [&](const auto& each) {
                    return levelUp != before.levelUps.end() && each.id() == levelUp->second.spec();
                });
                if (type == data.buildingtypes().end()) {
                    continue;
                }
                std::map<std::string, int64_t> listed;
                for (const auto& step : type->levelsteps()) {
                    if (step.level() != levelUp->second.level()) {
                        continue;
                    }
                    listed.clear();
                    for (const cm::Action& prize : step.actions()) {
                        const cm::ObjectType kind = prize.relaitedto() == cm::RELAITED_TO_RESOURCE ? cm::OT_RESOURCE
                                                    : prize.relaitedto() == cm::RELAITED_TO_ITEMS  ? cm::OT_ITEM
                                                    : prize.relaitedto() == cm::RELAITED_TO_UNIT   ? cm::OT_UNIT
                                                                                                   : cm::OT_UNDEFINED;
                        if (!prize.socialprise()) {
                            listed.try_emplace(holdingOf(kind, prize.spec()), prize.value1());
                        }
                    }
                }
                prizes["level " + std::to_string(levelUp->second.level()) + " of building type " +
                       std::to_string(type->id())] = listed;
            }
            // The daily chest gives what its drop lists, once for every ten keys.
            if (!dailyChests.empty() && !data.taskchests().empty()) {
                const auto drop = std::ranges::find_if(
                    data.drop(), [&](const auto& each) { return each.id() == data.taskchests(0).chestid(); });
                auto& listed = prizes["the daily chest"];
                for (const go::DropLine& line : drop == data.drop().end() ? go::Drop().lines() : drop->lines()) {
                    listed[holdingOf(line.droptype(), line.dropspec())] += line.maxdropvalue();
                }
                if (before.dailyChestKeys == 0) {
                    for (const auto& [name, count] : listed) {
                        const auto had = before.counts.find(name);
                        const auto has = after.counts.find(name);
                        if (has != after.counts.end() &&
                            has->second - (had == before.counts.end() ? 0 : had->second) >= count) {
                            fault("the daily chest gave " + name + " with no keys to open it");
                        }
                    }
                    prizes.erase("the daily chest");
                } else if (after.dailyChestKeys >= before.dailyChestKeys && !driver_.shows("AlertBox")) {
                    // Its keys go with what it gave, or it could be opened again on them.
                    fault("the daily chest was opened, and its " + std::to_string(after.dailyChestKeys) + " keys stay");
                }
            }
            // A rank pays its prize on its first confirmation, and only then.
            for (size_t each = 0; each < ranks.size(); ++each) {
                const auto rank = std::ranges::find_if(data.ranklevels(),
                                                       [&](const auto& level) { return level.id() == before.rank; });
                if (rank == data.ranklevels().end()) {
                    continue;
                }
                std::map<std::string, int64_t> listed;
                for (const go::SomePrise& prize : rank->prises()) {
                    if (!prize.socialprise() && prize.type() == cm::OT_RESOURCE) {
                        listed[holdingOf(cm::OT_RESOURCE, prize.spec())] += prize.value();
                    }
                }
                if (each == 0 && before.ranksUntold > 0 && !ranksPaid_.contains(rank->id())) {
                    ranksPaid_.insert(rank->id());
                    prizes["rank " + std::to_string(rank->id())] = listed;
                } else if (ranksPaid_.contains(rank->id())) {
                    for (const auto& [name, count] : listed) {
                        const auto had = before.counts.find(name);
                        const auto has = after.counts.find(name);
                        if (had != before.counts.end() && has != after.counts.end() &&
                            has->second - had->second >= count) {
                            fault("the prize of rank " + std::to_string(rank->id()) + " came again: " + name +
                                  " rose by " + std::to_string(has->second - had->second));
                        }
                    }
                }
            }
            for (const auto& request : uses) {
                if (request.cmdid() != go::ICI_OPEN || request.items_size() != 1 ||
                    !before.itemTypes.contains(request.items(0))) {
                    continue;
                }
                const int64_t chest = before.itemTypes.at(request.items(0));
                const auto type =
                    std::ranges::find_if(data.itemtypes(), [&](const auto& each) { return each.id() == chest; });
                const auto command = std::ranges::find_if(data.itemcommands(), [&](const auto& each) {
                    return type != data.itemtypes().end() && each.id() == type->itemcommandid();
                });
                if (command == data.itemcommands().end()) {
                    continue;
                }
                std::map<go::ItemCommandKeys, int64_t> params;
                for (const auto& param : command->params()) {
                    params[param.key()] = std::stoll(param.value());
                }
                prizes["chest " + std::to_string(chest)][holdingOf(cm::OT_ITEM, params[go::ICK_OUTPUT_ITEM])] +=
                    std::max<int64_t>(params[go::ICK_COUNT], 1);
            }
        });
        if (prizes.empty() || driver_.shows("AlertBox")) {
            return;
        }
        const std::map<std::string, int64_t> room = roomIn(before);
        for (const auto& [what, listed] : prizes) {
            arrivedWhole(what, listed, room, before, after);
            prizesTaken_.push_back(what);
        }
    }

    /// What changed in the save between two looks, and whether something the player did, or a fight, explains it.
    void checkHoldings(const Holdings& before, const Holdings& after, Step step, const std::vector<int>& asked) {
        const bool playerActed = step != Step::Pause && step != Step::Restart && !asked.empty();
        std::set<int64_t> deleted;
        askedToJoin_ = askedToJoin_ || !newRequests<proto::GRequestPlace_in>().empty();
        for (const auto& request : newRequests<proto::PODelete_in>()) {
            if (step != Step::Pause && step != Step::Restart) {
                deleted.insert(request.letterids().begin(), request.letterids().end());
            }
        }
        // A raid or a fight writes its letter.
        const bool fought =
            std::ranges::any_of(after.letters, [&](int64_t id) { return !before.letters.contains(id); });
        for (const auto& [name, count] : before.counts) {
            const auto now = after.counts.find(name);
            const int64_t left = now == after.counts.end() ? 0 : now->second;
            if (left < count && !playerActed && !fought) {
                fault(name + " fell from " + std::to_string(count) + " to " + std::to_string(left) +
                      " with nothing that explains it");
            }
        }
        for (const int64_t letter : before.letters) {
            if (!after.letters.contains(letter) && !deleted.contains(letter)) {
                fault("letter " + std::to_string(letter) + " went without a delete that the player chose");
            }
        }
        const bool clanAsked = std::ranges::any_of(asked, [](int id) { return proto::MessageIds_Name(id)[0] == 'G'; });
        // A clan takes in whoever asked to join it when its head gets round to it, as a plain member.
        const bool takenIn = before.clan == 0 && after.role == pb::guild::MEMBER && askedToJoin_;
        if ((after.clan != before.clan || after.role != before.role) && !(playerActed && clanAsked) && !takenIn) {
            fault("clan " + std::to_string(before.clan) + " role " + std::to_string(before.role) + " became clan " +
                  std::to_string(after.clan) + " role " + std::to_string(after.role) + " without a clan request");
        }
    }

    /// An army at home that the player releases joins the reserve, or the refusal shows.
    void checkReleases(const Holdings& before, const Holdings& after) {
        for (const auto& request : newRequests<proto::ArmyRelease_in>()) {
            const int id = request.armyid();
            if (!before.armiesHome.contains(id)) {
                continue;
            }
            if (after.armies.contains(id)) {
                if (!driver_.shows("AlertBox") && !driver_.shows("PopupMessageView")) {
                    fault("army " + std::to_string(id) + " was not released, and nothing says why\n" + driver_.dump());
                }
                continue;
            }
            for (const auto& [type, count] : before.armies.at(id)) {
                const auto had = before.reserve.find(type);
                const auto has = after.reserve.find(type);
                const int64_t gained =
                    (has == after.reserve.end() ? 0 : has->second) - (had == before.reserve.end() ? 0 : had->second);
                if (gained < count) {
                    fault("army " + std::to_string(id) + " was released, and of its " + std::to_string(count) +
                          " troops of type " + std::to_string(type) + " only " + std::to_string(gained) +
                          " reached the reserve");
                }
            }
        }
    }

    /// A chest that an army brought home gives what its drop lists: into the stores, or, beyond their room, into the
    /// army's loot for the release to bring in.
    void checkChestsOpened(const Holdings& before, const Holdings& after) {
        for (const auto& request : newRequests<proto::ArmyGetDropItem_in>()) {
            const auto chest = before.chests.find({request.armyid(), request.index()});
            if (chest == before.chests.end() || driver_.shows("AlertBox")) {
                continue;
            }
            std::map<std::string, int64_t> listed;
            server().with([&](sandbox::Realm& realm) {
                const auto& data = realm.world().data;
                const auto box =
                    std::ranges::find_if(data.dropbox(), [&](const auto& each) { return each.id() == chest->second; });
                const auto drop = std::ranges::find_if(data.drop(), [&](const auto& each) {
                    return box != data.dropbox().end() && each.id() == box->dropid();
                });
                for (const go::DropLine& line : drop == data.drop().end() ? go::Drop().lines() : drop->lines()) {
                    if (line.droptype() == cm::OT_RESOURCE && line.mindropvalue() == line.maxdropvalue()) {
                        listed[holdingOf(cm::OT_RESOURCE, line.dropspec())] += line.maxdropvalue();
                    }
                }
            });
            const auto carried = [](const Holdings& held, int army, const std::string& name) {
                const auto loot = held.loot.find(army);
                const auto entry = loot == held.loot.end() ? decltype(loot->second.end()){} : loot->second.find(name);
                return loot != held.loot.end() && entry != loot->second.end() ? entry->second : 0;
            };
            const std::string what =
                "the chest " + std::to_string(chest->second) + " of army " + std::to_string(request.armyid());
            if (carried(after, request.armyid(), "chest " + std::to_string(chest->second)) >=
                carried(before, request.armyid(), "chest " + std::to_string(chest->second))) {
                fault(what + " was opened and is still carried");
            }
            for (const auto& [name, count] : listed) {
                const int64_t stored = after.counts.at(name) - before.counts.at(name);
                const int64_t kept = carried(after, request.armyid(), name) - carried(before, request.armyid(), name);
                if (stored + kept != count) {
                    fault(what + " lists " + std::to_string(count) + " of " + name + ", and the stores took " +
                          std::to_string(stored) + " and the army kept " + std::to_string(kept));
                }
            }
            prizesTaken_.push_back(what);
        }
    }

    /// The latest battle report of an army since the letters that were known, if any.
    std::optional<proto::FightEnd_ntfc_task> reportOf(int army, const std::set<int64_t>& known) {
        return server().with([&](sandbox::Realm& realm) {
            std::optional<proto::FightEnd_ntfc_task> found;
            for (const go::Letter& letter : sandbox::inbox(realm)) {
                proto::FightEnd_ntfc_task task;
                if (letter.lettertype() == go::BATTLE && !known.contains(letter.id()) &&
                    task.ParseFromString(letter.data()) && task.task().armyid() == army &&
                    task.role() == pb::fight::ATTACKER) {
                    found = task;
                }
            }
            return found;
        });
    }

    static sandbox::Troops troopsIn(const google::protobuf::RepeatedPtrField<pb::unit::Unit>& units) {
        sandbox::Troops troops;
        for (const pb::unit::Unit& unit : units) {
            if (unit.count() > 0) {
                troops[unit.unittypeid()] += unit.count();
            }
        }
        return troops;
    }

    /// An army that leaves takes from the reserve exactly the troops that it holds; it comes home with the troops and
    /// the loot that its report gives, or, called back before a fight, with what it took.
    void checkMarches(const Holdings& before, const Holdings& after) {
        const bool sent = !newRequests<proto::ArmyEdit_in>().empty();
        for (const auto& [id, troops] : after.armies) {
            if (!sent || before.armies.contains(id) || after.armiesHome.contains(id) || marching_.contains(id)) {
                continue;
            }
            sandbox::Troops taken;
            for (const auto& [type, count] : before.reserve) {
                const auto left = after.reserve.find(type);
                if (const int64_t fell = count - (left == after.reserve.end() ? 0 : left->second); fell != 0) {
                    taken[type] = fell;
                }
            }
            if (taken != troops) {
                fault("army " + std::to_string(id) + " left with " + testing::PrintToString(troops) +
                      ", and the reserve gave " + testing::PrintToString(taken));
            }
            marching_[id] = {troops, after.letters};
            ++armiesSent_;
        }
        for (auto march = marching_.begin(); march != marching_.end();) {
            const int id = march->first;
            const bool home = after.armiesHome.contains(id);
            const bool gone = !after.armies.contains(id);
            if (!home && !gone) {
                ++march;
                continue;
            }
            const std::optional<proto::FightEnd_ntfc_task> report = reportOf(id, march->second.letters);
            const sandbox::Troops brought = home ? after.armies.at(id) : sandbox::Troops{};
            const auto carried = after.loot.find(id);
            const std::map<std::string, int64_t> loot =
                carried == after.loot.end() ? std::map<std::string, int64_t>{} : carried->second;
            note("army " + std::to_string(id) + (home ? " home with " : " gone, ") + testing::PrintToString(brought) +
                 ", carrying " + testing::PrintToString(loot));
            if (!report) {
                if (brought != march->second.troops) {
                    fault("army " + std::to_string(id) + " came back without a fight with " +
                          testing::PrintToString(brought) + " of the " + testing::PrintToString(march->second.troops) +
                          " that it took");
                }
            } else {
                ++armiesFought_;
                if (brought != troopsIn(report->mysideafter())) {
                    fault("army " + std::to_string(id) + " came back with " + testing::PrintToString(brought) +
                          ", and its report says " + testing::PrintToString(troopsIn(report->mysideafter())));
                }
                std::map<std::string, int64_t> told;
                for (const cm::RobData& taken : report->loot()) {
                    if (taken.type() == cm::OT_DROPBOX) {
                        told["chest " + std::to_string(taken.spec())] += 1;
                    } else if (taken.type() == cm::OT_RESOURCE && taken.stealvalue() > 0) {
                        told[holdingOf(cm::OT_RESOURCE, taken.spec())] += taken.stealvalue();
                    }
                }
                if (home && loot != told) {
                    fault("army " + std::to_string(id) + " came back carrying " + testing::PrintToString(loot) +
                          ", and its report says " + testing::PrintToString(told));
                }
            }
            march = marching_.erase(march);
        }
    }

    /// A question or a speed-up window on screen, and the works under way that it asked about when it was first seen.
    struct Question {
        engine::Weak<Node> node;
        std::string text;
        std::set<std::string> about;
    };

    /// The questions and speed-up windows that the screen shows.
    static std::vector<Node*> questionsShown() {
        std::vector<Node*> found;
        std::function<void(Node&)> walk = [&](Node& node) {
            if (!node.isVisible()) {
                return;
            }
            if (dynamic_cast<AlertBox*>(&node) || dynamic_cast<DialogWindow*>(&node) ||
                dynamic_cast<SpeedupView*>(&node)) {
                found.push_back(&node);
                return;
            }
            for (Node* child : node.children()) {
                walk(*child);
            }
        };
        if (Node* scene = engine::Director::instance().runningScene()) {
            walk(*scene);
        }
        return found;
    }

    /// The work that the question whether to stop one asks about: the research of the academy's window, the training
    /// of the barracks' window, else a building's work in the city.
    Work::Kind workOfTheScreen() const {
        if (CityView* city = CityView::current(); city && city->isInState(CityStateId::Knowledge)) {
            return Work::Research;
        }
        return driver_.shows("BarracksWindow") ? Work::Training : Work::Construction;
    }

    /// Of the works under way, those that a question asks about: the work that a speed-up window shortens, or the
    /// works of the kind that a question's text names.
    std::set<std::string> askedAbout(const Node& question, const Works& underWay) const {
        std::optional<Work::Kind> kind;
        std::optional<int64_t> doer;
        if (const auto* speedup = dynamic_cast<const SpeedupView*>(&question)) {
            const SpeedupModel& model = speedup->getModel();
            switch (model.objectType) {
            case cm::OT_TECHNOLOGY:
                kind = Work::Research;
                break;
            case cm::OT_UNIT:
                kind = Work::Training;
                break;
            case cm::OT_ARMY:
                kind = Work::March;
                break;
            case cm::OT_BUILDING:
                // Whatever work the building does.
                break;
            default:
                // A general's recovery and the like are no work of a building or an army.
                return {};
            }
            doer = model.objectId;
        } else {
            std::istringstream texts(textsUnder(question));
            for (std::string line; std::getline(texts, line);) {
                for (const auto& each : kQuestionsAboutWork) {
                    if (line == each.text) {
                        kind = each.work;
                    }
                }
                if (line == kStopQuestion) {
                    kind = workOfTheScreen();
                }
            }
            if (!kind) {
                return {};
            }
        }
        std::set<std::string> asked;
        for (const auto& [key, work] : underWay) {
            if ((!kind || work.kind == *kind) && (!doer || work.doer == *doer)) {
                asked.insert(key);
            }
        }
        return asked;
    }

    Works worksUnderWay() {
        const int64_t now = ProcessCenter::now();
        return server().with([now](sandbox::Realm& realm) { return worksIn(realm, now); });
    }

    /// Notes the questions that have opened, and what each asks about now, and forgets those that have gone.
    void seeQuestions() {
        const Works works = worksUnderWay();
        std::map<uint32_t, Question> shown;
        for (Node* node : questionsShown()) {
            if (const auto known = questions_.find(node->id()); known != questions_.end()) {
                shown.insert(*known);
                continue;
            }
            // Named by its first text.
            std::istringstream texts(textsUnder(*node));
            std::string title;
            while (title.empty() && std::getline(texts, title)) {
            }
            const Question& question = shown[node->id()] = {engine::Weak<Node>(node), title, askedAbout(*node, works)};
            questionsAboutWork_ += question.about.empty() ? 0 : 1;
        }
        questions_ = std::move(shown);
    }

    /// A question about a piece of work goes with it: once none of the works that it asked about is under way, the
    /// question is gone from the screen.
    void checkQuestions() {
        seeQuestions();
        Works works = worksUnderWay();
        const auto over = [&](const Question& question) {
            return !question.about.empty() &&
                   std::ranges::none_of(question.about, [&](const std::string& key) { return works.contains(key); });
        };
        if (std::ranges::none_of(questions_, [&](const auto& each) { return over(each.second); })) {
            return;
        }
        // The game sees a work end in its next update.
        step();
        works = worksUnderWay();
        for (const auto& [id, question] : questions_) {
            const Node* node = question.node.get();
            if (over(question) && node && node->isRunning() && node->isVisible()) {
                fault("the question \"" + question.text +
                      "\" stays while what it asks about is over: " + testing::PrintToString(question.about));
            }
        }
    }

    /// After a restart the game shows what the server saved.
    void checkAgreement(const Holdings& save) {
        Client& client = *Client::sharedInstance();
        const City& city = *client.getCurCity();
        const auto differs = [&](const std::string& what, int64_t game, int64_t server) {
            if (game != server) {
                fault("after the restart the game has " + what + " " + std::to_string(game) + ", the save " +
                      std::to_string(server));
            }
        };
        for (const cm::Resource store : kStores) {
            const auto saved = save.counts.find(cm::Resource_Name(store));
            differs(cm::Resource_Name(store),
                    city.getResourcesList().contains(store) ? city.getResourcesList().at(store) : 0,
                    saved == save.counts.end() ? 0 : saved->second);
        }
        differs("diamonds", client.getUser().diamonds(), save.counts.at("diamonds"));
        for (const auto& [type, count] : save.reserve) {
            const mclient::Unit* stack = city.UnitByID(type);
            differs("in the reserve troops of type " + std::to_string(type), stack ? stack->getCount() : 0, count);
        }
        std::map<int, sandbox::Troops> marches;
        for (const mclient::Army* army : city.getArmyAttack()) {
            sandbox::Troops& troops = marches[army->getID()];
            for (const mclient::Column* column : army->getColumns()) {
                for (const mclient::Unit* unit : column->getUnits()) {
                    troops[unit->getTypeID()] += unit->getCount();
                }
            }
            std::erase_if(troops, [](const auto& stack) { return stack.second == 0; });
        }
        std::map<int, sandbox::Troops> savedMarches = save.armies;
        for (auto& [id, troops] : savedMarches) {
            std::erase_if(troops, [](const auto& stack) { return stack.second == 0; });
        }
        if (marches != savedMarches) {
            fault("after the restart the game's armies differ from the save's: " + testing::PrintToString(marches) +
                  " against " + testing::PrintToString(savedMarches));
        }
        std::set<int64_t> letters;
        for (const auto& [id, letter] : client.getPostOffice()->getLetters()) {
            letters.insert(id);
        }
        if (letters != save.letters) {
            fault("after the restart the game's letters " + testing::PrintToString(letters) +
                  " differ from the save's " + testing::PrintToString(save.letters));
        }
        const pb::guild::Guild& clan = client.getMyGuild()->getGuild().guild();
        differs("clan", clan.id(), save.clan);
        int role = pb::guild::NOTINGUILD;
        for (const pb::guild::GuildMember& member : clan.members_()) {
            if (member.id() == client.getUser().id()) {
                role = member.role();
            }
        }
        differs("role", role, save.role);
    }

    void checkLog() {
        const std::string text = console();
        std::istringstream lines(text.substr(std::min(logRead_, text.size())));
        logRead_ = text.size();
        for (std::string line; std::getline(lines, line);) {
            if (isFaultLine(line)) {
                fault("the log says: " + line);
            }
        }
    }

    void fault(const std::string& what) {
        if (faults_.empty()) {
            screen_ = driver_.dump();
        }
        faults_.push_back(what);
    }

    /// The requests of one type that came since the step began.
    template <class In>
    std::vector<In> newRequests() {
        std::vector<In> all = server().received<In>();
        const size_t known = seen_[In::descriptor()->full_name()];
        seen_[In::descriptor()->full_name()] = all.size();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(known, all.size())), all.end()};
    }

    /// From the city entered, with what the save held before the login.
    void wander(const Holdings& beforeLogin) {
        restartAt_ = 1 + roll(kSteps - 1);
        Holdings before = saved();
        // A new rank's window opens at the login, which confirms the rank and so pays its prize.
        checkPrizes(beforeLogin, before);
        newRequests<proto::PODelete_in>();
        newRequests<proto::ArmyRelease_in>();
        checkLog();
        newRequests<proto::PurchaseInit_in>();
        newRequests<proto::StartPayment_in>();
        newRequests<proto::ConfirmPayment_in>();
        newRequests<proto::ArmyEdit_in>();
        for (steps_ = 0; steps_ < kSteps && faults_.empty(); ++steps_) {
            const size_t asked = server().receivedIds().size();
            toasts_.follow(Client::sharedInstance()->getPopupMessageCenter());
            readInStep_ = figuresShown();
            const size_t toldBefore = toasts_.size();
            Step step = Step::Pause;
            try {
                stayInTheGame();
                const std::optional<Step> done = errand();
                step = done ? *done : choose();
                switch (done ? Step::Errand : step) {
                case Step::Tap:
                    if (roll(100) < kTapsAnywhere) {
                        tap(anywhere(), "anywhere");
                    } else {
                        tapOffered();
                    }
                    break;
                case Step::Back:
                    pressBack();
                    break;
                case Step::Pause:
                    pause();
                    break;
                case Step::Restart:
                    restart();
                    break;
                case Step::Errand:
                    break;
                }
                settle();
            } catch (const drive::Failure& failure) {
                fault(std::string(failure.what()) + "\n" + driver_.dump());
                break;
            }
            const std::vector<int> all = server().receivedIds();
            const std::vector<int> sent(all.begin() + static_cast<std::ptrdiff_t>(std::min(asked, all.size())),
                                        all.end());
            const Holdings after = saved();
            const bool fought =
                std::ranges::any_of(after.letters, [&](int64_t id) { return !before.letters.contains(id); });
            if (step != Step::Pause && step != Step::Restart && !sent.empty()) {
                checkLedger(before, after, readInStep_, toldBefore, fought);
            }
            checkPurchases(before, after);
            checkPrizes(before, after);
            checkHoldings(before, after, step, sent);
            checkReleases(before, after);
            checkMarches(before, after);
            checkQuestions();
            if (step == Step::Restart) {
                checkAgreement(after);
            }
            checkLog();
            before = after;
        }
    }

    std::mt19937 random_;
    std::deque<std::string> trail_;
    std::vector<std::string> faults_;
    /// What showed when the first fault was seen.
    std::string screen_;
    std::map<std::string, size_t> seen_;
    size_t logRead_ = 0;
    int steps_ = 0;
    int restartAt_ = 0;
    int restarts_ = 0;
    bool askedToJoin_ = false;
    Toasts toasts_;
    int64_t offerBought_ = 0;
    int64_t lotBought_ = 0;
    /// By node id.
    std::map<uint32_t, Question> questions_;
    int questionsAboutWork_ = 0;
    std::vector<std::string> prizesTaken_;
    /// The ranks whose prize has come.
    std::set<int64_t> ranksPaid_;
    /// An army under way, and the letters known when it left.
    struct March {
        sandbox::Troops troops;
        std::set<int64_t> letters;
    };
    /// The armies sent, by id, until they are home or gone.
    std::map<int, March> marching_;
    int armiesSent_ = 0;
    int armiesFought_ = 0;
    /// The amounts that the screen showed before the step, and before each tap of an errand.
    std::set<int64_t> readInStep_;
};

TEST_P(WanderingPlayerJourney, LosesNothingLocksNoArmyAndAgreesWithTheSaveAfterEveryRestart) {
    const Holdings beforeLogin = saved();
    enterCity();
    wander(beforeLogin);
    EXPECT_THAT(faults_, testing::IsEmpty()) << trail() << screen_;
    EXPECT_GE(restarts_, 1) << trail();

    // How far the walk reached, for a reader who follows a seed up.
    std::map<std::string, int> counts;
    for (const int id : server().receivedIds()) {
        ++counts[proto::MessageIds_Name(id)];
    }
    std::cout << "Requests: " << testing::PrintToString(counts) << std::endl;
    std::cout << "Questions about a work under way: " << questionsAboutWork_ << std::endl;
    std::cout << "Chests and prizes taken: " << testing::PrintToString(prizesTaken_) << std::endl;
    std::cout << "Armies sent: " << armiesSent_ << ", back from a fight: " << armiesFought_ << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Seeds, WanderingPlayerJourney, testing::Range(1, kSeeds + 1));

}  // namespace
