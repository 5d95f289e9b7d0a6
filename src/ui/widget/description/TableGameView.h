#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// Two columns of text under a scroll that carries their heads. It grows with every row.
class TableGameView : public engine::Node {
public:
    TableGameView();

    void setHeader(const std::string& left, const std::string& right);
    void addRow(const std::string& left, const std::string& right);
    /// Where the columns meet, as a share of the width.
    void setTableOffsetY(float split);
    void setContentSize(engine::Size size) override;

private:
    engine::Label* addLabel(const std::string& text, const char* font, engine::Point anchor, engine::Point position);

    engine::Node* rows_;
    engine::Sprite* background_;
    engine::Label* leftHead_ = nullptr;
    engine::Label* rightHead_ = nullptr;
    float split_ = 0.5f;
    bool striped_ = false;
};
