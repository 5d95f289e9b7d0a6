#include "support/Census.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <typeinfo>

#include <cxxabi.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/control/Button.h"
#include "engine/control/Control.h"
#include "engine/control/Menu.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Layer.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/text/Text.h"
#include "logic/model/Client.h"
#include "logic/net/GameServer.h"
#include "logic/net/Router.h"
#include "logic/rules/LocString.h"
#include "screens/city/CityView.h"
#include "ui/widget/LayerPanZoom.h"
#include "ui/widget/alert/AlertBox.h"

namespace census {
namespace {

using engine::Node;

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
    // The column already selected is selected again.
    {"ArmyViewColumnCell2", "buttonSelect",
     "Selecting a column (selectColumn(column)): Every attack column is unselected (doUnselect) except column, which "
     "is "
     "selected (doSelect) ... An empty column: the slider is hidden (isShowSlider(false)) and table presses are "
     "accepted"},
    // The player's own panel while its popup is open, or another player's.
    {"UserPanel", "infoButton",
     "Only for the current player's panel (user id equals the current user's id) and only when no popup is open; "
     "otherwise nothing."},
    // A drop box that no army bar holds.
    {"DropBoxOpenView", "buttonOpen", "A press without a callback does nothing."},
    // The tick over a building that does not fit where it stands.
    {"CityBuildingView", "ok",
     "Not accepted: set its opacity to 120 (it stays pressable, but confirmBuild then does nothing)"},
    // The compass at the end of the world.
    {"MapView", "buttonLeft",
     "Pressing the left arrow at the left edge of jar column 0 only moves the camera: jar index -1 is out of range."},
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
    {"ChatView", "privateChatButton", "Tab switching: nothing when the sender's tag is the current tab."},
    {"ChatView", "sendButton", "An empty text: finish the send (below) and clear the edit box; nothing is sent."},
    // The reply already addressed to that sender, with the keyboard open.
    {"ChatViewUserInfo", "reButton",
     "puts \"%s%s:\" formatted with \"@\" (private) or \"#\" (public) and the nick into the edit box and opens the "
     "keyboard"},
    // The skill already chosen is chosen again, and keeps the rune chosen for it.
    {"GeneralChangePerkCell", "selectButton", "The row already selected: nothing."},
    {"ChatView", "privateButton",
     "\"onPrivateButtonPress\" (the \"#\"/\"@\" toggle): trim spaces at both ends of the edit box text; a leading "
     "\"@\" becomes \"#\", a leading \"#\" becomes \"@\"; put the text back."},
    {"CoordInputView", "goButton", "Invalid: both boxes are cleared; nothing else happens (no message)."},
    {"ValueLineCreator", "",
     "Object line of any other type: log the error \"[ValueLineCreator] press for this object type not "
     "implemented:%s\" with the type's enum name."},
    // Pages of the web open in the system's browser, outside the game.
    {"SettingView", "buttonTerms",
     "onTermsButtonPress opens the localised text 40169672 as an address ... through ApplicationMetrics::openUrl."},
    {"SettingView", "buttonPrivacyPolicy",
     "onPolicyButtonPress [opens] the localised text 40169675, ... through ApplicationMetrics::openUrl."},
    // A text box's tap gives it the keyboard, which it may have already.
    {"engine::EditBox", "", "a tap gives the box the keyboard."},
    // The clear button empties the message: an empty one stays as it was.
    {"SupportWindow", "clearButton",
     "clearMessage(): logs at INFO \"Clear message button is pressed\" and calls updateMessageText with the empty "
     "text."},
    {"NewsCell", "pressButton",
     "selectNews(newsId): shows the article with that id in the preview and the detail page and marks its entry."},
    {"ResourceBar", "layerButton",
     "When no item matches, or the matching model is not purchasable, nothing else happens."},
    // The info button shows the window's help, which may show already.
    {"AdvancedWindow", "buttonInfo",
     "Callers connect their close handler to getCloseButton() and their help handler to getButtonInfo()."},
    // A tap moves the thumb to the touch, within the range: a range of one value keeps it.
    {"engine::Slider", "", "a tap moves the thumb to the touch."},
    // A tab shows its page: the page shown already stays.
    {"TabButtonHud", "tabButton", "a tab's press selects its page."},
    {"AdvancedWindowTab", "",
     "AdvancedWindowTab::setSelected(bool selected): ... the tab button is disabled when selected and enabled "
     "otherwise"},
    // A clan's row of a fortress rating.
    {"RatingViewCell", "buttonUser", "User popup (`onUserPress`): only when \"userData\" is visible (user form)."},
    // The army centre binds a camp row's go-to and altar, not its attack.
    {"KingdomBarCamp", "buttonAttack",
     "It hands the rows no attack invocation, so there the attack button does nothing."},
    // A menu's entry for what is chosen already closes the menu, and that is all.
    {"MorwickClanRatings", "typeMenuButton*",
     "Choosing the entry that is already current only closes the menu; no request is sent."},
    {"SettingView", "languageMenuButton*", "Picking the current language closes the menu and asks nothing."},
    // The Activate of a gift code with the box empty.
    {"PromoCodesTable", "buttonActivate", "An empty text does nothing (the button stays enabled)."},
    // The avatar already chosen is chosen again.
    {"AvatarTableViewCell", "", "selectAvatar(id): choosing the avatar that is already chosen changes nothing."},
    // The plus of a count already at its maximum keeps the count.
    {"PlusMinusBar", "plusButton",
     "PlusMinusBar::setValue(x, flag): If minimum >= x, value = minimum; otherwise if x >= maximum, value = maximum"},
    // Leaving VK is told by its own button alone, as Facebook's is not.
    {"SettingView", "buttonVkontakte",
     "With VK connected the VK button is red and titled with text 1413041; pressing it disconnects and turns it green "
     "with text 40146720, and the window stays open."},
};

/// A name of the quiet list: one button's, every button's when empty, and those that begin so when it ends in '*'.
bool namesButton(std::string_view listed, const std::string& name) {
    if (listed.ends_with('*')) {
        return name.starts_with(listed.substr(0, listed.size() - 1));
    }
    return listed.empty() || name == listed;
}

std::string describe(engine::Point point) {
    return std::to_string(static_cast<int>(point.x)) + "," + std::to_string(static_cast<int>(point.y));
}

/// The button or menu item that a follower of the finger stands for: a menu follows for its items.
const Node* buttonOf(const engine::TouchHandler* handler) {
    if (const auto* button = dynamic_cast<const engine::Button*>(handler)) {
        return button;
    }
    if (const auto* menu = dynamic_cast<const engine::Menu*>(handler)) {
        for (const Node* child : menu->children()) {
            if (const auto* item = dynamic_cast<const engine::MenuItem*>(child); item && item->isSelected()) {
                return item;
            }
        }
    }
    return nullptr;
}

std::string joined(const std::vector<std::string>& classes) {
    std::string out;
    for (const std::string& each : classes) {
        out += (out.empty() ? "" : "|") + each;
    }
    return out;
}

constexpr TextId kYesText{12407};
/// The words of an alert's buttons that only close it: "OK", "Close", "Cancel", "No", "Later", "Back".
constexpr TextId kClosingWords[] = {TextId{40175125}, TextId{40008974}, TextId{35170},  TextId{11010},
                                    TextId{12411},    TextId{42086757}, TextId{1392075}};

const AlertBox* alertOf(const Node& node) {
    for (const Node* each = &node; each; each = each->parent()) {
        if (const auto* alert = dynamic_cast<const AlertBox*>(each)) {
            return alert;
        }
    }
    return nullptr;
}

/// The words of a label named `name` under `node`.
std::string textNamed(const Node& node, std::string_view name) {
    if (const auto* label = dynamic_cast<const engine::Text*>(&node); label && node.name() == name) {
        return label->text();
    }
    for (const Node* child : node.children()) {
        if (std::string found = textNamed(*child, name); !found.empty()) {
            return found;
        }
    }
    return {};
}

/// The nodes shown outside the world's own view, whose animations come and go by themselves.
void shownNodes(const Node& node, std::set<uint32_t>& into) {
    if (!node.isVisible() || dynamic_cast<const LayerPanZoom*>(&node)) {
        return;
    }
    into.insert(node.id());
    for (const Node* child : node.children()) {
        shownNodes(*child, into);
    }
}

/// What holds each visible node, by id, and the visible nodes that run an action.
void parentsOf(const Node& node, std::map<uint32_t, uint32_t>& into, std::set<uint32_t>& animated) {
    if (!node.isVisible()) {
        return;
    }
    if (node.actionCount() > 0) {
        animated.insert(node.id());
    }
    for (const Node* child : node.children()) {
        into[child->id()] = node.id();
        parentsOf(*child, into, animated);
    }
}

}  // namespace

