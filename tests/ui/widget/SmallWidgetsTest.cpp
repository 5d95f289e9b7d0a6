/*
 * Checks the small display and input widgets: badges, pickers, value lines, marked-up texts,
 * countdowns, bars, description rows, the popup menu and the player line. The fixture loads a
 * little static data, sets the server clock to a known start and puts a recorder in place of the
 * popups. A test places a widget, acts on it through driver_ or its own methods, and compares its
 * visible texts, sizes or the recorded calls. Time moves on through driver_, so the order of the
 * advance calls decides what a countdown shows.
 */
#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "engine/control/Slider.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/content/AvatarContentManager.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Formats.h"
#include "logic/core/Markup.h"
#include "logic/model/Client.h"
#include "logic/model/InterfaceAction.h"
#include "logic/ports/Navigation.h"
#include "logic/rules/StaticData.h"
#include "sandbox/Sandbox.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/badge/CountIndicator.h"
#include "ui/widget/badge/ElementReward.h"
#include "ui/widget/badge/LevelLayer.h"
#include "ui/widget/badge/ResCreator.h"
#include "ui/widget/badge/UserDataView.h"
#include "ui/widget/control/ButtonIcon.h"
#include "ui/widget/control/CheckBox.h"
#include "ui/widget/control/PlusMinusBar.h"
#include "ui/widget/description/BaseDescriptionTable.h"
#include "ui/widget/description/StatInfo.h"
#include "ui/widget/description/TableGameView.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"
#include "ui/widget/progress/InfoProgressBarView.h"
#include "ui/widget/progress/ProgressBarView.h"
#include "ui/widget/progress/TextureProgressBar.h"
#include "ui/widget/progress/TimeLayer.h"
#include "ui/widget/progress/TimeProgressBarView.h"
#include "ui/widget/text/LabelExtension.h"
#include "ui/widget/text/TaggedText.h"
#include "ui/widget/text/ValueLineCreator.h"

using engine::Node;
using engine::Point;
using testing::ElementsAre;

namespace {

// The fixture's constructor enters these ids into the static data. The marked-up strings below
// spell the item's id out as 4001, so a new value has to be changed there too.
constexpr int64_t kUnit = 77;
constexpr int64_t kItem = 4001;
constexpr int64_t kRoyalBox = 9161;

// Stands in for the popups and writes each call down as a short string, so that one list shows
// both the calls and their order. The explanation's text and the item's count are not recorded.
struct RecordedPopups : Popups {
    void showExplanation(const std::string& title, const std::string&, int priority) override {
        calls.push_back(title + " " + std::to_string(priority));
    }
    void showItem(int64_t id, int /*count*/) override { calls.push_back("item " + std::to_string(id)); }
    // Keeps the buttons of the last menu only, with their actions, so that a test can run one as
    // if it had been pressed.
    void showMenu(const std::string&, Point, int, const std::vector<MenuButton>& buttons) override { menu = buttons; }
    void showPromoCodeGift(int64_t id, const std::string& code) override { calls.push_back(std::to_string(id) + code); }

    std::vector<std::string> calls;
    std::vector<MenuButton> menu;
};

/// The visible texts, in drawing order, joined by "|".
std::string textsOf(const Node* node) {
    // A hidden node hides its whole subtree, even children that are themselves visible.
    if (!node->isVisible()) {
        return "";
    }
    const auto* label = dynamic_cast<const engine::Text*>(node);
    std::string all = label ? label->text() : "";
    for (const auto& child : node->children()) {
        const std::string texts = textsOf(child);
        // The separator goes between two non-empty parts only, so an icon without text leaves no
        // trace in the result.
        all += (all.empty() || texts.empty() ? "" : "|") + texts;
    }
    return all;
}

// Its member popups_ is initialised before the constructor's body runs, so the recorder is
// installed before the first widget is shown.
class SmallWidgets : public ViewTest {
protected:
    SmallWidgets() {
        show(engine::create<engine::ColorLayer>(engine::Rgba{241, 224, 184, 255}));
        go::VersionData data;
        auto* unit = data.add_unittypes();
        // The unit has a type and a fraction but no other trait, which is what the badge test
        // relies on.
        unit->set_id(kUnit);
        unit->set_unittype(pb::unit::CAVALRY);
        unit->set_unitfraction(pb::unit::UF_AMAZON);
        auto* item = data.add_itemtypes();
        item->set_id(kItem);
        item->set_titleid(31058768);
        item->set_quality(4);
        item->set_altbaseresourcename("ico_dragon_blood");
        auto* box = data.add_dropbox();
        box->set_id(kRoyalBox);
        box->set_baseresourcename("dropbox_royal");
        StaticData::current().add(data, false);
        // Tests write their deadlines as offsets from kStartTimeMs, so the clock has to stand
        // there when it starts.
        clock().setServerTime(kStartTimeMs);
        clock().start();
    }

