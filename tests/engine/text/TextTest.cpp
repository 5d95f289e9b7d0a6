#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/control/EditBox.h"
#include "engine/host/Window.h"
#include "engine/input/ColorLayer.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/Files.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/text/FontTable.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/Label.h"
#include "engine/text/LabelPage.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"
#include "support/Drawn.h"
#include "support/SceneTest.h"

namespace engine {
namespace {

using testing::ElementsAre;

constexpr char kPlain[] = "Tahoma30Bold.fnt";
constexpr char kShadowed[] = "Tahoma72Bold5Shadow.fnt";

class TextTest : public SceneTest {
protected:
    TextTest() { Files::setSearchPaths({VORN_ASSETS}); }

    static float widthOf(std::string_view text) { return Label(text, kPlain).contentSize().width; }
    static float lineCount(const Label& label) { return label.contentSize().height / label.lineHeight(); }
};

TEST_F(TextTest, LinesBreakAtOnce) {
    const float wrap = widthOf("Привет, мир");
    const struct {
        std::string text;
        bool insideWords;
        float lines;
    } cases[] = {{"Привет, мир", false, 1},         {"a\n\nb", false, 3},   {"Привет, Привет, Прив", false, 3},
                 {"Привет, Привет, Прив", true, 2}, {"WWWWWWWW", false, 2}, {"cut \xff\xd0", false, 1}};
    for (const auto& [text, insideWords, lines] : cases) {
        Label label(text, kPlain);
        label.setWrapWidth(wrap);
        label.setBreakInsideWords(insideWords);
        EXPECT_FLOAT_EQ(lineCount(label), lines) << text;
        EXPECT_LE(label.contentSize().width, wrap) << text;
    }
}

TEST_F(TextTest, AParagraphEndsOnTwoWordsWhereItsLinesAllow) {
    // Greedy, "one two three four" fills the first line and leaves "four" alone on the second.
    const float wrap = widthOf("one two three");
    ASSERT_LT(widthOf("x threethree"), wrap);
    ASSERT_GT(widthOf("threethree four"), wrap);
    const struct {
        std::string text;
        float lines;
        std::string last;
    } cases[] = {{"one two three four", 2, "three four"},
                 // Each paragraph on its own; the first is one line.
                 {"one two\none two three four", 3, "three four"},
                 // Where the two last words do not fit a line together, the last stays alone.
                 {"x threethree four", 2, "four"},
                 // As where the line above would be left without a word.
                 {"threethree four", 2, "four"}};
    for (const auto& [text, lines, last] : cases) {
        Label label(text, kPlain);
        label.setWrapWidth(wrap);
        label.setKeepLastWordsTogether(true);
        EXPECT_FLOAT_EQ(lineCount(label), lines) << text;
        EXPECT_LE(label.contentSize().width, wrap) << text;
        EXPECT_EQ(lastLineOf(label), last) << text;
    }
}

// The words that fit a line at the start of a text of many lines are those that a label wrapped to that width sets on
// its first line, however long that line, and a broken byte after it changes nothing.
TEST_F(TextTest, TheWordsThatFitALineAreThoseOnTheFirstLineOfAWrappedLabel) {
    const Font& font = FontTable::instance().find(kPlain);
    const auto firstLine = [](const std::string& text, float width, bool insideWords) {
        Label label(text, kPlain);
        label.setWrapWidth(width);
        label.setBreakInsideWords(insideWords);
        const auto& letters = label.layout().letters;
        auto onFirst = std::count_if(letters.begin(), letters.end(), [&](const TextLayout::Letter& letter) {
            return letter.pen.y == letters.front().pen.y;
        });
        size_t end = 0;
        for (; end < text.size() && onFirst > 0; ++end) {
            onFirst -= text[end] != ' ';
        }
        return text.find_first_not_of(' ', end);
    };
    std::string paragraph;
    for (int i = 0; i < 40; ++i) {
        paragraph += "one two three ";
    }
    const std::string word(150, 'W');
    const float shortLine = widthOf("one two three one");
    const float longLine = widthOf(paragraph.substr(0, 14 * 9 - 1));
    const float wordWidth = widthOf(word.substr(0, 100));
    const struct {
        std::string text;
        float width;
        bool mayBreakWord;
        size_t bytes;
    } cases[] = {{paragraph, shortLine, false, firstLine(paragraph, shortLine, false)},
                 {paragraph, longLine, false, 14 * 9},
                 {paragraph + "\xff\xd0", longLine, false, 14 * 9},
                 {word + " end", wordWidth, false, 0},
                 {word + " end", wordWidth, true, firstLine(word + " end", wordWidth, true)}};
    for (const auto& [text, width, mayBreakWord, bytes] : cases) {
        EXPECT_EQ(bytesThatFit(text, font, Label(text, kPlain).fontSize(), width, mayBreakWord), bytes)
            << text.substr(0, 40) << " in " << width;
    }
    EXPECT_EQ(firstLine(paragraph, longLine, false), 14u * 9);
    EXPECT_GT(firstLine(word + " end", wordWidth, true), 64u);
}

TEST_F(TextTest, ShrinkingEndsWhenTheTextFitsAgain) {
    Label label("A rather long title", kPlain);
    const float limit = label.contentSize().width * 0.7f;
    label.setShrinkToFit({limit, 0});
    EXPECT_THAT(label.contentSize().width, testing::AllOf(testing::Le(limit), testing::Gt(limit * 0.9f)));
    label.setText("Short");
    EXPECT_FLOAT_EQ(label.contentSize().width, widthOf("Short"));

    // A wrapped label that may shrink does so before it breaks a word, as a tab's title must.
    Label tab("Expeditions", kPlain);
    const float wrap = widthOf("Expeditions") * 0.8f;
    tab.setWrapWidth(wrap);
    tab.setShrinkToFit({wrap, tab.lineHeight() * 2});
    EXPECT_FLOAT_EQ(lineCount(tab), 1);
    EXPECT_LE(tab.contentSize().width, wrap);
}

TEST_F(TextTest, RichTextWrapsRoundNodesAndCanBeLaidOutAgain) {
    RichText* rich = add<RichText>(widthOf("one two ") + 50, TextAlign::Right);
    Node* flat = create<Node>();
    flat->setContentSize({40, 0});
    rich->addNode(flat);
    rich->addText("one two three\n\nfour", kPlain);
    rich->layOut();
    const Size size = rich->layOut();

    std::vector<std::string> pieces;
    for (Node* child : rich->children()) {
        if (const auto* label = dynamic_cast<Label*>(child)) {
            pieces.push_back(label->text());
            EXPECT_NEAR(label->boundingBox().maxX(), size.width, 0.01f);
        }
    }
    EXPECT_THAT(pieces, ElementsAre("one two ", "three", "", "four"));
    const float line = Label("", kPlain).lineHeight();
    EXPECT_FLOAT_EQ(size.height, 4 * line);
    EXPECT_FLOAT_EQ(flat->position().y, 3 * line);
}

TEST_F(TextTest, APictureInTheTextGoesToTheNextLineWithTheWordAfterIt) {
    const auto picture = [] {
        Node* stand = create<Node>();
        stand->setContentSize({20, 0});
        return stand;
    };
    // A word that is a node of its own, and one that is a run of text.
    for (const bool asNode : {true, false}) {
        // Room for the first picture, its word and the second picture, but not for the second word.
        RichText* rich = add<RichText>(20 + widthOf("Pikeman 4 ") + 25, TextAlign::Left);
        rich->addNode(picture());
        rich->addText("Pikeman 4 ", kPlain);
        Node* mark = picture();
        rich->addNode(mark);
        if (asNode) {
            rich->addNode(create<Label>("Knight 4", kPlain));
        } else {
            rich->addText("Knight 4", kPlain);
        }
        const Size size = rich->layOut();
        const float line = Label("", kPlain).lineHeight();
        EXPECT_FLOAT_EQ(size.height, 2 * line) << asNode;
        EXPECT_FLOAT_EQ(mark->position().x, 0) << "the mark starts the second line, " << asNode;
        EXPECT_LT(mark->position().y, line) << asNode;
    }
}

// A face keeps each glyph's outline at a size, grown or not, and renders it moved by the fraction of a pixel that a
// letter needs: the same bytes as a face that loads and grows it for that fraction alone, also after more glyphs than
// it keeps have pushed the outline out.
TEST_F(TextTest, AGlyphAtANewFractionOfAPixelHasTheBytesOfOneLoadedAnew) {
    constexpr char kFace[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";
    const std::unique_ptr<FontFace> kept = FontFace::open(kFace);
    ASSERT_TRUE(kept);
    const auto sameBytes = [](const GlyphBitmap& a, const GlyphBitmap& b) {
        return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height &&
               a.coverage == b.coverage;
    };
    const std::u32string codes = U"0123456789+%Hg@Ж";
    for (const int round : {0, 1}) {
        for (const float size : {13.25f, 21.f, 37.5f}) {
            for (const float grow : {0.f, 1.5f, 2.25f}) {
                for (const char32_t code : codes) {
                    SCOPED_TRACE(testing::Message() << "round " << round << ", " << static_cast<int>(code) << " at "
                                                    << size << ", grown by " << grow);
                    kept->rasterize(code, size, 0, grow);
                    for (const float shift : {0.25f, 0.5f, 0.75f}) {
                        const GlyphBitmap anew = FontFace::open(kFace)->rasterize(code, size, shift, grow);
                        ASSERT_FALSE(anew.coverage.empty());
                        EXPECT_TRUE(sameBytes(kept->rasterize(code, size, shift, grow), anew)) << shift;
                    }
                }
            }
        }
        // More glyphs than the face keeps, so that the next round loads each of the outlines above again.
        for (char32_t code = U'a'; code <= U'z'; ++code) {
            for (float size = 10; size < 20; size += 0.5f) {
                kept->rasterize(code, size, 0, 1);
            }
        }
    }
}

TEST_F(TextTest, SymbolsEmojiAndFarEasternLettersHaveAFaceOfTheirOwn) {
    FontFace& face = *FontTable::instance().find(kPlain).face;
    constexpr char32_t kNowhere = U'\U0010FFFD';
    const std::vector<std::uint8_t> missing = face.rasterize(kNowhere, 30, 0, 0).coverage;
    EXPECT_FALSE(face.canDraw(kNowhere));
    for (const char32_t code : {U'🎁', U'🛡', U'💎', U'宝', U'★'}) {
        SCOPED_TRACE(static_cast<int>(code));
        EXPECT_TRUE(face.canDraw(code));
        EXPECT_GT(face.advance(code), 0);
        const GlyphBitmap glyph = face.rasterize(code, 30, 0, 0);
        EXPECT_FALSE(glyph.coverage.empty());
        EXPECT_NE(glyph.coverage, missing) << "drawn as the empty box of a missing letter";
    }

    // A box holds only what its font can draw.
    EditBox* box = add<EditBox>(Size{300, 30});
    box->beginEditing();
    Keyboard::instance().type("a\U0010FFFD🎁宝");
    EXPECT_EQ(box->text(), "a🎁宝");
    scene_->removeAllChildren();
}

class TextPixelsTest : public TextTest {
protected:
    static constexpr Rgba kGround{0, 0, 255, 255};

    TextPixelsTest() {
        // The glyphs' page starts a few rows high, as in a fresh process: the tests before this one in the same process
        // grew it.
        GlyphAtlas::instance().startAfresh();
        add<ColorLayer>(kGround);
    }

    Label* addLabel(std::string_view font) {
        Label* label = add<Label>("H", font);
        label->setPosition({100, 100});
        return label;
    }

    template <class Predicate>
    int countPixels(Predicate matches) {
        const Image image = window_.screenshot();
        int count = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                count += matches(image.at(x, y));
            }
        }
        return count;
    }