class Replies : public Router::RouterListener {
public:
    bool init() override { return true; }
    /// Listens again after a new sign-in has sent every listener away.
    void follow() {
        if (Router* router = Router::sharedInstance(); !router->hasListener(this)) {
            router->addListener(this);
        }
    }
    size_t replies() const { return replies_; }
    size_t refusals() const { return refusals_; }

private:
    void onMessageRecived(int requestNumber, const GameServer::rttiMsg& envelope) override {
        if (requestNumber <= 0 || !envelope.message) {
            return;
        }
        ++replies_;
        const google::protobuf::Message& message = *envelope.message;
        const google::protobuf::FieldDescriptor* code = message.GetDescriptor()->FindFieldByName("code");
        if (code && code->cpp_type() == google::protobuf::FieldDescriptor::CPPTYPE_ENUM &&
            message.GetReflection()->GetEnumValue(message, code) != cm::OK) {
            ++refusals_;
        }
    }

    size_t replies_ = 0;
    size_t refusals_ = 0;
};

bool takesConsent(const Node& button) {
    const auto* control = dynamic_cast<const engine::Button*>(&button);
    if (!control || !alertOf(button)) {
        return false;
    }
    if (control->titleLabel() && control->titleLabel()->text() == locString(kYesText)) {
        return true;
    }
    // A priced button carries the price's figure beside its title.
    return std::ranges::any_of(button.children(), [&](const engine::Ref<Node>& child) {
        const auto* label = dynamic_cast<const engine::Label*>(child.get());
        return label && label != control->titleLabel() && !label->text().empty();
    });
}

