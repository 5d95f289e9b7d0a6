#include "engine/render/RenderTests.h"

using namespace renderTest;

namespace {

/// A picture that counts how often it is drawn.
class CountedSprite : public Sprite {
public:
    using Sprite::Sprite;
    void draw(Renderer& renderer) override {
        ++draws;
        Sprite::draw(renderer);
    }
    int draws = 0;
};

/// A picture that moves as it is drawn, without telling anyone.
class Restless : public Sprite {
public:
    using Sprite::Sprite;
    void draw(Renderer& renderer) override {
        const Renderer::Space moved(renderer, {.tx = shift});
        Sprite::draw(renderer);
    }
    float shift = 0;
};

TEST_F(RepeatTest, ANodeChangedInAnyWayDrawsWhatAWalkDrawsWhileTheRestHandOverWhatTheyDrew) {
    Renderer& renderer = Renderer::instance();
    // The count is the process's: the tests before this one may have met faults on purpose.
    const int faults = renderer.repeatFaults();
    for (const bool checking : {false, true}) {
        scene_->removeAllChildren();
        renderer.setCheckingRepeats(checking);
        put<ColorLayer>({}, kW, Size{kSide, kSide});
        auto* apart = put<CountedSprite>({150, 150}, texture(1, {kB}));
        apart->setScale(20);
        auto* group = put<TintedNode>({10, 10});
        group->setCascadesOpacity(true);
        auto* low = create<Sprite>(texture(1, {kR}));
        auto* high = create<Sprite>(texture(1, {{0, 200, 0, 200}}));
        for (Sprite* sprite : {low, high}) {
            sprite->setAnchor({});
            sprite->setScale(20);
            group->addChild(sprite);
        }
        high->setPosition({10, 10});
        Texture* four = texture(2, {kR, kG, kB, {255, 255, 255, 128}});
        auto* picture = put<Sprite>({60, 100}, four);
        picture->setScale(10);
        auto* label = add<Label>("Gold 7");
        label->setPosition({100, 60});
        // One that is turned is never composed, and is drawn glyph by glyph in every frame that walks it.
        auto* turned = add<Label>("Wood 40");
        turned->setPosition({60, 30});
        turned->setRotation(5);
        auto* listed = create<Sprite>(texture(1, {kG}));
        listed->setAnchor({});
        listed->setScale(30);
        add<Scissored>(Rect{100, 100, 40, 40})->addChild(listed);
        auto* nine = put<NineSlice>({20, 150}, create<SpriteFrame>(texture(3, {kR, kW, kG, kW, kB, kW, kB, kW, kR})));
        nine->setPreferredSize({30, 20});
        // A nine-slice at its picture's own size, as a button's ground often is.
        auto* plain = put<NineSlice>({150, 40}, create<SpriteFrame>(texture(3, {kR, kR, kR, kR, kG, kR, kR, kR, kR})));
        plain->setScale(5);
        Sprite* added = nullptr;
        const std::vector<std::pair<std::string, std::function<void()>>> changes = {
            {"first", [] {}},
            {"unchanged", [] {}},
            {"moved",
             [=] {
                 low->setPosition({5, 0});
             }},
            {"its parent moved",
             [=] {
                 group->setPosition({20, 15});
             }},
            {"its parent turned", [=] { group->setRotation(10); }},
            {"hidden", [=] { high->setVisible(false); }},
            {"shown", [=] { high->setVisible(true); }},
            {"tinted",
             [=] {
                 low->setColor({255, 128, 0});
             }},
            {"its parent faded", [=] { group->setOpacity(120); }},
            {"flipped", [=] { picture->setFlippedX(true); }},
            {"cropped",
             [=] {
                 picture->setTextureRect({{0, 0}, {1, 2}});
             }},
            {"blended", [=] { picture->setBlend(Blend::Additive); }},
            {"added", [&, group] { group->addChild(added = create<Sprite>(texture(1, {kB}))); }},
            {"added child moved", [&] { added->setScale(8); }},
            {"removed", [=] { low->removeFromParent(); }},
            {"raised", [=] { high->setZOrder(3); }},
            {"relabelled", [=] { label->setText("Iron 12"); }},
            {"another picture of the same size",
             [=] {
                 plain->setFrame(create<SpriteFrame>(texture(3, {kB, kB, kB, kB, kW, kB, kB, kB, kB})));
             }},
            {"scrolled",
             [=] {
                 listed->setPosition({-5, 110});
             }},
            {"stretched",
             [=] {
                 nine->setPreferredSize({40, 30});
             }},
            {"new insets",
             [=] {
                 nine->setInsets({1, 1, 1, 1});
             }},
            {"texels",
             [=] {
                 four->update(0, 0, 1, 1, std::vector<uint8_t>{0, 0, 0, 255});
             }},
            // The label, alike for long enough, is composed and drawn from its page.
            {"unchanged a while", [] {}},
            {"unchanged a while longer", [] {}},
            {"unchanged at last", [] {}},
            // Another text of the same size, as a counter's next figure often is, draws other glyphs all the same,
            // also once the label is drawn from its page.
            {"relabelled alike in size",
             [=] {
                 for (Label* each : {label, turned}) {
                     const Size before = each->contentSize();
                     each->setText(each == label ? "Iron 21" : "Wood 04");
                     EXPECT_EQ(each->contentSize(), before);
                 }
             }},
        };
        for (const auto& [name, change] : changes) {
            change();
            const int draws = apart->draws;
            const auto [repeated, walked] = drawBothWays();
            EXPECT_TRUE(repeated.pixels == walked.pixels) << name << (checking ? " checked" : "");
            // The picture apart from it all is drawn only in the frames that hand over nothing: the walked one and
            // the one after it, and all three after the texels of a picture changed, as any picture may show them.
            EXPECT_EQ(apart->draws - draws, checking || name == "texels" || name == "first" ? 3 : 2) << name;
        }
        EXPECT_EQ(renderer.repeatFaults(), faults);
    }
}

TEST_F(RepeatTest, CheckingReportsANodeThatDrawsOtherwiseWithoutNotingIt) {
    Renderer& renderer = Renderer::instance();
    renderer.setCheckingRepeats(true);
    auto* restless = put<Restless>({20, 20}, texture(1, {kR}));
    restless->setScale(10);
    window_.screenshot();
    window_.screenshot();
    const int faults = renderer.repeatFaults();
    restless->shift = 5;
    window_.screenshot();
    EXPECT_EQ(renderer.repeatFaults(), faults + 1);
    restless->shift = 7;
    restless->noteChange();
    window_.screenshot();
    EXPECT_EQ(renderer.repeatFaults(), faults + 1);
    // Steps visited without drawing between two frames, as a game's on stepped time, hide nothing from the check.
    window_.screenshot();
    restless->shift = 9;
    scene_->visitWithoutDrawing();
    window_.screenshot();
    EXPECT_EQ(renderer.repeatFaults(), faults + 2);
    restless->shift = 11;
    restless->noteChange();
    scene_->visitWithoutDrawing();
    window_.screenshot();
    EXPECT_EQ(renderer.repeatFaults(), faults + 2);
}

// A building whose parent handed over all of it while nothing in it changed, and whose one animated part then
// changes: the rest of it hands over what it drew, however many frames ago its own visit was.
TEST_F(RepeatTest, WhatAParentHandedOverForItsChildrenTheyHandOverInTurnOnceTheParentIsWalked) {
    Renderer& renderer = Renderer::instance();
    // The count is the process's: the tests before this one may have met faults on purpose.
    const int faults = renderer.repeatFaults();
    for (const bool checking : {false, true}) {
        scene_->removeAllChildren();
        renderer.setCheckingRepeats(checking);
        put<ColorLayer>({}, kW, Size{kSide, kSide});
        auto* building = put<Node>({20, 20});
        auto* still = create<CountedSprite>(texture(1, {kB}));
        auto* part = create<Sprite>(texture(1, {kR}));
        auto* inner = create<Node>();
        auto* deep = create<CountedSprite>(texture(1, {kG}));
        for (Sprite* sprite : {static_cast<Sprite*>(still), part, static_cast<Sprite*>(deep)}) {
            sprite->setAnchor({});
            sprite->setScale(20);
        }
        building->addChild(still);
        building->addChild(inner);
        inner->addChild(deep);
        inner->addChild(part);
        deep->setPosition({30, 0});
        part->setPosition({60, 0});
        for (int frame = 0; frame < 4; ++frame) {
            window_.screenshot();
        }
        const int stillDraws = still->draws;
        const int deepDraws = deep->draws;
        part->setPosition({60, 30});
        const auto [repeated, walked] = drawBothWays();
        EXPECT_TRUE(repeated.pixels == walked.pixels) << checking;
        // Drawn by the walked frame and the one after it alone, or in every frame while each is checked.
        EXPECT_EQ(still->draws - stillDraws, checking ? 3 : 2) << checking;
        EXPECT_EQ(deep->draws - deepDraws, checking ? 3 : 2) << checking;
        EXPECT_EQ(renderer.repeatFaults(), faults);
    }
}

/// A node that counts the visits that walk it.
class CountedNode : public Node {
public:
    int walks = 0;

protected:
    void visitContent(Renderer& renderer) override {
        ++walks;
        Node::visitContent(renderer);
    }
};

// A building whose one animated picture takes its next frame, as the city's sleeping bubbles do in every frame: it
// hands over what it drew with the new picture in its place, walking neither itself nor the picture's siblings, and
// shows what a walk of every node shows. A new picture that draws more or fewer quads is walked; one that moves with
// its next frame is drawn at its new place.
TEST_F(RepeatTest, APictureThatTakesItsNextFrameIsPutInPlaceInWhatItsAncestorsHandOver) {
    Renderer& renderer = Renderer::instance();
    const int faults = renderer.repeatFaults();
    for (const bool checking : {false, true}) {
        scene_->removeAllChildren();
        renderer.setCheckingRepeats(checking);
        put<ColorLayer>({}, kW, Size{kSide, kSide});
        auto* building = put<CountedNode>({20, 20});
        auto* holder = create<CountedNode>();
        auto* still = create<CountedSprite>(texture(1, {kB}));
        auto* beside = create<CountedSprite>(texture(1, {kG}));
        // Red, green and half-clear blue, one texel each, and a picture that draws nothing.
        Texture* sheet = texture(3, {kR, kG, {0, 0, 128, 128}});
        Texture* clear = texture(1, {{0, 0, 0, 0}});
        // Drawn once, so that what it holds is known.
        put<Sprite>({150, 150}, clear);
        const auto frame = [sheet](float texel) { return create<SpriteFrame>(sheet, Rect{texel, 0, 1, 1}); };
        auto* picture = create<Sprite>(frame(0));
        for (Sprite* sprite : {static_cast<Sprite*>(still), static_cast<Sprite*>(beside), picture}) {
            sprite->setAnchor({});
            sprite->setScale(20);
        }
        building->addChild(still);
        building->addChild(holder);
        holder->addChild(beside);
        holder->addChild(picture);
        beside->setPosition({30, 0});
        // Over its sibling, which it must stay over.
        picture->setPosition({40, 10});
        const std::vector<std::tuple<std::string, std::function<void()>, bool>> changes = {
            {"next frame", [=] { picture->setFrame(frame(1)); }, true},
            {"flipped", [=] { picture->setFlippedY(true); }, true},
            {"half clear", [=] { picture->setFrame(frame(2)); }, true},
            {"wholly clear", [=] { picture->setFrame(create<SpriteFrame>(clear)); }, false},
            {"shown again", [=] { picture->setFrame(frame(0)); }, false},
            {"moved with its next frame",
             [=] {
                 picture->setFrame(frame(1));
                 picture->setPosition({50, 10});
             },
             true},
            {"two frames in one",
             [=] {
                 picture->setFrame(frame(2));
                 picture->setFrame(frame(0));
             },
             true},
        };
        for (int first = 0; first < 3; ++first) {
            window_.screenshot();
        }
        for (const auto& [name, change, handedOver] : changes) {
            // A frame in which nothing changes, so that the building's parent hands it over whole first.
            window_.screenshot();
            change();
            const int walks = building->walks;
            const int holderWalks = holder->walks;
            const int stillDraws = still->draws;
            const int besideDraws = beside->draws;
            const auto [repeated, walked] = drawBothWays();
            EXPECT_TRUE(repeated.pixels == walked.pixels) << name << (checking ? " checked" : "");
            // Walked in the frame of every node and the one after it, as it hands over nothing, or in every frame
            // while each is checked.
            const int handedOverWalks = checking ? 3 : 2;
            const int walksNow = handedOver ? handedOverWalks : 3;
            EXPECT_EQ(building->walks - walks, walksNow) << name << (checking ? " checked" : "");
            EXPECT_EQ(holder->walks - holderWalks, walksNow) << name << (checking ? " checked" : "");
            EXPECT_EQ(still->draws - stillDraws, checking ? 3 : 2) << name << (checking ? " checked" : "");
            EXPECT_EQ(beside->draws - besideDraws, checking ? 3 : 2) << name << (checking ? " checked" : "");
        }
        EXPECT_EQ(renderer.repeatFaults(), faults);
    }
}

// A walker that steps among the buildings of its layer, as the city's do in every frame: the layer hands over what it
// drew with the walker's pictures drawn anew at their new place, walking none of the walker's siblings, frame after
// frame, and shows what a walk of every node shows. A walker that also turns or is raised, or whose pictures come to
// draw more or fewer quads, is walked with its siblings.
TEST_F(RepeatTest, AWalkerThatStepsAmongItsSiblingsIsDrawnAtItsNewPlaceInWhatItsParentHandsOver) {
    Renderer& renderer = Renderer::instance();
    const int faults = renderer.repeatFaults();
    for (const bool checking : {false, true}) {
        scene_->removeAllChildren();
        renderer.setCheckingRepeats(checking);
        put<ColorLayer>({}, kW, Size{kSide, kSide});
        // Scaled and placed between pixels, as the city's layers are, so that a new place computed otherwise than a
        // walk computes it would round otherwise.
        auto* layer = put<CountedNode>({3.3f, 5.7f});
        layer->setScale(1.37f);
        auto* before = create<CountedSprite>(texture(1, {kB}));
        auto* after = create<CountedSprite>(texture(1, {kG}));
        auto* walker = create<CountedNode>();
        Texture* sheet = texture(3, {kR, kG, {0, 0, 128, 128}});
        const auto frame = [sheet](float texel) { return create<SpriteFrame>(sheet, Rect{texel, 0, 1, 1}); };
        auto* figure = create<Sprite>(frame(0));
        auto* shadow = create<Sprite>(texture(1, {{0, 0, 0, 128}}));
        // Drawn once, so that what it holds is known.
        Texture* clear = texture(1, {{0, 0, 0, 0}});
        put<Sprite>({150, 150}, clear);
        for (Sprite* sprite : {static_cast<Sprite*>(before), static_cast<Sprite*>(after), figure, shadow}) {
            sprite->setAnchor({});
            sprite->setScale(11.3f);
        }
        before->setPosition({10, 10});
        after->setPosition({60, 40});
        shadow->setScale(0.8f);
        shadow->setPosition({1.1f, -2.3f});
        layer->addChild(before);
        layer->addChild(walker);
        layer->addChild(after, 10);
        walker->addChild(shadow);
        walker->addChild(figure);
        walker->setPosition({20.5f, 20.25f});
        Point at = walker->position();
        const auto step = [&](Point by) {
            at = at + by;
            walker->setPosition(at);
        };
        const std::vector<std::tuple<std::string, std::function<void()>, bool>> changes = {
            {"stepped",
             [&] {
                 step({1.37f, 0.71f});
             },
             true},
            {"stepped with its next picture",
             [&] {
                 step({1.37f, 0.71f});
                 figure->setFrame(frame(1));
             },
             true},
            {"its next picture at the new place", [&] { figure->setFrame(frame(2)); }, true},
            {"stepped with its shadow",
             [&] {
                 step({-0.9f, 1.13f});
                 shadow->setPosition({-1.1f, -2.3f});
             },
             true},
            {"stepped over a sibling",
             [&] {
                 step({25.3f, 17.9f});
             },
             true},
            // A walker's depth follows its place, mostly without passing a sibling.
            {"stepped to a depth that keeps its place among its siblings",
             [&] {
                 step({0.5f, 0.5f});
                 walker->setZOrder(5);
             },
             true},
            {"stepped and raised",
             [&] {
                 step({0.5f, 0.5f});
                 walker->setZOrder(20);
             },
             false},
            {"stepped and turned",
             [&] {
                 step({0.5f, 0.5f});
                 walker->setRotation(10);
             },
             false},
            {"stepped with a wholly clear picture",
             [&] {
                 step({0.5f, 0.5f});
                 figure->setFrame(create<SpriteFrame>(clear));
             },
             false},
            {"stepped out of the window",
             [&] {
                 step({200, 0});
             },
             false},
            {"stepped back",
             [&] {
                 step({-200, 0});
             },
             false},
        };
        for (int first = 0; first < 3; ++first) {
            window_.screenshot();
        }
        for (const auto& [name, change, handedOver] : changes) {
            const std::string which = name + (checking ? " checked" : "");
            // A frame in which nothing changes, so that the layer's parent hands it over whole first.
            window_.screenshot();
            change();
            const int walks = layer->walks;
            const int beforeDraws = before->draws;
            const int afterDraws = after->draws;
            const auto [repeated, walked] = drawBothWays();
            EXPECT_TRUE(repeated.pixels == walked.pixels) << which;
            // Walked in the frame of every node and the one after it, as it hands over nothing, or in every frame
            // while each is checked.
            const int handedOverWalks = checking ? 3 : 2;
            EXPECT_EQ(layer->walks - walks, handedOver ? handedOverWalks : 3) << which;
            // A walked layer's other children hand over what they drew all the same.
            EXPECT_EQ(before->draws - beforeDraws, handedOverWalks) << which;
            EXPECT_EQ(after->draws - afterDraws, handedOverWalks) << which;
        }
        // Steps in frame after frame, each from the place that the frame before drew it at, with its picture's next
        // frames between, and none of its siblings drawn.
        walker->setRotation(0);
        figure->setFrame(frame(0));
        window_.screenshot();
        window_.screenshot();
        const int walks = layer->walks;
        const int beforeDraws = before->draws;
        for (int frameNumber = 0; frameNumber < 6; ++frameNumber) {
            step({1.19f, -0.83f});
            if (frameNumber % 2 == 1) {
                figure->setFrame(frame(frameNumber % 3));
            }
            window_.screenshot();
        }
        EXPECT_EQ(layer->walks - walks, checking ? 6 : 0);
        EXPECT_EQ(before->draws - beforeDraws, checking ? 6 : 0);
        const auto [repeated, walked] = drawBothWays();
        EXPECT_TRUE(repeated.pixels == walked.pixels) << checking;
        EXPECT_EQ(renderer.repeatFaults(), faults);
    }
}

// Frame after frame, a group walked in every frame draws a different number of quads before a layer that hands over
// what it drew, with a walker stepping in it and a picture taking its next frame: what is handed over comes from
// further and further back among all the frames' quads, and shows, over more frames than any one list's room holds,
// what a walk of every node shows.
TEST_F(RepeatTest, WhatIsHandedOverFrameAfterFrameFromAmongMoreWalkedQuadsShowsWhatAWalkShows) {
    Renderer& renderer = Renderer::instance();
    const int faults = renderer.repeatFaults();
    put<ColorLayer>({}, kW, Size{kSide, kSide});
    auto* busy = put<Node>({100, 100});
    std::vector<Sprite*> dots;
    for (int i = 0; i < 60; ++i) {
        auto* dot = create<Sprite>(texture(1, {i % 2 ? kR : kG}));
        dot->setAnchor({});
        dot->setScale(3);
        dot->setPosition({static_cast<float>(i % 10) * 4, static_cast<float>(i / 10) * 4});
        busy->addChild(dot);
        dots.push_back(dot);
    }
    auto* layer = put<CountedNode>({3.3f, 5.7f});
    Texture* sheet = texture(3, {kR, kG, {0, 0, 128, 128}});
    const auto frame = [sheet](float texel) { return create<SpriteFrame>(sheet, Rect{texel, 0, 1, 1}); };
    for (int i = 0; i < 12; ++i) {
        auto* still = create<Sprite>(texture(1, {i % 3 ? kB : Rgba{0, 0, 0, 128}}));
        still->setAnchor({});
        still->setScale(9);
        still->setPosition({static_cast<float>(i % 4) * 12, static_cast<float>(i / 4) * 12});
        layer->addChild(still);
    }
    auto* picture = create<Sprite>(frame(0));
    picture->setAnchor({});
    picture->setScale(7);
    picture->setPosition({60, 5});
    layer->addChild(picture);
    auto* walker = create<Sprite>(frame(1));
    walker->setAnchor({});
    walker->setScale(8);
    layer->addChild(walker);
    const auto change = [&](int number) {
        busy->setRotation(static_cast<float>(number));
        for (size_t i = 0; i < dots.size(); ++i) {
            dots[i]->setVisible(static_cast<int>(i) < 20 + number * 7 % 40);
        }
        walker->setPosition({2 + static_cast<float>(number) * 1.19f, 30 - static_cast<float>(number) * 0.37f});
        picture->setFrame(frame(static_cast<float>(number % 3)));
    };
    constexpr int kFrames = 80;
    std::vector<Image> repeated;
    int handingOver = 0;
    for (int number = 0; number < kFrames; ++number) {
        change(number);
        repeated.push_back(window_.screenshot());
        handingOver += renderer.repeatedShare() > 0.1 ? 1 : 0;
    }
    // Not every frame hands over: some draw every node anew.
    EXPECT_GT(handingOver, kFrames * 3 / 4);
    EXPECT_LT(layer->walks, kFrames / 4);
    renderer.setRepeatingUnchanged(false);
    for (int number = 0; number < kFrames; ++number) {
        change(number);
        EXPECT_TRUE(window_.screenshot().pixels == repeated[number].pixels) << number;
    }
    EXPECT_EQ(renderer.repeatFaults(), faults);
}

/// A picture that draws a step aside, once, where it is told to.
class Wavering : public Sprite {
public:
    using Sprite::Sprite;
    void draw(Renderer& renderer) override {
        const Renderer::Space moved(renderer, {.tx = shifts.empty() ? 0 : shifts.front()});
        if (!shifts.empty()) {
            shifts.erase(shifts.begin());
        }
        Sprite::draw(renderer);
    }
    std::vector<float> shifts;
};

// The check walks a picture whose new quads were put in place, and reports it where it draws otherwise than those.
TEST_F(RepeatTest, CheckingReportsAPictureThatDrawsOtherwiseThanTheQuadsPutInItsPlace) {
    Renderer& renderer = Renderer::instance();
    renderer.setCheckingRepeats(true);
    auto* holder = put<Node>({20, 20});
    auto* picture = create<Wavering>(texture(2, {kR, kG}));
    picture->setScale(10);
    holder->addChild(picture);
    window_.screenshot();
    window_.screenshot();
    const int faults = renderer.repeatFaults();
    picture->setFlippedX(true);
    window_.screenshot();
    EXPECT_EQ(renderer.repeatFaults(), faults);
    // Put in place as it draws first, and walked as it draws next.
    picture->shifts = {0, 3};
    picture->setFlippedX(false);
    window_.screenshot();
    EXPECT_EQ(renderer.repeatFaults(), faults + 1);
    picture->shifts = {3, 3};
    picture->setFlippedX(true);
    window_.screenshot();
    EXPECT_EQ(renderer.repeatFaults(), faults + 1);
}

// The check walks a moved node's pictures too, and reports one that draws otherwise than what was drawn at its new
// place before the frame.
TEST_F(RepeatTest, CheckingReportsAMovedPictureThatDrawsOtherwiseThanWhatWasDrawnAtItsNewPlace) {
    Renderer& renderer = Renderer::instance();
    renderer.setCheckingRepeats(true);
    auto* holder = put<Node>({20, 20});
    auto* walker = create<Node>();
    auto* picture = create<Wavering>(texture(2, {kR, kG}));
    picture->setScale(10);
    holder->addChild(walker);
    walker->addChild(picture);
    window_.screenshot();
    window_.screenshot();
    const int faults = renderer.repeatFaults();
    walker->setPosition({5, 0});
    window_.screenshot();
    EXPECT_EQ(renderer.repeatFaults(), faults);
    // Drawn at the new place as it draws first, and walked as it draws next.
    picture->shifts = {0, 3};
    walker->setPosition({10, 0});
    window_.screenshot();
    EXPECT_EQ(renderer.repeatFaults(), faults + 1);
    picture->shifts = {3, 3};
    walker->setPosition({15, 0});
    window_.screenshot();
    EXPECT_EQ(renderer.repeatFaults(), faults + 1);
}

// Setters that set what a node has already note no change, so that it and its ancestors hand over what they drew.
TEST_F(RepeatTest, SettingWhatANodeHasAlreadyHandsOverWhatItDrew) {
    auto* picture = put<CountedSprite>({20, 20}, texture(2, {kR, kG, kB, kW}));
    picture->setScale(10);
    picture->setFlippedX(true);
    const std::vector<std::pair<std::string, std::function<void()>>> sameAgain = {
        {"position", [=] { picture->setPosition(picture->position()); }},
        {"anchor", [=] { picture->setAnchor(picture->anchor()); }},
        {"ignoring the anchor", [=] { picture->setIgnoresAnchor(picture->ignoresAnchor()); }},
        {"size", [=] { picture->setContentSize(picture->contentSize()); }},
        {"scale", [=] { picture->setScale(picture->scale()); }},
        {"scale across", [=] { picture->setScaleX(picture->scaleX()); }},
        {"scale up", [=] { picture->setScaleY(picture->scaleY()); }},
        {"rotation", [=] { picture->setRotation(picture->rotation()); }},
        {"shader", [=] { picture->setShader(picture->shader()); }},
        {"visible", [=] { picture->setVisible(true); }},
        {"flip across", [=] { picture->setFlippedX(true); }},
        {"flip up", [=] { picture->setFlippedY(false); }},
        {"colour", [=] { picture->setColor(picture->color()); }},
    };
    window_.screenshot();
    window_.screenshot();
    for (const auto& [name, change] : sameAgain) {
        const int draws = picture->draws;
        change();
        window_.screenshot();
        EXPECT_EQ(picture->draws, draws) << name;
    }
    const int draws = picture->draws;
    picture->setFlippedX(false);
    window_.screenshot();
    EXPECT_EQ(picture->draws, draws + 1);
}

// What changes under a hidden node shows nowhere, as a pulse that goes on behind a hidden arrow does: its shown
// ancestors hand over what they drew, and it shows as it stands once shown, in the same frame as the change too.
TEST_F(RepeatTest, AChangeUnderAHiddenNodeLeavesWhatItsAncestorsDrew) {
    Renderer& renderer = Renderer::instance();
    const int faults = renderer.repeatFaults();
    for (const bool checking : {false, true}) {
        scene_->removeAllChildren();
        renderer.setCheckingRepeats(checking);
        put<ColorLayer>({}, kW, Size{kSide, kSide});
        auto* slot = put<CountedSprite>({20, 20}, texture(1, {kB}));
        slot->setScale(20);
        auto* arrow = create<Node>();
        auto* tip = create<Sprite>(texture(1, {kR}));
        tip->setAnchor({});
        tip->setScale(0.5f);
        slot->addChild(arrow);
        arrow->addChild(tip);
        arrow->setVisible(false);
        const std::vector<std::tuple<std::string, std::function<void()>, bool>> changes = {
            {"first", [] {}, true},
            {"moved while hidden",
             [=] {
                 tip->setPosition({1, 1});
             },
             false},
            {"turned while hidden", [=] { tip->setRotation(20); }, false},
            {"shown", [=] { arrow->setVisible(true); }, true},
            {"moved while shown",
             [=] {
                 tip->setPosition({2, 1});
             },
             false},
            {"hidden as it moves",
             [=] {
                 arrow->setVisible(false);
                 tip->setPosition({0, 2});
             },
             true},
            {"moved, then shown in the same frame",
             [=] {
                 tip->setPosition({1, 2});
                 arrow->setVisible(true);
             },
             true},
            {"hidden, moved and shown again",
             [=] {
                 arrow->setVisible(false);
                 tip->setScale(0.3f);
                 arrow->setVisible(true);
             },
             true},
        };
        for (const auto& [name, change, slotDrawn] : changes) {
            change();
            const int draws = slot->draws;
            const auto [repeated, walked] = drawBothWays();
            EXPECT_TRUE(repeated.pixels == walked.pixels) << name << (checking ? " checked" : "");
            // Drawn in the walked frame and the one after it alone where it hands over what it drew.
            EXPECT_EQ(slot->draws - draws, checking || slotDrawn ? 3 : 2) << name << (checking ? " checked" : "");
        }
        EXPECT_EQ(renderer.repeatFaults(), faults);
    }
}

}  // namespace
