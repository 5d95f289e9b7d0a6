/*
 * Builds a wrapped RichText from a tagged string. setString splits the text and sends each token
 * to addWord, addPicture or addObject, which append nodes to the flow; tokens of other types are
 * skipped. The flow then becomes the layer's child.
 */
#include "ui/widget/text/LabelExtension.h"

#include "engine/text/Label.h"
#include "engine/text/RichText.h"
#include "logic/core/Markup.h"
#include "ui/widget/text/TaggedText.h"
#include "ui/widget/text/ValueLineCreator.h"

void LabelExtension::addPicture(engine::RichText& flow, const StringUtils::PartToken& token) {
    engine::Sprite* picture = TaggedText::pictureOf(token);
    if (!picture) {
        return;
    }
    const engine::Size size = picture->contentSize();
    auto* stand = engine::create<engine::Node>();
    // The stand takes up the picture's width but no height, and the picture sits on it: one 45
    // high is placed 20 up.
    stand->setContentSize({size.width, 0});
    picture->setPosition({size.width / 2, size.height / 2.25f});
    stand->addChild(picture);
    flow.addNode(stand);
}

LabelExtension* LabelExtension::create() {
    auto* label = engine::create<LabelExtension>();
    return label->init() ? label : nullptr;
}

void LabelExtension::setString(const std::string& text) {
    text_ = text;
    // Clearing comes before the test for an empty text, so an empty string also removes the old
    // contents.
    removeAllChildren();
    if (text.empty()) {
        return;
    }

    auto* flow = engine::create<engine::RichText>(contentSize().width, alignment_);
    for (const StringUtils::PartToken& token : StringUtils::splitStringByTags(text)) {
        if (token.tagType == StringUtils::TEXT) {
            addWord(*flow, token.text);
        } else if (token.tagType == StringUtils::IMAGE) {
            addPicture(*flow, token);
        } else if (token.tagType == StringUtils::OBJECT) {
            addObject(*flow, token);
        }
    }
    addChild(flow);
    // The measured size replaces the wrap width, so a longer text set later wraps at this width
    // unless the caller sets the size again.
    setContentSize(flow->layOut());
    flow->setPosition(contentSize().center());
}

void LabelExtension::addWord(engine::RichText& flow, const std::string& word) const {
    auto* label = engine::create<engine::Label>(word, font_);
    label->setColor(fontColor_);
    // A piece narrower than the layer goes in as one node; a wider one is given as text, which the
    // flow can break.
    if (label->contentSize().width < contentSize().width) {
        flow.addNode(label);
    } else {
        flow.addText(word, font_, fontColor_);
    }
}

void LabelExtension::addObject(engine::RichText& flow, const StringUtils::PartToken& token) const {
    const cm::ObjectType type = TaggedText::objectTypeOf(token);
    // Mends a count past 32 bits shown as a wrong figure: it is carried as the text holds it.
    const int64_t count = token.getIntByKey("count");
    flow.addNode(ValueLineCreator::createWithObjectType(type, token.getIntByKey("spec"), count, type != cm::OT_RESOURCE,
                                                        false, fontColor_, font_.c_str()));
    // Zero and negative counts add no number after the value line.
    if (count >= 1) {
        addWord(flow, std::to_string(count));
    }
}
