/*
 * Renders tagged text as a layer of paragraphs stacked from the top down. renderMessage gives each
 * paragraph to a Pen, which holds the width, colour, font and display switches and turns tokens
 * into nodes for a RichText. A stock message is first expanded into new tagged text, which takes
 * the same path again. Tokens that yield no node are left out. Nicknames come from the serialized
 * data, so it is parsed before the first paragraph is written.
 */
#include "ui/widget/text/TaggedText.h"

#include "engine/text/Label.h"
#include "engine/text/RichText.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Markup.h"
#include "logic/core/StringUtils.h"
#include "logic/model/InterfaceAction.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/text/ValueLineCreator.h"

using StringUtils::PartToken;

namespace {

constexpr int kValueLinePriority = kFirstTouchPriority + 69;
/// A stock message may name another, but no text can make that go on for ever.
constexpr int kMaxMessageDepth = 4;

constexpr TextId kGiftText{42109847};

// Pairs a message name with its two wordings; the tag's "downgraded" value chooses between them.
struct DamageMessage {
    const char* name;
    TextId downgraded;
    TextId damaged;
};

constexpr DamageMessage kDamageMessages[] = {
    {"attackerDowngradeBuilding", 42143345, 42143350},
    {"defenderDowngradeBuilding", 42143355, 42143360},
};

// A missing key reads the same as an empty value, so callers need no separate check.
std::string valueOf(const PartToken& token, const std::string& key) {
    const std::string* value = StaticData::find(token.values, key);
    return value ? *value : "";
}

// An unknown building type, or one without a title, gives an empty name and the message is still
// written.
std::string buildingName(int64_t typeId) {
    const auto* type = StaticData::find(StaticData::current().getBuildingTypes(), typeId);
    return type && type->titleid() ? locString(type->titleid()) : "";
}

/// The wording of a stock message; empty for one that is not known.
std::string expandMessage(const PartToken& token) {
    const std::string name = valueOf(token, "message");
    if (name == "sendSpecialGiftLetter") {
        // The gift is itself written as a tag: type 5 and spec 12 give "[OT=5,spec=12,count=-1]".
        // Pen::write splits the finished wording again and turns that tag into a value line.
        const std::string gift =
            stringFormat("[OT=%s,spec=%s,count=-1]", valueOf(token, "type").c_str(), valueOf(token, "spec").c_str());
        return formatText(locString(kGiftText), gift.c_str());
    }
    const std::string downgraded = valueOf(token, "downgraded");
    for (const DamageMessage& message : kDamageMessages) {
        // Any value other than "true" or "false" matches no wording, and the message ends up
        // empty.
        if (name == message.name && (downgraded == "true" || downgraded == "false")) {
            // The arguments go in as damage, building name and hit points, so each of these texts
            // has to take them in that order.
            return formatText(locString(downgraded == "true" ? message.downgraded : message.damaged),
                              valueOf(token, "damage").c_str(), buildingName(token.getIntByKey("buildingType")).c_str(),
                              valueOf(token, "hitpoints").c_str());
        }
    }
    return "";
}

/// Turns tokens into nodes.
struct Pen {
    void write(engine::RichText& line, const std::string& text, int depth = 0) const {
        for (const PartToken& token : StringUtils::splitStringByTags(text)) {
            // Depth starts at 0, so messages can nest four deep. At depth 4 the tag falls through
            // to nodeOf, which has no case for it and returns null, and it is dropped.
            if (token.tagType == StringUtils::MESSAGE && depth < kMaxMessageDepth) {
                write(line, expandMessage(token), depth + 1);
            } else if (engine::Node* node = nodeOf(token)) {
                line.addNode(node);
            }
        }
    }

    engine::Node* nodeOf(const PartToken& token) const {
        switch (token.tagType) {
        case StringUtils::TEXT:
            return word(token.text);
        case StringUtils::IMAGE:
            return TaggedText::pictureOf(token);
        case StringUtils::OBJECT:
            return object(token);
        case StringUtils::COORDINATES:
            return place(token);
        case StringUtils::PROMOCODE:
            return promocode(token);
        case StringUtils::ACTION:
            return link(token);
        // "productid=" contains "id=", which makes a promo tag look like a player's.
        case StringUtils::ID:
            return token.values.contains("promocode") ? promocode(token) : nickname(token);
        default:
            return nullptr;
        }
    }

    engine::Node* word(const std::string& text) const {
        auto* label = engine::create<engine::Label>(text, font);
        label->setColor(color);
        // The wrap width keeps a single long piece of text inside the paragraph.
        label->setWrapWidth(width);
        return label;
    }