    /// A frame's pixels, how many quads labels drew in it, and the rows of the tallest glyphs' page that they drew
    /// from.
    struct Frame {
        Image image;
        size_t labelQuads = 0;
        int glyphRows = 0;
    };

    Frame drawFrame() {
        step();
        Frame frame;
        Renderer::instance().watchDrawCalls(
            [&](const Node* drawer, const Material& material, std::span<const Quad> quads) {
                if (dynamic_cast<const Label*>(drawer)) {
                    frame.labelQuads += quads.size();
                    if (material.texture && material.texture->texels() == Texture::Texels::GreyAlpha) {
                        frame.glyphRows = std::max(frame.glyphRows, material.texture->height());
                    }
                }
            });
        frame.image = window_.screenshot();
        Renderer::instance().watchDrawCalls(nullptr);
        return frame;
    }

    void drawFrames(uint64_t count) {
        for (uint64_t frame = 0; frame < count; ++frame) {
            drawFrame();
        }
    }

    static int differingPixels(const Image& a, const Image& b) {
        int differing = 0;
        for (size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
            differing += !std::equal(&a.pixels[i], &a.pixels[i] + 4, &b.pixels.at(i));
        }
        return differing;
    }

    /// The pixels in which a channel differs by more than GL's rounding.
    static int pixelsApart(const Image& a, const Image& b) {
        int apart = 0;
        for (size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
            bool differs = false;
            for (size_t channel = i; channel < i + 4; ++channel) {
                differs |= std::abs(int{a.pixels[channel]} - int{b.pixels.at(channel)}) > 2;
            }
            apart += differs;
        }
        return apart;
    }