    static ProcessCenter& clock() { return *Client::sharedInstance()->getProcessCenter(); }

    template <class View>
    View* place(View* view, Point position = {400, 300}) {
        view->setPosition(position);
        return show(view);
    }
    float widthOf(std::string_view name) { return driver_.wait(name, 0).contentSize().width; }

    RecordedPopups& popups_ = Popups::install<RecordedPopups>();
};

TEST_F(SmallWidgets, CheckBoxesBadgesAndTraits) {
    auto* box = place(loadLayout<CheckBox>("CheckBox"), {60, 640});
    box->setLabelTitle("Do not ask again");
    std::vector<bool> states;
    // The callback reads the box itself, so the list holds the state after each change.
    box->setStateChangedCallback({scene_.get(), [&] { states.push_back(box->getChecked()); }});
    driver_.tap("checkButton");
    // This point lies beside the button and changes nothing until the full-size button is enabled.
    // The same tap then unticks the box, so two states are recorded for three taps.
    driver_.tap(Point{200, 660});
    box->setFullSizeButtonEnabled(true);
    driver_.tap(Point{200, 660});
    EXPECT_THAT(states, ElementsAre(true, false));

    auto* badge = place(CountIndicator::Load(), {400, 660});
    // Counting down from zero must not raise an alert.
    badge->decrementCounter();
    EXPECT_FALSE(badge->isAlert());
    // The stamp shows no number, yet the count is kept: back on green, 11 and one more read 12.
    badge->setBackgroundType(CountIndicator::BackgroundType::Stamp);
    badge->setCount(11);
    EXPECT_EQ(textsOf(badge), "");
    badge->setBackgroundType(CountIndicator::BackgroundType::Green);
    badge->incrementCounter();
    EXPECT_EQ(textsOf(badge), "12");

    auto* trait = place(ButtonIcon::load(), {480, 660});
    // The unit has no such trait, so the icon hides. The setters that follow must show it again,
    // or the taps would find no button.
    trait->setUnitInvisible(kUnit);
    EXPECT_FALSE(trait->isVisible());
    // The explanation opens at a priority 10 below the icon's own, so -100 becomes -110.
    trait->setTouchPriority(-100);
    trait->setFraction(kUnit);
    driver_.tap("ButtonIcon/button");
    trait->setClass(kUnit);
    driver_.tap("ButtonIcon/button");
    EXPECT_THAT(popups_.calls, ElementsAre("Unknown -110", "Cavalry -110"));

    auto* price = place(ResCreator::create(cm::GOLD, 1500, kBrownText), {620, 660});
    EXPECT_EQ(textsOf(price), "1 500");
    auto* reward = place(ElementReward::load(), {780, 660});
    // An amount of zero is written as dashes. Large amounts are shortened, 12300 to 12.3k, while
    // the price above is written in full.
    reward->setReward(cm::OT_RESOURCE, cm::DUST, 0);
    EXPECT_EQ(textsOf(reward), "--");
    reward->setReward(cm::OT_RESOURCE, cm::WOOD, 12300);
    EXPECT_EQ(textsOf(reward), "12.3k");
    place(LevelLayer::load(), {920, 660})->setLevel(4, 1);
    EXPECT_TRUE(driver_.shows("4 lvl"));
    shot("badges");
}

TEST_F(SmallWidgets, APickerStepsOncePerTapAndFasterWhileHeld) {
    auto* bar = place(loadLayout<PlusMinusBar>("PlusMinusBar"));
    bar->setValues(0, 1000);
    // The fraction is dropped before the step: 7.9 becomes 7, and one tap makes it 8.
    bar->setValue(7.9, true);
    driver_.tap("plusButton");
    EXPECT_EQ(bar->getValue(), 8);

    auto& plus = driver_.wait<engine::Button>("plusButton");
    // The events are sent by hand because a tap would release the button at once. Holding it for
    // 0.4 seconds does not step yet.
    plus.sendEvents(engine::Control::kTouchDown);
    driver_.advance(0.4f);
    EXPECT_EQ(bar->getValue(), 8);
    // Starts with the present value so that only changes are added. The steps grow by one each
    // time: 8 + 1 = 9, 9 + 2 = 11, 11 + 3 = 14.
    std::vector<float> values{8};
    driver_.waitUntil([&] {
        if (bar->getValue() != values.back()) {
            values.push_back(bar->getValue());
        }
        return values.size() == 4;
    });
    EXPECT_THAT(values, ElementsAre(8, 9, 11, 14));
    // A release outside the button must end the repeating too; a further second leaves the value
    // at 14.
    plus.sendEvents(engine::Control::kTouchUpOutside);
    driver_.advance(1);
    EXPECT_EQ(bar->slider()->value(), 14);

    // The bar is placed around x 400, so the drag ends in the middle of the range from 0 to 1000.
    driver_.drag({260, 300}, {400, 300});
    EXPECT_NEAR(bar->getValue(), 500, 1);
    shot("picker");
    // The next widget also has a button called plusButton, and the driver finds buttons by name.
    bar->removeFromParent();

    auto* simple = place(loadLayout<SlideBar>("SlideBar"));
    simple->setValues(1, 2);
    // The second tap on plus must stay at the maximum of 2.
    for (const auto& [button, value] : {std::pair{"minusButton", 1}, {"plusButton", 2}, {"plusButton", 2}}) {
        driver_.tap(button);
        EXPECT_EQ(simple->getValue(), value);
    }
}

TEST_F(SmallWidgets, ValueLinesWordTheirAmounts) {
    // Each row gives the arguments and the texts expected. A lone item shows just its name, a
    // larger count follows after a colon, and without the name only the count remains. An unknown
    // item or a type that has no line still gives a node, but one without text, since textsOf
    // reads the result unchecked.
    const struct {
        cm::ObjectType type;
        int64_t id, count;
        bool showName;
        const char* texts;
    } cases[] = {
        {cm::OT_UNKNOWN, 0, -1500, false, "-1 500"},
        {cm::OT_RESOURCE, cm::GOLD, 1234567, true, "Gold|1 234 567"},
        {cm::OT_RESOURCE, cm::fire_ess, 2, true, "2"},
        {cm::OT_PROVISION, 0, 1500, true, "1500"},
        {cm::OT_ITEM, kItem, 1, true, "Dragon blood"},
        {cm::OT_ITEM, kItem, 3, true, "Dragon blood: 3"},
        {cm::OT_ITEM, kItem, 3, false, "3"},
        {cm::OT_ITEM, 999, 3, true, ""},
        {cm::OT_GENERAL, 1, 3, true, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textsOf(ValueLineCreator::createWithObjectType(c.type, c.id, c.count, c.showName, true, {})),
                  c.texts);
    }

    const auto icon = [](cm::Resource resource, bool showCount) -> ValueLineCreator& {
        return *ValueLineCreator::createWithObjectType(cm::OT_RESOURCE, resource, 1, false, showCount, {});
    };
    // Lines are equal when they show the same resource without a count. Once the count is shown,
    // even two lines made from the same arguments differ.
    EXPECT_TRUE(icon(cm::ORE, false).isEqual(icon(cm::ORE, false)));
    EXPECT_FALSE(icon(cm::ORE, false).isEqual(icon(cm::GOLD, false)));
    EXPECT_FALSE(icon(cm::ORE, true).isEqual(icon(cm::ORE, true)));

    // A drop box among resources, as a won camp's letter lists its loot: its picture is no taller than theirs, and
    // the line makes room for it as it is drawn.
    const auto heightOf = [](const ValueLineCreator& line) {
        // Takes the bounding box and not the content size, so the scale given to a picture counts.
        // It stays 0 when the line has no sprite.
        float height = 0;
        for (const Node* node : line.children()) {
            if (dynamic_cast<const engine::Sprite*>(node)) {
                height = std::max(height, node->boundingBox().size.height);
            }
        }
        return height;
    };
    const ValueLineCreator& box =
        *ValueLineCreator::createWithObjectType(cm::OT_DROPBOX, kRoyalBox, 1, false, true, {});
    // A missing picture has height 0 and would pass the next check, so its presence is settled
    // first.
    ASSERT_GT(heightOf(box), 0) << "the box's picture";
    EXPECT_LE(heightOf(box), heightOf(icon(cm::GOLD, true)) + 0.5f);
    // The picture is the line's first child, and the count is the first label among the children.
    const Node* picture = box.children().front();
    const auto count = std::ranges::find_if(
        box.children(), [](const auto& node) { return dynamic_cast<const engine::Label*>(node.get()) != nullptr; });
    ASSERT_NE(count, box.children().end());
    // The picture may neither stick out on the left of the line nor reach under the count; half a
    // unit is left for rounding.
    EXPECT_GE(picture->boundingBox().minX(), -0.5f);
    EXPECT_LE(picture->boundingBox().maxX(), (*count)->boundingBox().minX() + 0.5f) << "the count stands over the box";
}

TEST_F(SmallWidgets, APictureTagNamesAPictureAndNoPath) {
    // Builds the token by hand, so the lookup is tested without the markup parser.
    const auto picture = [](const std::string& name) {
        StringUtils::PartToken token;
        token.values["img"] = name;
        return TaggedText::pictureOf(token);
    };
    // Shows that a plain name does find a picture, so the null results below come from the form of
    // the names.
    EXPECT_NE(picture("smile"), nullptr);
    // Covers steps to a parent folder at the start and in the middle, an absolute path, a
    // backslash, and leading dots without any separator.
    for (const char* path : {"../avatars/smile", "avatars/../../x", "/tmp/avatars", "a\\avatars", "..avatars"}) {
        EXPECT_EQ(picture(path), nullptr) << path;
    }
}

TEST_F(SmallWidgets, MarkedUpTextsWrapAndAnswerTaps) {
    // Records the target cell and the type of each action. Only the type is kept, so the check
    // does not depend on how long the action object lives.
    struct RecordedNavigation : Navigation {
        void showMapAt(int x, int y) override { cell = {x, y}; }
        void switchAction(InterfaceAction* action) override { actions.push_back(action->getType()); }
        std::pair<int, int> cell;
        std::vector<InterfaceAction::ActionType> actions;
    };
    auto& navigation = Navigation::install<RecordedNavigation>();

    std::string greeting = "Hi :) [OT=17,spec=1,count=5]";
    // The smiley has to become a picture, because the expected text goes from "Hi" straight to the
    // count.
    StringUtils::convertSmilies(greeting, 10);
    std::vector<float> heights;
    // The same text is laid out at two widths. The width given is kept, and the height, set to 0,
    // grows with the lines, so the narrow label must end up taller.
    for (const float width : {300.f, 80.f}) {
        auto* label = place(LabelExtension::create(), {width + 700, 600});
        label->setContentSize({width, 0});
        label->setString(greeting);
        EXPECT_THAT(textsOf(label), testing::MatchesRegex("Hi [| ]*5"));
        EXPECT_EQ(label->contentSize().width, width);
        heights.push_back(label->contentSize().height);
    }
    EXPECT_LT(heights[0], heights[1]);

    // An object's count is the number alone, after its name as after a resource's icon.
    auto* item = place(LabelExtension::create(), {300, 300});
    item->setContentSize({400, 0});
    item->setString("[OT=29,spec=4001,count=3] [OT=17,spec=1,count=5]");
    EXPECT_THAT(textsOf(item), testing::MatchesRegex("Dragon blood[|]+3[| ]*5"));

    proto::GetSUDbySocialIds_out users;
    // Only player 12 is known. The letter also names 13, for whom no text is expected.
    users.add_suds()->set_id(12);
    users.mutable_suds(0)->set_nickname("Aldric");
    auto* letter = show(TaggedText::renderMessage(
        "From [id=12][id=13] at [coordx=137,coordy=42] with [OT=17,spec=2,cnt=500][OT=17,spec=3][img=smile][img=no]\n"
        "Your code: [promocode=SPRING,productid=9]\n[message=sendSpecialGiftLetter,type=29,spec=4001]\n"
        "[message=defenderDowngradeBuilding,downgraded=maybe]",
        users.SerializePartialAsString(), {600, 400}, kBrownText, fonts::kLarge, true, true, false));
    // The pattern must match the whole text. Its end allows no lower-case letter after the item's
    // name, so the last message, whose downgraded value is "maybe", must add no words.
    EXPECT_THAT(textsOf(letter), testing::MatchesRegex("From [| ]*Aldric[| ]*at [| ]*137:42[| ]*with [| ]*500[| ]*Your "
                                                       ".*SPRING.*gift: .*Dragon blood[^a-z]*"));
    // The letter keeps the size it was given, whatever its text needs.
    EXPECT_EQ(letter->boundingBox(), (engine::Rect{{0, 0}, {600, 400}}));
    shot("texts");

    // Each of these texts is a link of its own: the first moves the map, the second shows the item
    // and the third opens a menu of three buttons.
    for (const char* text : {"137:42", "Dragon blood-1", "SPRING"}) {
        driver_.tap(driver_.wait(text, 0).worldBoundingBox().center());
    }
    EXPECT_EQ(navigation.cell, std::pair(137, 42));
    // The letter is removed and a step runs before the stored action is called, so the action has
    // to work without the letter it came from.
    letter->removeFromParent();
    step();
    ASSERT_EQ(popups_.menu.size(), 3u);
    popups_.menu.front().action();
    EXPECT_THAT(popups_.calls, ElementsAre("item 4001", "9SPRING"));

    // An action link shows its title, its title text, or a plain "Go to", and a tap runs it.
    auto* links = show(TaggedText::renderMessage(
        "See [action=ShowGlory, title=Glory hall] or [action=ToClan, titleid=24650] or [action=SetDefence]", "",
        {600, 100}, kBrownText, fonts::kLarge, true, true, false));
    EXPECT_THAT(textsOf(links),
                testing::MatchesRegex("See [| ]*Glory hall[| ]*or [| ]*Letters[| ]*or [| ]*Go to[| ]*"));
    // The links are tapped in reading order, which is the order expected in navigation.actions.
    for (const char* text : {"Glory hall", "Letters", "Go to"}) {
        driver_.tap(driver_.wait(text, 0).worldBoundingBox().center());
    }
    EXPECT_THAT(navigation.actions,
                ElementsAre(InterfaceAction::SHOW_GLORY, InterfaceAction::TO_CLAN, InterfaceAction::SET_DEFENCE));
}

TEST_F(SmallWidgets, MarkedUpCountsPastThirtyTwoBitsKeepTheirFigure) {
    // Three billion, as a letter may count an amount that several raids carried off.
    const std::string ore = "[OT=17,spec=3,count=3000000000]";
    const std::string figure = GraphicUtils::makeMoneyFormatString(3'000'000'000);
    // The view is built by a function, so each reader runs inside the loop under its own trace and
    // not while the table is being filled.
    struct Case {
        const char* reader;
        std::function<const Node*()> render;
        std::string shown;
    };
    // A label writes an item's count as plain digits, while the letter and the alert group a
    // resource's digits as the money format does.
    const Case cases[] = {
        {"a label's markup",
         [&]() -> const Node* {
             auto* label = place(LabelExtension::create(), {300, 600});
             label->setContentSize({500, 0});
             label->setString("[OT=29,spec=4001,count=3000000000]");
             return label;
         },
         "3000000000"},
        {"a letter's markup",
         [&]() -> const Node* {
             return show(TaggedText::renderMessage(ore, "", {600, 100}, kBrownText, fonts::kLarge, true, true, false));
         },
         figure},
        {"an alert's markup",
         [&]() -> const Node* { return AlertBoxView::showAlertWithTags(AlertBox::PIC_ALERT_05, "Garrison", ore); },
         figure},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.reader);
        const Node* shown = each.render();
        // Settled first because textsOf reads the node without a check.
        ASSERT_TRUE(shown);
        const std::string texts = textsOf(shown);
        EXPECT_THAT(texts, testing::HasSubstr(each.shown));
        // Cut to 32 bits the count would be 3,000,000,000 - 4,294,967,296 = -1,294,967,296, which
        // begins with "-1" in either format.
        EXPECT_THAT(texts, testing::Not(testing::HasSubstr("-1")));
    }
}

TEST_F(SmallWidgets, CountdownsFollowTheServerClock) {
    auto* line = place(TimeLayer::Load(), {100, 600});
    int warnings = 0;
    // The callback is due when 3000 ms are left, so it must stay silent at 4.4 seconds and have
    // run once by the end.
    line->setFuncTime([&] { ++warnings; }, 3000);
    line->setTime(kStartTimeMs + 5000, TimeLayer::TimeType::Deadline);
    auto* bar = place(TextureProgressBar::load(), {100, 500});
    bar->setLabel("Training");
    // Five of ten seconds have passed at the start, so the bar begins half full.
    bar->setTime(kStartTimeMs - 5000, kStartTimeMs + 5000);
    bar->start();
    const float full = widthOf("progressLayer");
    EXPECT_FLOAT_EQ(widthOf("progressSprite"), full / 2);

    driver_.advance(0.6f);
    // 4.4 seconds are left, and the fraction is cut off.
    EXPECT_EQ(textsOf(line), "Time left:|4s");
    EXPECT_EQ(warnings, 0);
    shot("countdowns");
    // 5.6 seconds have passed now, more than the 5 allowed. The line shows dots and not a negative
    // time, and the bar stops at its full width.
    driver_.advance(5);
    EXPECT_EQ(textsOf(line), "...");
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(widthOf("progressSprite"), full);
}

TEST_F(SmallWidgets, ACountdownIsAsWideAsTheTimeItShowsAndStaysCentred) {
    auto* line = place(TimeLayer::Load(), {400, 600});
    line->setAlignment(engine::TextAlign::Center);
    // Compares the line's box with the label inside it. Their right edges must meet, and the
    // middle between the line's left edge and the label's right edge must stay at 400, where the
    // line was placed.
    const auto spansItsTime = [&](const char* when) {
        const engine::Rect time = driver_.wait("labelRemainTime", 0).worldBoundingBox();
        const engine::Rect box = line->worldBoundingBox();
        EXPECT_NEAR(box.maxX(), time.maxX(), 0.5f) << when;
        EXPECT_NEAR((box.minX() + time.maxX()) / 2, 400, 0.5f) << "the line is centred, " << when;
    };
    line->setTime(kStartTimeMs + 5000, TimeLayer::TimeType::Deadline);
    driver_.advance(0.6f);
    // The text is settled before the measuring, so that the widths belong to the short time here
    // and to the long one below.
    ASSERT_EQ(textsOf(line), "Time left:|4s");
    spansItsTime("first written");
    // About a second has passed since the start, so just under 3 days and 5 hours are left, which
    // is cut to 3d 4h.
    line->setTime(kStartTimeMs + 3 * 86'400'000 + 5 * 3'600'000, TimeLayer::TimeType::Deadline);
    driver_.advance(0.6f);
    ASSERT_EQ(textsOf(line), "Time left:|3d 4h");
    spansItsTime("grown longer");
    shot("countdown-grown");
}

TEST_F(SmallWidgets, BarsShowTheirShare) {
    auto* building = place(ProgressBarView::createFromLayout(), {200, 600});
    building->setAction(ProgressBarView::Actions::Hire);
    building->setHeader("Barracks");
    building->setMaxValue(3600);
    building->setValue(30);
    // 30 of 3600 is less than one percent, but the fill does not go below 7 percent of the bar's
    // width.
    EXPECT_FLOAT_EQ(widthOf("violetFill"), 0.07f * widthOf("ProgressBarView/bottom"));
    // The text is the time left: 3600 - 30 = 3570 seconds, or 59m 30s.
    EXPECT_EQ(textsOf(building), "59m 30s|Barracks");

    auto* timer = place(TimeProgressBarView::create(4, 4), {500, 600});
    timer->setAction(TimeProgressBarView::Actions::Move);
    timer->on();
    // Two of the four seconds are gone, so the fill should be near one half; 3 units are allowed
    // for the frames in between.
    driver_.advance(2);
    EXPECT_NEAR(widthOf("blueFill2"), widthOf("TimeProgressBarView/bottom") / 2, 3);

    auto* stat = place(InfoProgressBarView::Load(), {100, 450});
    stat->setText("Attack:");
    stat->setPicture(ContentManager::current().sprite("ico_marines_mini.png"));
    // Relative values are written as percentages of the maximum. The next value appears as its
    // difference from the current one: 55 - 40 = 15.
    stat->setIsRelative(true);
    stat->setMaximum(100);
    stat->setCurValue(40);
    EXPECT_EQ(textsOf(stat), "Attack:|40%");
    stat->setNextValue(55);
    EXPECT_EQ(textsOf(stat), "Attack:|40%|+15%");
    // The gain must start where the current value ends, without covering it.
    EXPECT_LE(driver_.wait("40%").boundingBox().maxX(), driver_.wait("+15%").boundingBox().minX() + 0.01f);
    shot("bars");

    // Once done, the bar keeps its word even when a new value arrives.
    building->setDone(true);
    building->setValue(60);
    EXPECT_EQ(textsOf(building), "Done|Barracks");
    // Five seconds have run in all against a limit of four, so the timer must rest at zero and not
    // go below it.
    driver_.advance(3);
    EXPECT_NEAR(timer->getTimer()->getTime(), 0, 0.05f);
}

TEST_F(SmallWidgets, DescriptionRowsGrowWithTheirContent) {
    auto* columns = engine::create<TableGameView>();
    columns->setHeader("Level", "Income");
    for (const char* level : {"1", "2", "3"}) {
        columns->addRow(level, "120 gold");
    }
    auto* withBody = engine::create<BaseDescriptionModel>("Traders", "They pay for their stalls.", "item_bg.png");
    // This row carries a whole table as its body, so its height depends on the three lines added
    // above.
    withBody->setBody(columns);

    auto* table = place(engine::create<BaseDescriptionTable>(), {20, 10});
    table->setContentSize({820, 720});
    table->addCellModel("Clans", "Join a clan to share [OT=17,spec=2,count=500] every day.", "image_alert_01.png");
    table->addCellModel(withBody);
    std::string story;
    for (int i = 0; i < 5; ++i) {
        story += "A long story about the fortress. ";
    }
    // The closing word marks the last line of the long story, so the test can find where the text
    // ends.
    table->addCellModel("Fortress", story + "End", "icon_tab_morwick.png");
    table->updateTable();

    auto* stat = place(StatInfo::Load(), {860, 600});
    stat->getLabelName()->setText("Attack");
    stat->getLabelValue()->setText("1 200");
    stat->getLabelMod()->setText("+15%");
    shot("descriptions");

    // Asks the table for a row's cell directly, as a table view would, and takes its box in world
    // coordinates so that it compares with boxes from other nodes.
    const auto card = [&](size_t row) { return table->tableCellAtIndex(nullptr, row)->worldBoundingBox(); };
    // The last word lies inside the card only if the card has grown with the wrapped text.
    EXPECT_TRUE(card(2).contains(driver_.wait("End ", 0).worldBoundingBox().origin));
    EXPECT_TRUE(card(1).contains(columns->worldBoundingBox().origin));
    // The body has to start below the description's text and not run into it.
    EXPECT_LE(columns->worldBoundingBox().maxY(), driver_.wait("They ", 0).worldBoundingBox().minY() + 0.01f);
    // Three models fill rows 0 to 2; a row past them has no cell.
    EXPECT_EQ(table->tableCellAtIndex(nullptr, 3), nullptr);
}

TEST_F(SmallWidgets, ThePopupMenuStacksItsButtonsAndStaysOnScreen) {
    auto* menu = show(BuildingPopupMenuView::Load());
    menu->resetClickHandlers();
    menu->setHeaderLabel("Bandit camp");
    menu->setLevel("Level 4");
    menu->setLabelInfo("They have been robbing the traders on the north road.");
    menu->showInfoIcon(true);
    menu->setMineLayerVisiable(true);
    menu->setCoordinates(137, 42);
    int presses = 0;
    // Sets up the button with the given index and counts its presses in one shared counter. The
    // menu has to be laid out again with updateView() afterwards.
    const auto offer = [&](int index, const char* title, const char* icon) {
        auto* button = menu->getButtonByIndex(index, icon, BuildingPopupMenuView::IconColor::Green);
        button->setTitle(title);
        button->setVisible(true);
        button->addHandler(menu, [&] { ++presses; });
        return button;
    };
    auto* scout = offer(2, "Scout", "icon_context_look.png");
    auto* attack = offer(6, "Attack", "icon_context_swords.png");
    auto* extra = offer(7, "Send a very long letter to them", "icon_context_mail.png");
    menu->updateView();
    // The lowest index stands at the bottom, three units of scaled(6) above the menu's edge, and
    // the next button follows one and a half units higher. The unused indexes between 2 and 6 take
    // no room.
    EXPECT_EQ(scout->boundingBox().minY(), 3 * scaled(6));
    EXPECT_EQ(attack->boundingBox().minY() - scout->boundingBox().maxY(), 1.5f * scaled(6));

    menu->setPosition({0, 0});
    const engine::Size screen = engine::Director::instance().visibleSize();
    // Placed at x 0, the menu is pushed in until a twentieth of the screen's width is free on its
    // left.
    EXPECT_FLOAT_EQ(menu->boundingBox().minX(), 0.05f * screen.width);
    // Within the middle half of the screen where it fits there; one taller than that ends with its top at three
    // quarters of the screen, from wherever it was touched.
    const engine::Rect box = menu->boundingBox();
    // These two checks make sure the menu is of the middling height that the rule above speaks of;
    // with other content the expected position would differ.
    ASSERT_GT(box.size.height, screen.height / 2);
    ASSERT_LE(box.size.height, 0.75f * screen.height);
    EXPECT_NEAR(box.maxY(), 0.75f * screen.height, 1);
    menu->setPosition({0, screen.height});
    EXPECT_NEAR(menu->boundingBox().maxY(), 0.75f * screen.height, 1);
    // Only tells whether the menu takes a touch at this point. It does not press the button, so
    // the tap after it brings the count to 1.
    EXPECT_TRUE(menu->popUpTouch(extra->worldBoundingBox().center()));
    driver_.tap(*extra);
    EXPECT_EQ(presses, 1);
    shot("menu");

    // One taller than three quarters would lose its foot so: it stands whole in the middle.
    std::vector<engine::Button*> added;
    // Adds buttons from index 8 upwards until the menu is too tall. updateView() belongs inside
    // the loop, because the height read by the condition changes with the layout.
    while (menu->contentSize().height <= 0.75f * screen.height) {
        added.push_back(offer(8 + static_cast<int>(added.size()), "Send a letter", "icon_context_mail.png"));
        menu->updateView();
    }
    // The last button added must not have made the menu taller than the screen, or it could not
    // stand whole.
    ASSERT_LE(menu->contentSize().height, screen.height);
    menu->setPosition({0, screen.height});
    EXPECT_GE(menu->boundingBox().minY(), 0);
    EXPECT_NEAR(menu->boundingBox().midY(), screen.height / 2, 1);
    shot("menu-tall");
    // The buttons belong to the menu and would stay in its next layout, so they are hidden and not
    // removed.
    for (engine::Button* button : added) {
        button->setVisible(false);
    }

    // The same menu is used again in its invader form: old handlers are cleared, the info node
    // goes, and a single new button is offered before the layout is redone.
    menu->resetClickHandlers();
    menu->showInfoNode(false);
    menu->showInvaderInfo();
    menu->setInvaderPhaseName("Siege");
    menu->hideInvaderClaimLeftTime();
    menu->setInvaderRegenerationValue(250);
    offer(1, "Attack", "icon_context_swords.png");
    menu->updateView();
    EXPECT_TRUE(driver_.shows("250 per hour"));
    shot("invader");

    // Hiding takes a moment: the menu counts as visible until its fade is over, and the fade
    // reaches its buttons too.
    menu->setVisible(false);
    EXPECT_TRUE(menu->getIsVisible());
    driver_.advance(0.2f);
    EXPECT_FALSE(menu->getIsVisible());
    EXPECT_EQ(scout->opacity(), 0);
}

TEST_F(SmallWidgets, AUserLineShowsOnlyItsOwnPlayersAvatar) {
    const sandbox::Sandbox server;
    const std::string first = server.baseUrl() + "/first.png", second = server.baseUrl() + "/second.png";
    // Hands a finished download straight to the avatar manager, so the test decides the order in
    // which the pictures arrive.
    const auto deliver = [](const std::string& url, const char* picture) {
        Client::sharedInstance()->getAvatarContentManager()->handleDeliveryComplete(
            std::make_shared<FileDeliveryData>(FileDeliveryData{"", url, picture, {}}));
    };
    auto* line = place(loadLayout<UserDataView>("UserDataView"));
    cm::ShortUserData player;
    player.set_nickname("Aldric");
    player.set_guildname("Wardens");
    player.set_thlevel(12);
    // The line is given the same player twice with different addresses, so the second picture is
    // the one it should show.
    for (const std::string& url : {first, second}) {
        player.set_avatarurl(url);
        line->setSud(player);
    }
    EXPECT_TRUE(driver_.shows("progressSpinner"));
    // The wanted picture arrives first and the outdated one after it.
    deliver(second, "shadow.png");
    deliver(first, "rays.png");
    const Node& frame = driver_.wait("avatarLayer", 0);
    // A single child means that the late picture was not laid over the first one delivered and
    // that nothing else is left in the frame.
    ASSERT_EQ(frame.childCount(), 1u);
    EXPECT_EQ(frame.children()[0]->boundingBox(), (engine::Rect{{}, frame.contentSize()}));

    line->setOnlineMode(UserDataView::OnlineMode::Online);
    // The online mark adds no text; the line reads level, name and guild.
    EXPECT_EQ(textsOf(line), "12|Aldric|Wardens");
    shot("user");
}

}  // namespace