    engine::Node* object(const PartToken& token) const {
        const cm::ObjectType type = TaggedText::objectTypeOf(token);
        // Mends an amount past 32 bits shown as a wrong figure: it is carried as the letter holds it.
        int64_t amount = token.getIntByKey("count");
        // The amount may stand under either key; "cnt" is read only when "count" gives zero.
        if (amount == 0) {
            amount = token.getIntByKey("cnt");
        }
        const bool resource = type == cm::OT_RESOURCE;
        // Resources have a name switch of their own, and a resource with amount 0 shows no number
        // even when showCount is set. Other types follow showName and showCount alone.
        return styled(ValueLineCreator::createWithObjectType(type, token.getIntByKey("spec"), amount,
                                                             resource ? showResourceName : showName,
                                                             showCount && (!resource || amount != 0), color));
    }

    engine::Node* place(const PartToken& token) const {
        auto* line = ValueLineCreator::createWithCoordinates(static_cast<int>(token.getIntByKey("coordx")),
                                                             static_cast<int>(token.getIntByKey("coordy")));
        // Unlike the factory for objects, this one takes no colour, so it is set afterwards.
        line->setFontColor(color);
        return styled(line);
    }

    engine::Node* promocode(const PartToken& token) const {
        return styled(
            ValueLineCreator::createWithPromocode(token.getIntByKey("productid"), valueOf(token, "promocode")));
    }

    engine::Node* link(const PartToken& token) const {
        ValueLineCreator* line = ValueLineCreator::createWithAction(InterfaceAction::create(token));
        styled(line);
        return line;
    }

    engine::Node* nickname(const PartToken& token) const {
        const std::string id = valueOf(token, "id");
        // The search runs from the end, so of two entries with the same id the later one gives the
        // name. Ids are compared as text: "007" does not match 7.
        for (auto user = users.suds().rbegin(); user != users.suds().rend(); ++user) {
            if (std::to_string(user->id()) == id) {
                return word(user->nickname());
            }
        }
        // A player who is not in the data yields no node, and write skips the tag.
        return nullptr;
    }

    // Gives value lines a common touch priority, anchor and font. The anchor only counts because
    // the layer is told not to ignore it.
    ValueLineCreator* styled(ValueLineCreator* line) const {
        line->setTouchPriority(kValueLinePriority);
        line->setAnchor({0.5f, 0.6f});
        line->setIgnoresAnchor(false);
        line->setFontFile(font);
        return line;
    }

    float width;
    engine::Color color;
    // Held by reference, so the string has to outlive the Pen; renderMessage keeps both within one
    // call.
    const std::string& font;
    bool showName;
    bool showCount;
    bool showResourceName;
    proto::GetSUDbySocialIds_out users{};
};

}  // namespace

engine::Layer* TaggedText::renderMessage(const std::string& text, const std::string& data, engine::Size area,
                                         engine::Color color, const std::string& font, bool showName, bool showCount,
                                         bool showResourceName) {
    Pen pen{area.width, color, font, showName, showCount, showResourceName};
    // Damaged data is used as far as it can be read.
    pen.users.ParsePartialFromString(data);

    auto* container = engine::create<engine::Layer>();
    float height = 0;
    // Each paragraph gets its own RichText, so a line break in the text always begins a new block.
    for (const std::string& paragraph : StringUtils::split(text, '\n')) {
        auto* line = engine::create<engine::RichText>(area.width);
        line->setAnchor({0, 1});
        pen.write(*line, paragraph);
        // Laying out has to happen after the nodes are added, and the heights are summed here
        // because the positions below need the total.
        height += line->layOut().height;
        container->addChild(line);
    }
    // The container is at least as high as the area, so a short text stays at the top instead of
    // sinking to the bottom.
    height = std::max(height, area.height);

    container->setIgnoresAnchor(false);
    container->setContentSize({area.width, height});
    container->setAnchor({0, 1});
    // With the anchor at the top left, a position at the full height puts the container's lower
    // edge at zero.
    container->setPosition({0, height});
    float top = height;
    for (const auto& line : container->children()) {
        // Each line hangs from its top edge: in a container 100 high, lines of 30 and 20 are
        // placed at 100 and 70.
        line->setPosition({0, top});
        top -= line->contentSize().height;
    }
    return container;
}

engine::Sprite* TaggedText::pictureOf(const PartToken& token) {
    const std::string name = valueOf(token, "img");
    // Players write these tags too, so an unknown name is no fault of the assets, and a path is no picture's name.
    if (name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos) {
        return nullptr;
    }
    auto* frame =
        ContentManager::current().spriteFrameInternal(name.find(".png") == std::string::npos ? name + ".png" : name);
    return frame ? engine::create<engine::Sprite>(frame) : nullptr;
}

cm::ObjectType TaggedText::objectTypeOf(const PartToken& token) {
    return static_cast<cm::ObjectType>(static_cast<int32_t>(token.getIntByKey("OT")));
}