    Window window_{{.width = 200, .height = 200, .headless = true}};
};

// The letters of an input's text that runs past its box reach the glyphs' page while the box cuts the text off, and
// what the window draws after the input still shows beside it.
TEST_F(TextPixelsTest, WhatIsDrawnAfterAnInputWhoseTextRunsPastItsBoxShows) {
    auto* box = add<EditBox>(Size{100, 30});
    box->setAnchor({});
    box->setPosition({10, 10});
    box->setFont(kPlain, 20);
    box->setFontColor(kWhite);
    add<ColorLayer>(Rgba{255, 0, 0, 255}, Size{40, 40})->setPosition({150, 10});
    // The page is in GL by then, as it is in a game, so that each new letter goes to it at once.
    box->setText("a");
    drawFrame();
    box->setText("Wqxz Jvkf Ypgb Mhdc");
    const auto isRed = [](Rgba pixel) { return pixel.r == 255 && pixel.g == 0 && pixel.b == 0; };
    EXPECT_EQ(countPixels(isRed), 40 * 40);
    EXPECT_GT(countPixels([](Rgba pixel) { return pixel.color() == kWhite; }), 50);
}

TEST_F(TextPixelsTest, OnlyLightLettersGetADarkRim) {
    const auto isRim = [](Rgba pixel) { return pixel.r == 0 && pixel.b < 100; };
    Label* label = addLabel(kShadowed);
    for (const auto& [color, hasRim] : {std::pair{kYellow, true}, {Color{93, 53, 0}, false}}) {
        label->setColor(color);
        EXPECT_GT(countPixels([ink = color](Rgba pixel) { return pixel.color() == ink; }), 300);
        EXPECT_EQ(countPixels(isRim) > 0, hasRim);
    }
}

// On a dark ground, letters too dark for the dark rim take the light one that they are given; light letters keep the
// dark one, and the letters their own colour.
TEST_F(TextPixelsTest, DarkLettersGivenALightRimDrawItAndLightOnesKeepTheDarkOne) {
    constexpr Color kLightRim{255, 244, 214};
    const auto isLightRim = [](Rgba pixel) { return pixel.r > 150 && pixel.g > 150 && pixel.b > 150; };
    const auto isDarkRim = [](Rgba pixel) { return pixel.r == 0 && pixel.b < 100; };
    Label* label = addLabel(kShadowed);
    label->setLightRim(kLightRim);
    for (const auto& [color, light] : {std::pair{Color{93, 53, 0}, true}, {kYellow, false}}) {
        label->setColor(color);
        // Glyph by glyph, then composed onto the labels' page.
        for (int frame = 0; frame < 12; ++frame) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << ", letters " << int{color.r});
            EXPECT_GT(countPixels([ink = color](Rgba pixel) { return pixel.color() == ink; }), 300);
            EXPECT_EQ(countPixels(isLightRim) > 100, light);
            EXPECT_EQ(countPixels(isDarkRim) > 0, !light);
        }
    }
}

