/*
 * Works out which of some goods the current city's stores have no room for and builds a red note
 * of the lost amounts. `create` makes it a single row; `show` also lays the same losses out in two
 * rows, keeps the layout that needs less shrinking, and centres it in a slot. Both take the losses
 * from `lossesOf`, and both layouts carry the same name, by which the next `show` finds and
 * removes the old note.
 */
#include "screens/city/storage/StoreLossLine.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/rules/LocString.h"
#include "ui/widget/text/TextColors.h"
#include "ui/widget/text/ValueLineCreator.h"

namespace {

constexpr TextId kLostText{44196401};
constexpr const char* kName = "storeLossLine";
/// Kept free at the sides of a slot, and shared between its top and bottom.
constexpr float kMargin = 6;

// Without a current city nothing counts as lost, so no note appears. Sorting by resource keeps the
// order of the pictures the same whatever the order of `goods`.
std::vector<StoreShare> lossesOf(const std::vector<ResourceAmount>& goods) {
    const City* city = Client::sharedInstance()->getCurCity();
    std::vector<StoreShare> losses = city ? shortOfRoom(*city, goods) : std::vector<StoreShare>{};
    std::ranges::sort(losses, {}, &StoreShare::resource);
    return losses;
}

ValueLineCreator* lineOf(const char* fontName) {
    auto* line = engine::create<ValueLineCreator>();
    line->setFontName(fontName);
    line->setColorResource(kRedText);
    return line;
}

void addAmounts(ValueLineCreator& line, const std::vector<StoreShare>& losses) {
    for (const StoreShare& loss : losses) {
        line.initWithResource(loss.resource, loss.lost(), false, true);
    }
}

/// The words above the amounts, each row centred. The amounts are added last, so that they are read last.
engine::Node* stacked(const std::vector<StoreShare>& losses, const char* fontName) {
    ValueLineCreator* words = lineOf(fontName);
    words->pushLabel(locString(kLostText), kRedText);
    ValueLineCreator* amounts = lineOf(fontName);
    addAmounts(*amounts, losses);
    const float width = std::max(words->contentSize().width, amounts->contentSize().width);
    const float height = words->contentSize().height + amounts->contentSize().height;
    auto* block = engine::create<engine::Node>();
    block->setContentSize({width, height});
    // With the anchor at the middle of the bottom edge, a row's position is where its bottom
    // starts: amounts 20 high sit at 0 and the words at 20.
    for (ValueLineCreator* row : {amounts, words}) {
        row->setIgnoresAnchor(false);
        row->setAnchor({0.5f, 0});
    }
    amounts->setPosition({width / 2, 0});
    words->setPosition({width / 2, amounts->contentSize().height});
    block->addChild(words);
    block->addChild(amounts);
    return block;
}

}  // namespace

ValueLineCreator* StoreLossLine::create(const std::vector<ResourceAmount>& goods, const char* fontName) {
    const std::vector<StoreShare> losses = lossesOf(goods);
    if (losses.empty()) {
        return nullptr;
    }
    ValueLineCreator* line = lineOf(fontName);
    line->setName(kName);
    line->pushLabel(locString(kLostText), kRedText);
    addAmounts(*line, losses);
    return line;
}

bool StoreLossLine::show(engine::Node& slot, const std::vector<ResourceAmount>& goods, const char* fontName) {
    // The slot's own children, a ground behind the note, stay.
    for (const engine::Ref<engine::Node>& child : std::vector(slot.children())) {
        // The loop walks a copy of the child list, as `removeChild` changes the list itself.
        if (child->name() == kName) {
            slot.removeChild(child.get());
        }
    }
    engine::Node* note = create(goods, fontName);
    slot.setVisible(note != nullptr);
    if (!note) {
        return false;
    }
    const engine::Size room{slot.contentSize().width - 2 * kMargin, slot.contentSize().height - kMargin};
    const auto fit = [&room](const engine::Node& node) {
        const engine::Size size = node.contentSize();
        // At most 1, so a small note is not enlarged, and the floor of 1 keeps an empty node from
        // dividing by zero. In a room of 188 by 40, a row of 376 by 20 gets 0.5, while two rows of
        // 200 by 40 get 0.94 and win.
        return std::min({1.f, room.width / std::max(size.width, 1.f), room.height / std::max(size.height, 1.f)});
    };
    // The words above the amounts, where that shows them larger than one row would.
    if (engine::Node* rows = stacked(lossesOf(goods), fontName); fit(*rows) > fit(*note)) {
        rows->setName(kName);
        note = rows;
    }
    note->setScale(fit(*note));
    note->setIgnoresAnchor(false);
    note->setAnchor({0.5f, 0.5f});
    note->setPosition(slot.contentSize().center());
    slot.addChild(note);
    return true;
}