std::string alertButtonName(const Node& button) {
    const auto* control = dynamic_cast<const engine::Button*>(&button);
    const AlertBox* alert = alertOf(button);
    if (!control || !alert || !control->titleLabel()) {
        return button.name();
    }
    return "\"" + textNamed(*alert, "headerLabel") + "\": " + control->titleLabel()->text();
}

std::string screenSignature() {
    return screenSignature(nullptr);
}

std::string screenSignature(Pieces* pieces) {
    std::string out;
    // The world's own view moves and animates by itself: of it only the camera's place and the menus that stand in
    // it count, such as a building's menu or the tick and cross of a move.
    std::function<void(const Node&)> menus = [&](const Node& node) {
        if (!node.isVisible()) {
            return;
        }
        if (dynamic_cast<const engine::Menu*>(&node) || dynamic_cast<const engine::MenuItem*>(&node)) {
            out += "menu " + std::to_string(node.id()) + ";";
        }
        for (const Node* child : node.children()) {
            menus(*child);
        }
    };
    std::function<void(const Node&)> walk = [&](const Node& node) {
        if (!node.isVisible() || node.name() == "spriteEyes") {
            return;
        }
        const size_t start = out.size();
        if (dynamic_cast<const LayerPanZoom*>(&node)) {
            out += "camera@" + describe(node.position()) + "x" + std::to_string(node.scale()) + ";";
            menus(node);
            if (pieces) {
                (*pieces)[node.id()] = out.substr(start);
            }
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
            // A picture may answer by its tint alone, as an emblem takes the colour chosen for it.
            if (const engine::Color tint = sprite->color(); tint != engine::Color{255, 255, 255}) {
                out += "~" + std::to_string(tint.r) + "," + std::to_string(tint.g) + "," + std::to_string(tint.b);
            }
        }
        if (const auto* control = dynamic_cast<const engine::Control*>(&node)) {
            out += control->isSelected() ? "S" : "";
            out += control->isEnabled() ? "" : "D";
        }
        out += node.position().x == 0 && node.position().y == 0 ? ";" : "@" + describe(node.position()) + ";";
        if (pieces) {
            (*pieces)[node.id()] = out.substr(start);
        }
        for (const auto& child : node.children()) {
            walk(*child);
        }
    };
    if (const Node* scene = engine::Director::instance().runningScene()) {
        walk(*scene);
    }
    const size_t start = out.size();
    // A text box that takes the keyboard has answered its tap.
    out += "focus " + std::to_string(reinterpret_cast<uintptr_t>(engine::Keyboard::instance().focus()));
    // The city's own layer is left out above, so a tap that changes only what the city is doing, such as the
    // cancel of a building's preview, is told by the city's state.
    if (CityView* city = CityView::current(); city && city->getCurrentState()) {
        out += " city " + city->getCurrentState()->toString();
    }
    if (pieces) {
        (*pieces)[kNoNode] = out.substr(start);
    }
    return out;
}