TEST_F(TextPixelsTest, EnlargedLettersStaySharp) {
    Label* label = addLabel(kPlain);
    window_.screenshot();
    label->setScale(6);
    window_.screenshot();
    const int solid = countPixels([](Rgba pixel) { return pixel.r == 255; });
    const int blurred = countPixels([](Rgba pixel) { return pixel.r > 0 && pixel.r < 255; });
    EXPECT_LT(blurred * 6, solid);
}

// A label that stays as it is draws from the labels' page after its second frame.
TEST_F(TextPixelsTest, AComposedLabelDrawsWhatItsGlyphsDraw) {
    const struct {
        const char* font;
        Color color;
        Point position;
        float scale;
        float pointsHigh;  ///< of the window's 200 pixels
    } cases[] = {{kShadowed, kYellow, {100.3f, 100.6f}, 1, 200}, {kShadowed, kWhite, {60.75f, 90.5f}, 0.6f, 200},
                 {kPlain, {93, 53, 0}, {100, 100}, 1, 200},      {kPlain, kGreen, {40.5f, 120.25f}, 1.7f, 200},
                 {kShadowed, kYellow, {100, 100}, 1, 213.33f},   {kShadowed, kWhite, {60.75f, 90.5f}, 0.6f, 213.33f}};
    for (const auto& [font, color, position, scale, pointsHigh] : cases) {
        SCOPED_TRACE(testing::Message() << font << " at " << position.x << ", " << position.y << " x" << scale << " in "
                                        << pointsHigh);
        Director::instance().setDesignResolution({pointsHigh, pointsHigh}, ResolutionPolicy::FixedHeight);
        const Image ground = drawFrame().image;
        Label* label = add<Label>("Hg Ёж 7", font);
        label->setColor(color);
        label->setPosition(position);
        label->setScale(scale);
        const Frame glyphs = drawFrame();
        EXPECT_GT(glyphs.labelQuads, 4u);
        EXPECT_GT(pixelsApart(glyphs.image, ground), 100);
        // The last frame of those takes a place on the page, the next composes the label there.
        drawFrames(LabelPage::kSteadyFrames);
        const Frame composed = drawFrame();
        EXPECT_EQ(composed.labelQuads, 1u);
        EXPECT_EQ(pixelsApart(glyphs.image, composed.image), 0);
        label->removeFromParent();
    }
}

