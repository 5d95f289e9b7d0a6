/*
 * Arranges nodes and runs of text in wrapped lines. Additions and setters only mark the layout as
 * stale, so the content size stays the old one until `layOut` runs, called directly or by `visit`
 * before drawing. It drops the labels of the previous layout, flows each element into a list of
 * lines, making new labels for the runs, and has `place` size the node and position everything.
 * The lines hold plain pointers, which `elements_` and `labels_` keep alive.
 */
#include "engine/text/RichText.h"

#include <algorithm>

#include "engine/text/FontTable.h"
#include "engine/text/Label.h"

namespace engine {
namespace {

constexpr float kFitTolerance = 0.01f;

struct Heights {
    float lowest = 0;  ///< of those that have any
    float highest = 0;
};

Heights measure(const std::vector<Node*>& nodes) {
    Heights heights;
    for (const Node* node : nodes) {
        if (const float height = node->boundingBox().size.height; height > 0) {
            // A highest of 0 means that no node has counted yet. Heights 20, 0 and 30 give 20 and
            // 30; nodes without any height give 0 and 0.
            heights.lowest = heights.highest == 0 ? height : std::min(heights.lowest, height);
            heights.highest = std::max(heights.highest, height);
        }
    }
    return heights;
}

}  // namespace

RichText::RichText(float width, TextAlign alignment) : width_(width), alignment_(alignment) {
    setAnchor({0.5f, 0.5f});
    setContentSize({width, 0});
}

void RichText::setWidth(float width) {
    width_ = width;
    stale_ = true;
    noteChange();
}

void RichText::setAlignment(TextAlign alignment) {
    alignment_ = alignment;
    stale_ = true;
    noteChange();
}

void RichText::addNode(Node* node) {
    if (node) {
        addChild(node);
        elements_.emplace_back(Ref<Node>(node));
        stale_ = true;
        noteChange();
    }
}

void RichText::addText(std::string_view text, std::string_view font, Color color, float fontSize) {
    // The font's own size is looked up now and stored with the run, not at layout.
    const float size = fontSize > 0 ? fontSize : FontTable::instance().find(font).size;
    elements_.emplace_back(Run{validUtf8(text), std::string(font), color, size});
    stale_ = true;
    noteChange();
}

Size RichText::layOut() {
    stale_ = false;
    for (Node* label : labels_) {
        removeChild(label);
    }
    labels_.clear();

    std::vector<Line> lines(1);
    for (const auto& element : elements_) {
        std::visit([&](const auto& content) { flow(content, lines); }, element);
    }
    place(lines);
    return contentSize();
}

void RichText::visit(Renderer& renderer) {
    if (stale_) {
        layOut();
    }
    Node::visit(renderer);
}

void RichText::breakLine(std::vector<Line>& lines) {
    Line& last = lines.back();
    // Pictures in the text (the nodes of height 0) go with the word that they stand before.
    auto keep = last.nodes.end();
    // The first node stays in any case, so that a break never leaves an empty line behind.
    while (keep - last.nodes.begin() > 1 && (*(keep - 1))->boundingBox().size.height <= 0) {
        --keep;
    }
    Line next;
    for (auto moved = keep; moved != last.nodes.end(); ++moved) {
        next.nodes.push_back(*moved);
        next.width += (*moved)->boundingBox().size.width;
    }
    last.nodes.erase(keep, last.nodes.end());
    last.width -= next.width;
    lines.push_back(std::move(next));
}

void RichText::flow(Node* node, std::vector<Line>& lines) const {
    const float width = node->boundingBox().size.width;
    // A node wider than the whole line stays where the line is empty, as a break would gain
    // nothing.
    if (width_ > 0 && !lines.back().nodes.empty() && lines.back().width + width > width_ + kFitTolerance) {
        breakLine(lines);
    }
    lines.back().nodes.push_back(node);
    lines.back().width += width;
}

void RichText::flow(const Run& run, std::vector<Line>& lines) {
    const Font& font = FontTable::instance().find(run.font);
    // To end, this needs `bytesThatFit` to return more than 0 for text on an empty line. On a line
    // with nodes 0 will do: the text moves to the next.
    for (std::string_view rest = run.text; !rest.empty();) {
        // Fetched anew each round, since adding a line can move the vector's storage.
        Line& line = lines.back();
        const std::string_view paragraph = rest.substr(0, rest.find('\n'));
        const size_t length = width_ > 0
                                  ? bytesThatFit(paragraph, font, run.fontSize, width_ - line.width, line.nodes.empty())
                                  : paragraph.size();
        // An empty line gets an empty label, which gives it its height.
        if (length > 0 || line.nodes.empty()) {
            auto* label = create<Label>(paragraph.substr(0, length), run.font, run.fontSize);
            label->setColor(run.color);
            addChild(label);
            labels_.emplace_back(label);
            line.nodes.push_back(label);
            line.width += label->contentSize().width;
        }
        rest.remove_prefix(length);
        if (!rest.empty()) {
            const bool lineFeed = rest.front() == '\n';
            rest.remove_prefix(lineFeed ? 1 : 0);
            // Unlike a wrap, a line feed leaves pictures on their line. One that ends the run
            // opens a line without a label, of height 0 unless a later element fills it.
            if (lineFeed) {
                lines.emplace_back();
            } else {
                breakLine(lines);
            }
        }
    }
}

void RichText::place(const std::vector<Line>& lines) {
    Size size{width_, 0};
    for (const Line& line : lines) {
        size.width = width_ > 0 ? width_ : std::max(size.width, line.width);
        size.height += measure(line.nodes).highest;
    }
    setContentSize(size);

    float top = size.height;
    for (const Line& line : lines) {
        const Heights heights = measure(line.nodes);
        // The alignment's value counts halves of the spare room: a line of 120 in a width of 200
        // starts at 0, 40 or 80 for 0, 1 or 2. A line that is too wide starts at 0.
        float x = std::max(0.f, size.width - line.width) * static_cast<float>(alignment_) / 2;
        for (Node* node : line.nodes) {
            const Rect box = node->boundingBox();
            const float height = box.size.height > 0 ? box.size.height : heights.lowest;
            // Moves the node by the distance from its box to its target, so its anchor doesn't
            // matter and laying out again adds no drift. With top 100, highest 30 and height 20,
            // the box spans 75 to 95, centred in 70 to 100.
            node->setPosition(node->position() + Point{x, top - (heights.highest + height) / 2} - box.origin);
            x += box.size.width;
        }
        top -= heights.highest;
    }
}

}  // namespace engine
