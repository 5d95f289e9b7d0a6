#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"
#include "engine/text/TextLayout.h"

namespace engine {

/// Nodes and runs of text that flow left to right and wrap into lines. Anchored at its centre.
///
/// The nodes of a line are centred on each other. One of height 0 does not raise its line, and stands on the lower edge
/// of the text, and keeps with what follows it when the line breaks. All become plain children, so buttons among them
/// stay touchable.
class RichText : public Node {
public:
    /// With a width of 0 nothing wraps, and the node is as wide as its longest line.
    explicit RichText(float width = 0, TextAlign alignment = TextAlign::Left);

    void setWidth(float width);
    void setAlignment(TextAlign alignment);

    /// Appends a node that is never broken. It takes the room of its bounding box.
    void addNode(Node* node);
    /// Appends text that breaks between words, at line feeds, and inside a word that is wider than a line.
    void addText(std::string_view text, std::string_view font, Color color = kWhite, float fontSize = 0);
    size_t elementCount() const { return elements_.size(); }

    /// Places the elements and returns the new content size. Left uncalled, it happens before the next drawing.
    Size layOut();

    void visit(Renderer& renderer) override;

private:
    struct Run {
        std::string text;
        std::string font;
        Color color;
        float fontSize;
    };
    struct Line {
        std::vector<Node*> nodes;
        float width = 0;
    };

    /// Starts a line, which takes along the pictures at the end of the last one.
    static void breakLine(std::vector<Line>& lines);
    void flow(Node* node, std::vector<Line>& lines) const;
    void flow(const Run& run, std::vector<Line>& lines);
    void place(const std::vector<Line>& lines);

    std::vector<std::variant<Ref<Node>, Run>> elements_;
    std::vector<Ref<Node>> labels_;  ///< those made from the runs
    float width_;
    TextAlign alignment_;
    bool stale_ = false;
};

}  // namespace engine