TEST_F(TextPixelsTest, AChangedLabelIsDrawnByItsGlyphsAndThenComposedAgainAsItNowLooks) {
    Label* label = addLabel(kShadowed);
    // Anchored at its corner, so that a new text or size leaves its origin where it was.
    label->setAnchor({});
    label->setPosition({30, 60});
    label->setText("Gold 40");
    label->setColor(kYellow);
    // A new scale is drawn from coarser glyphs in its first frame, as a zoom is.
    const struct {
        const char* change;
        std::function<void()> apply;
        int framesToSettle;
    } changes[] = {{"text", [&] { label->setText("Wood 41"); }, 0},
                   {"colour", [&] { label->setColor(kWhite); }, 0},
                   {"opacity", [&] { label->setOpacity(150); }, 0},
                   {"place within a pixel",
                    [&] {
                        label->setPosition({30.5f, 60.25f});
                    },
                    0},
                   {"size", [&] { label->setFontSize(40); }, 0},
                   {"scale", [&] { label->setScale(0.8f); }, 1}};
    drawFrames(LabelPage::kSteadyFrames + 1);
    Frame before = drawFrame();
    ASSERT_EQ(before.labelQuads, 1u);
    for (const auto& [change, apply, framesToSettle] : changes) {
        SCOPED_TRACE(change);
        apply();
        drawFrames(framesToSettle);
        const Frame glyphs = drawFrame();
        EXPECT_GT(glyphs.labelQuads, 1u);
        EXPECT_GT(pixelsApart(glyphs.image, before.image), 0);
        drawFrames(LabelPage::kSteadyFrames);
        const Frame composed = drawFrame();
        EXPECT_EQ(composed.labelQuads, 1u);
        EXPECT_EQ(pixelsApart(glyphs.image, composed.image), 0);
        before = composed;
    }
}