bool takesATap(const Node& node) {
    const engine::Layer* handler = nullptr;
    if (const auto* control = dynamic_cast<const engine::Control*>(&node)) {
        handler = control->isEnabled() ? control : nullptr;
    } else if (const auto* item = dynamic_cast<const engine::MenuItem*>(&node)) {
        // A menu takes the touches of its items.
        handler = item->isEnabled() && item->isVisible() ? dynamic_cast<const engine::Menu*>(item->parent()) : nullptr;
    }
    if (!handler || !handler->isRunning() || !handler->isTouchEnabled() ||
        !engine::TouchDispatcher::instance().priorityOf(handler)) {
        return false;
    }
    const engine::Point middle = node.worldBoundingBox().center();
    const engine::Size window = engine::Director::instance().visibleSize();
    return middle.x >= 0 && middle.y >= 0 && middle.x <= window.width && middle.y <= window.height &&
           handler->isExposedAt(middle);
}

std::string classOf(const Node& node) {
    const std::unique_ptr<char, void (*)(void*)> full(
        abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, nullptr), std::free);
    return full ? full.get() : typeid(node).name();
}

std::vector<std::string> classesUp(const Node& node) {
    std::vector<std::string> classes;
    for (const Node* each = &node; each; each = each->parent()) {
        classes.push_back(classOf(*each));
    }
    return classes;
}

void Toasts::follow(PopupMessageCenter* centre) {
    if (centre != centre_) {
        stop();
        centre_ = centre;
        if (centre_) {
            centre_->addListener(this);
        }
    }
}

void Toasts::stop() {
    if (centre_ && Client::sharedInstance() && Client::sharedInstance()->getPopupMessageCenter() == centre_) {
        centre_->removeListner(this);
    }
    centre_ = nullptr;
}

void Toasts::onAdd(const PopupMessage& message) {
    std::string under;
    if (const Node* node = message.getNode()) {
        std::function<void(const Node&)> walk = [&](const Node& each) {
            if (const auto* label = dynamic_cast<const engine::Text*>(&each)) {
                under += label->text() + "\n";
            }
            for (const Node* child : each.children()) {
                walk(*child);
            }
        };
        walk(*node);
    }
    texts_.push_back(message.text + "\n" + under);
}

bool closes(const Node& button) {
    // The words of a button's name, split where a capital begins: "buttonHelpClose" holds "close".
    const std::string& name = button.name();
    for (size_t start = 0; start < name.size();) {
        size_t end = start + 1;
        while (end < name.size() && !std::isupper(static_cast<unsigned char>(name[end]))) {
            ++end;
        }
        std::string word = name.substr(start, end - start);
        std::ranges::transform(word, word.begin(), [](unsigned char c) { return std::tolower(c); });
        if (word == "close" || word == "back" || word == "cancel") {
            return true;
        }
        start = end;
    }
    const auto* control = dynamic_cast<const engine::Button*>(&button);
    if (!control || !alertOf(button) || !control->titleLabel()) {
        return false;
    }
    return std::ranges::any_of(kClosingWords,
                               [&](TextId words) { return control->titleLabel()->text() == locString(words); });
}

const char* quietReason(const std::string& name, const std::vector<std::string>& classes) {
    for (const auto& each : kQuietButtons) {
        if (namesButton(each.name, name) && std::ranges::find(classes, each.owner) != classes.end()) {
            return each.why;
        }
    }
    return nullptr;
}

Recorder::Recorder(drive::Driver& driver, std::function<size_t()> requests)
    : driver_(driver), requests_(std::move(requests)) {
    driver_.watch(this);
}

Recorder::~Recorder() {
    driver_.watch(nullptr);
    finish();
    noteShown();
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (!test) {
        return;
    }
    const std::filesystem::path file = recordOf(std::string(test->test_suite_name()) + "." + test->name());
    std::ostringstream out;
    for (const auto& [key, each] : presses_) {
        out << each.answered << '\t' << each.unanswered << '\t' << each.unseen << '\t' << each.name << '\t'
            << joined(each.classes) << '\t' << each.shown << '\t' << each.forNothing << '\t' << each.closedOnly << '\t'
            << each.ownOnly << '\n';
    }
    replaceRecord(file, out.str());
}

