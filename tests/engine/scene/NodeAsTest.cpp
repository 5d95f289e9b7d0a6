#include <gtest/gtest.h>

#include "engine/scene/NodeAs.h"
#include "engine/text/Text.h"

using namespace engine;

namespace {

/// A base that stands before the node in its objects, so that the node lies away from their start.
class Listener {
public:
    virtual ~Listener() = default;
    int heard = 7;
};

class Panel : public Listener, public Node {};
class Badge : public Panel {};
class Plain : public Node {};

TEST(NodeAs, GivesWhatTheCastGivesForEveryClassAndRemembersItAcrossNodes) {
    Panel panel;
    Badge badge;
    Plain plain;
    // Each node asked twice: the second answer is the remembered one.
    for (int round = 0; round < 2; ++round) {
        for (const Node* node :
             {static_cast<const Node*>(&panel), static_cast<const Node*>(&badge), static_cast<const Node*>(&plain)}) {
            EXPECT_EQ(nodeAs<Panel>(node), dynamic_cast<const Panel*>(node));
            EXPECT_EQ(nodeAs<Badge>(node), dynamic_cast<const Badge*>(node));
            EXPECT_EQ(nodeAs<Listener>(node), dynamic_cast<const Listener*>(node));
            EXPECT_EQ(nodeAs<Text>(node), nullptr);
        }
    }
    // Through the remembered offset, the base before the node is reached whole.
    Badge other;
    other.heard = 11;
    EXPECT_EQ(nodeAs<Listener>(static_cast<Node*>(&other))->heard, 11);
    EXPECT_EQ(nodeAs<Node>(static_cast<const Node*>(nullptr)), nullptr);
}

TEST(NodeAs, KindsTellWhichClassesANodeIsAsTheirCastsDo) {
    Panel panel;
    Badge badge;
    Plain plain;
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ((nodeKinds<Badge, Plain, Panel, Listener>(&panel)), 0b1100u);
        EXPECT_EQ((nodeKinds<Badge, Plain, Panel, Listener>(&badge)), 0b1101u);
        EXPECT_EQ((nodeKinds<Badge, Plain, Panel, Listener>(&plain)), 0b0010u);
        // Another list of classes is asked apart.
        EXPECT_EQ((nodeKinds<Plain, Badge>(&badge)), 0b10u);
    }
    EXPECT_EQ((nodeKinds<Badge, Plain>(nullptr)), 0u);
}

}  // namespace