// A label's new letters go to free places of the glyphs' page, which nothing drawn before reads: a kept frame draws
// anew only round the label, and shows what the frame drawn whole shows.
TEST_F(TextPixelsTest, NewLettersLeaveAKeptFrameToDrawAnewOnlyWhereItDiffers) {
    Label* label = addLabel(kPlain);
    label->setAnchor({});
    label->setPosition({20, 80});
    Renderer& renderer = Renderer::instance();
    renderer.setWindowKeepsPixels(false);
    renderer.setKeepingFrames(true);
    window_.screenshot();
    window_.screenshot();
    for (const char* text : {"Hq", "Hqz", "Hqz%"}) {
        SCOPED_TRACE(text);
        label->setText(text);
        step();
        const Image kept = window_.screenshot();
        const float redrawn = renderer.redrawnShare();
        renderer.setKeepingFrames(false);
        const Image whole = window_.screenshot();
        renderer.setKeepingFrames(true);
        EXPECT_THAT(redrawn, testing::AllOf(testing::Gt(0), testing::Lt(0.5)));
        EXPECT_TRUE(kept.pixels == whole.pixels);
    }
    renderer.setKeepingFrames(false);
    renderer.setWindowKeepsPixels(true);
}

// A new letter goes to a free place of the glyphs' page, which nothing drawn before reads: in the frame after it, what
// did not change still hands over what it drew, and shows what a walk of every node shows.
TEST_F(TextPixelsTest, ANewLetterLeavesWhatDidNotChangeToHandOverWhatItDrew) {
    Renderer& renderer = Renderer::instance();
    renderer.setRepeatingUnchanged(true);
    // Turned, it is drawn glyph by glyph and not composed.
    Label* steady = addLabel(kPlain);
    steady->setText("Hg 7");
    steady->setRotation(10);
    Label* growing = add<Label>("a", kPlain);
    growing->setPosition({50, 150});
    for (int frame = 0; frame < 3; ++frame) {
        window_.screenshot();
    }
    ASSERT_GT(renderer.repeatedShare(), 0);
    growing->setText("aq");
    window_.screenshot();
    const Image handedOver = window_.screenshot();
    EXPECT_GT(renderer.repeatedShare(), 0);
    renderer.setRepeatingUnchanged(false);
    const Image walked = window_.screenshot();
    EXPECT_TRUE(handedOver.pixels == walked.pixels);
}

// Labels are composed onto their page before a frame begins, so that a kept frame draws anew only where a label
// turned into its one quad, and the frame after it nothing.
TEST_F(TextPixelsTest, ALabelComposedOntoItsPageLeavesAKeptFrameToDrawAnewOnlyRoundIt) {
    Label* label = addLabel(kShadowed);
    label->setText("Gold 40");
    label->setColor(kYellow);
    Renderer& renderer = Renderer::instance();
    renderer.setKeepingFrames(true);
    std::vector<Image> kept;
    std::vector<float> redrawn;
    for (uint64_t frame = 0; frame < LabelPage::kSteadyFrames + 3; ++frame) {
        step();
        kept.push_back(window_.screenshot());
        redrawn.push_back(renderer.redrawnShare());
    }
    const Frame whole = drawFrame();
    renderer.setKeepingFrames(false);
    ASSERT_EQ(whole.labelQuads, 1u) << "composed";
    // The first frames are drawn whole, the first kept one as there is nothing to compare it with.
    for (size_t frame = 2; frame < redrawn.size(); ++frame) {
        EXPECT_LT(redrawn[frame], 0.5f) << frame;
        EXPECT_EQ(pixelsApart(kept[frame], whole.image), 0) << frame;
    }
    EXPECT_TRUE(kept.back().pixels == whole.image.pixels);
}

/// A label that counts how often it is drawn, and not only visited.
class CountedLabel : public Label {
public:
    using Label::Label;
    void draw(Renderer& renderer) override {
        draws += renderer.isDrawing();
        Label::draw(renderer);
    }
    int draws = 0;
};