Recorder::Before Recorder::look() const {
    Before now{{}, requests_ ? requests_() : 0, toasts_.size(), engine::Director::instance().runningScene()};
    now.screen = screenSignature(&now.pieces);
    if (now.scene) {
        shownNodes(*now.scene, now.nodes);
        parentsOf(*now.scene, now.parents, now.animated);
    }
    // Only a game with its server numbers requests.
    if (const GameServer* server = requests_ ? GameServer::sharedInstance() : nullptr) {
        now.numbered = server->nextRequestNumber();
        now.underway = server->hasQueuedMessages() || server->isAwaitingReply();
    }
    if (replies_) {
        now.replies = replies_->replies();
        now.refusals = replies_->refusals();
    }
    now.quitting = engine::Director::instance().quitRequested();
    return now;
}

void Recorder::noteShown() {
    // Views that a test without the game's server puts up by hand say nothing of what a player can reach.
    if (!requests_) {
        return;
    }
    std::function<void(const Node&)> walk = [&](const Node& node) {
        if (!node.isVisible()) {
            return;
        }
        if ((dynamic_cast<const engine::Button*>(&node) || dynamic_cast<const engine::MenuItem*>(&node)) &&
            takesATap(node)) {
            std::pair<std::string, std::vector<std::string>> key{node.name(), classesUp(node)};
            Presses& presses = presses_[key];
            presses.name = std::move(key.first);
            presses.classes = std::move(key.second);
            presses.shown = true;
        }
        for (const Node* child : node.children()) {
            walk(*child);
        }
    };
    if (const Node* scene = engine::Director::instance().runningScene()) {
        walk(*scene);
    }
}

void Recorder::input() {
    finish();
    noteShown();
    if (Client* client = Client::sharedInstance()) {
        toasts_.follow(client->getPopupMessageCenter());
        // Only a game with its server answers requests.
        if (requests_) {
            if (!replies_) {
                replies_ = engine::create<Replies>();
            }
            replies_->follow();
        }
    }
    before_ = look();
}

void Recorder::lifting() {
    for (const engine::TouchHandler* handler : engine::TouchDispatcher::instance().followers()) {
        if (const Node* button = buttonOf(handler)) {
            consent_ = takesConsent(*button);
            closer_ = closes(*button);
            pressedUp_.clear();
            for (const Node* each = button; each; each = each->parent()) {
                pressedUp_.push_back(each->id());
            }
            // The buttons that an alert makes have no names of their own: their words tell them apart.
            pressed_.emplace(button->name().empty() && alertOf(*button) ? alertButtonName(*button) : button->name(),
                             classesUp(*button));
            return;
        }
    }
}

void Recorder::finish() {
    if (!pressed_) {
        return;
    }
    const Before now = look();
    // A price or a yes is held to more than that below.
    const bool closedOnly = !closer_ && !consent_ && closedAlone(now);
    const bool changed = changedBeyond(now, [](uint32_t) { return false; });
    // A button that only greys, dims, hides or swaps its own picture has told the player nothing of his press.
    const bool ownOnly = !closedOnly && changed && keptToItself(now);
    const bool answered = !closedOnly && !ownOnly &&
                          (now.scene != before_.scene || changed || sentByPress(now) || now.told != before_.told);
    Presses& presses = presses_[*pressed_];
    presses.name = pressed_->first;
    presses.classes = pressed_->second;
    presses.shown = presses.shown || requests_;
    ++(answered ? presses.answered : requests_ ? presses.unanswered : presses.unseen);
    presses.closedOnly += closedOnly && requests_ ? 1 : 0;
    presses.ownOnly += ownOnly && requests_ ? 1 : 0;
    if (consent_ && answered && requests_ && replies_) {
        // The alert that asked has gone; what else came of the yes? A reply still owed may yet bring something.
        const size_t sent = now.requests - before_.requests;
        const size_t replied = now.replies - before_.replies;
        const size_t refused = now.refusals - before_.refusals;
        const bool accepted = replied > refused;
        const bool owed = sent > replied;
        // Leaving the game is an answer too, beyond it.
        const bool appeared = now.scene != before_.scene || now.quitting ||
                              std::ranges::any_of(now.nodes, [&](uint32_t id) { return !before_.nodes.contains(id); });
        if (!accepted && !owed && !appeared && now.told == before_.told) {
            ++presses.forNothing;
        }
    }
    consent_ = false;
    pressed_.reset();
}

