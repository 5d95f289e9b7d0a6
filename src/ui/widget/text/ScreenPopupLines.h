/*
 * Turns a PopupLine into a ValueLineCreator node, adding the optional labels and colour only where
 * the line has them.
 */
#pragma once

#include "logic/ports/PopupLines.h"
#include "ui/widget/text/ValueLineCreator.h"

/// Draws the lines of popup messages as value lines.
class ScreenPopupLines : public PopupLines {
public:
    engine::Node* create(const PopupLine& line) override {
        ValueLineCreator* node = ValueLineCreator::createWithObjectType(
            line.type, line.typeId, line.count, line.showName, line.showCount, PopupLine::kCountColor);
        // The caller gets null when no value line could be made, and has to allow for it.
        if (!node) {
            return nullptr;
        }
        // The labels are pushed around the colour change, in the order before, colour, after.
        if (line.labelBefore) {
            node->pushLabel(line.labelBefore->text, line.labelBefore->color);
        }
        if (line.fontColor) {
            node->setFontColor(*line.fontColor);
        }
        if (line.labelAfter) {
            node->pushLabel(line.labelAfter->text, line.labelAfter->color);
        }
        node->setFontFile(PopupLine::kFont);
        return node;
    }
};