// A label that is yet to look alike long enough to be composed hands over what it drew until the frame in which it
// takes its place, and shows what a walk of every node shows. A text set to what it is changes nothing; another one of
// the same size is drawn in the next frame.
TEST_F(TextPixelsTest, ALabelWaitingToBeComposedHandsOverWhatItDrewUntilItTakesItsPlace) {
    Renderer& renderer = Renderer::instance();
    renderer.setRepeatingUnchanged(true);
    auto* label = add<CountedLabel>("Gold 40", kShadowed);
    label->setColor(kYellow);
    label->setPosition({100, 100});
    const auto frames = static_cast<size_t>(LabelPage::kSteadyFrames) + 2;
    std::vector<int> draws;
    std::vector<Image> shots;
    for (size_t frame = 0; frame < frames; ++frame) {
        step();
        shots.push_back(window_.screenshot());
        draws.push_back(label->draws);
    }
    // Drawn in its first frames (the second too, after the glyphs' page's first upload), then in the one in which it
    // takes its place, and in the next, from the page: from the third frame on, walked in those two alone.
    std::vector<int> walks;
    for (size_t frame = 2; frame < frames; ++frame) {
        walks.push_back(draws[frame] - draws[frame - 1]);
    }
    std::vector<int> expected(frames - 2, 0);
    expected[frames - 5] = expected[frames - 4] = 1;
    EXPECT_EQ(walks, expected);
    for (size_t frame = 1; frame < frames - 2; ++frame) {
        EXPECT_TRUE(shots[frame].pixels == shots[0].pixels) << frame;
    }
    EXPECT_EQ(pixelsApart(shots.back(), shots[0]), 0);

    label->setText("Gold 40");
    step();
    EXPECT_TRUE(window_.screenshot().pixels == shots.back().pixels);
    EXPECT_EQ(label->draws, draws.back());
    label->setText("Gold 41");
    ASSERT_EQ(label->contentSize().width, Label("Gold 40", kShadowed).contentSize().width);
    step();
    const Image relabelled = window_.screenshot();
    EXPECT_EQ(label->draws, draws.back() + 1);
    EXPECT_GT(differingPixels(relabelled, shots.back()), 0);
    renderer.setRepeatingUnchanged(false);
    EXPECT_TRUE(window_.screenshot().pixels == relabelled.pixels);
    EXPECT_GT(drawFrame().labelQuads, 1u);
}

// The glyphs' page starts with few rows, as most screens need few, and grows as letters of more sizes come.
TEST_F(TextPixelsTest, LettersDrawAsTheyDidAfterTheGlyphsPageHasGrown) {
    Label* first = addLabel(kShadowed);
    first->setText("Hg 7");
    const Frame small = drawFrame();
    ASSERT_GT(small.glyphRows, 0);
    std::vector<Label*> others;
    for (int size = 20; size <= 80; size += 10) {
        others.push_back(add<Label>("Wqxz Jvkf Ypgb Mhdc", kPlain));
        others.back()->setFontSize(static_cast<float>(size));
        others.back()->setPosition({100, static_cast<float>(2 * size)});
    }
    drawFrame();
    for (Label* label : others) {
        label->removeFromParent();
    }
    // A label drawn anew draws its letters glyph by glyph, from the page that they now lie on.
    first->removeFromParent();
    addLabel(kShadowed)->setText("Hg 7");
    const Frame grown = drawFrame();
    EXPECT_GT(grown.glyphRows, small.glyphRows);
    EXPECT_GT(grown.labelQuads, 1u);
    EXPECT_EQ(differingPixels(grown.image, small.image), 0);
}

// A label that moves by parts of a pixel draws glyph by glyph at each of them, from the glyphs that it found there
// before, until the glyphs' page grows into a new texture under it: it then draws from that one, as a new label does.
TEST_F(TextPixelsTest, ALabelMovingByPartsOfAPixelDrawsFromTheGlyphsPageAsItGrew) {
    Label* moving = addLabel(kShadowed);
    moving->setText("Hg 7");
    const Frame small = drawFrame();
    for (const float x : {100.25f, 100.5f, 100.75f, 100.f, 100.25f, 100.5f}) {
        moving->setPosition({x, 100});
        EXPECT_GT(drawFrame().labelQuads, 1u);
    }
    // Taller than the page's rows, and drawn before the moving label.
    Label* tall = add<Label>("W", kPlain);
    tall->setFontSize(80);
    tall->setPosition({50, 150});
    tall->setZOrder(-1);
    moving->setPosition({100.25f, 100});
    const Frame grown = drawFrame();
    EXPECT_GT(grown.glyphRows, small.glyphRows);
    moving->setPosition({100.5f, 100});
    const Frame after = drawFrame();
    moving->removeFromParent();
    Label* fresh = addLabel(kShadowed);
    fresh->setText("Hg 7");
    fresh->setPosition({100.25f, 100});
    EXPECT_EQ(differingPixels(grown.image, drawFrame().image), 0);
    fresh->setPosition({100.5f, 100});
    EXPECT_EQ(differingPixels(after.image, drawFrame().image), 0);
}