bool Recorder::closedAlone(const Before& now) const {
    if (now.scene != before_.scene || sentByPress(now) || now.told != before_.told || now.quitting) {
        return false;
    }
    // The outermost of the button's holders that showed before and shows no more is what the press closed.
    const auto closed = std::ranges::find_if(pressedUp_.rbegin(), pressedUp_.rend(), [&](uint32_t id) {
        return before_.pieces.contains(id) && !now.pieces.contains(id);
    });
    if (closed == pressedUp_.rend()) {
        return false;
    }
    // What stays shows as it did, beyond what moves by itself, and nothing came that was not there.
    return std::ranges::all_of(now.pieces, [&](const auto& piece) {
        const auto was = before_.pieces.find(piece.first);
        return was != before_.pieces.end() && (was->second == piece.second || moving(now, piece.first));
    });
}

bool Recorder::sentByPress(const Before& now) const {
    // The server may hear a request that an earlier press or the window's opening made only after this press: what
    // the game numbered since the press tells what the press itself sent.
    return now.numbered != before_.numbered || (now.requests != before_.requests && !before_.underway);
}

bool Recorder::moving(const Before& now, uint32_t id) const {
    // A node that was moving by itself before the press, as a bobbing arrow does, goes on without it.
    return id != kNoNode && before_.animated.contains(id) && now.animated.contains(id);
}

bool Recorder::changedBeyond(const Before& now, const std::function<bool(uint32_t)>& excused) const {
    const auto kept = [&](const Pieces& these, const Pieces& those) {
        return std::ranges::all_of(these, [&](const auto& piece) {
            const auto other = those.find(piece.first);
            return (other != those.end() && other->second == piece.second) || moving(now, piece.first) ||
                   (piece.first != kNoNode && excused(piece.first));
        });
    };
    return !kept(now.pieces, before_.pieces) || !kept(before_.pieces, now.pieces);
}

bool Recorder::keptToItself(const Before& now) const {
    if (pressedUp_.empty() || sentByPress(now) || now.scene != before_.scene || now.told != before_.told ||
        now.quitting) {
        return false;
    }
    const uint32_t button = pressedUp_.front();
    // A node lies inside the button when the button holds it, as the screen stood before the press or after it.
    const auto inside = [&](uint32_t id) {
        for (const auto* parents : {&now.parents, &before_.parents}) {
            for (uint32_t each = id;;) {
                if (each == button) {
                    return true;
                }
                const auto up = parents->find(each);
                if (up == parents->end()) {
                    break;
                }
                each = up->second;
            }
        }
        return false;
    };
    return !changedBeyond(now, inside);
}

std::filesystem::path recordOf(const std::string& test) {
    std::string file = test;
    std::ranges::replace(file, '/', '_');
    return std::filesystem::path(VORN_CENSUS) / file;
}

void replaceRecord(const std::filesystem::path& record, const std::string& text) {
    // A draft of this process's own: two runs of one test at once would otherwise put each other's draft in place,
    // and the second rename, finding none, aborts its run.
    const std::filesystem::path draft = record.string() + "." + std::to_string(getpid()) + ".new";
    std::filesystem::create_directories(record.parent_path());
    std::ofstream(draft) << text;
    std::filesystem::rename(draft, record);
}

std::vector<Presses> read(const std::filesystem::path& record) {
    std::vector<Presses> all;
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        Presses presses;
        std::string classes;
        fields >> presses.answered >> presses.unanswered >> presses.unseen;
        fields.ignore(1);
        std::getline(fields, presses.name, '\t');
        std::getline(fields, classes, '\t');
        int shown = 0;
        presses.shown = fields >> shown && shown != 0;
        fields >> presses.forNothing >> presses.closedOnly >> presses.ownOnly;
        for (size_t start = 0; start <= classes.size();) {
            const size_t end = std::min(classes.find('|', start), classes.size());
            presses.classes.push_back(classes.substr(start, end - start));
            start = end + 1;
        }
        all.push_back(std::move(presses));
    }
    return all;
}

}  // namespace census