// A turned label is drawn glyph by glyph, and handed over from the frame before while it stays as it is. A letter
// drawn before it that makes the glyphs' page grow into a new texture has it draw from that one.
TEST_F(TextPixelsTest, ALabelHandedOverFromTheFrameBeforeDrawsFromTheGlyphsPageAsItGrew) {
    Renderer& renderer = Renderer::instance();
    renderer.setRepeatingUnchanged(true);
    Label* turned = addLabel(kPlain);
    turned->setText("Hg 7");
    turned->setRotation(10);
    turned->setZOrder(1);
    window_.screenshot();
    window_.screenshot();
    // A change beside it, so that the label hands over its own quads, and not as a part of the whole scene's.
    add<Node>();
    window_.screenshot();
    EXPECT_GT(renderer.repeatedShare(), 0);
    // Taller than the page's rows.
    Label* tall = add<Label>("W", kPlain);
    tall->setFontSize(80);
    tall->setPosition({50, 150});
    const Image handedOver = window_.screenshot();
    renderer.setRepeatingUnchanged(false);
    const Image walked = window_.screenshot();
    EXPECT_TRUE(handedOver.pixels == walked.pixels);
}

// Labels that change in one frame give up places side by side, and are composed again there in one later frame; what
// each of them and of those beside them shows is what their glyphs show.
TEST_F(TextPixelsTest, LabelsThatChangeTogetherAreComposedAgainWhereTheyLay) {
    std::vector<Label*> labels;
    for (int i = 0; i < 6; ++i) {
        Label* label = add<Label>("Gold " + std::to_string(i * 7), i % 3 ? kShadowed : kPlain);
        label->setColor(i % 2 ? kYellow : kWhite);
        label->setPosition({40.f + 20 * i, 25.f + 28 * i});
        labels.push_back(label);
    }
    drawFrames(LabelPage::kSteadyFrames + 1);
    ASSERT_EQ(drawFrame().labelQuads, labels.size());
    // No wider nor taller, so that each fits where it lay: the labels of one font share a row of the page, in which
    // the third lies between the second, which changes, and the last two, which change too.
    for (const char* text : {"Gold 1", "Gold"}) {
        for (const int i : {1, 4, 5}) {
            labels[i]->setText(text);
        }
        const Frame glyphs = drawFrame();
        EXPECT_GT(glyphs.labelQuads, labels.size());
        drawFrames(LabelPage::kSteadyFrames);
        const Frame composed = drawFrame();
        EXPECT_EQ(composed.labelQuads, labels.size());
        EXPECT_EQ(pixelsApart(glyphs.image, composed.image), 0);
    }
}

TEST_F(TextPixelsTest, LabelsThatOutgrowThePageAreComposedOnALargerOneThatKeepsWhatItHeld) {
    std::vector<Label*> labels;
    for (int i = 0; i < 20; ++i) {
        Label* label = add<Label>("Gold " + std::to_string(i * 7), kShadowed);
        label->setColor(i % 2 ? kYellow : kWhite);
        label->setPosition({30.f + 7 * i, 20.f + 8 * i});
        labels.push_back(label);
    }
    const Frame glyphs = drawFrame();
    // The first three are composed while the page is small; the others make it grow.
    for (size_t i = 3; i < labels.size(); ++i) {
        labels[i]->setVisible(false);
    }
    drawFrames(LabelPage::kSteadyFrames + 1);
    const int smallPage = LabelPage::instance().height();
    ASSERT_EQ(drawFrame().labelQuads, 3u);
    for (Label* label : labels) {
        label->setVisible(true);
    }
    drawFrames(LabelPage::kSteadyFrames + 1);
    const Frame last = drawFrame();
    EXPECT_GT(LabelPage::instance().height(), smallPage);
    EXPECT_EQ(last.labelQuads, labels.size());
    EXPECT_EQ(pixelsApart(glyphs.image, last.image), 0);

    // A label that goes gives its place back.
    const size_t places = LabelPage::instance().placeCount();
    labels.back()->removeFromParent();
    step();
    EXPECT_EQ(LabelPage::instance().placeCount(), places - 1);
}

}  // namespace
}  // namespace engine
