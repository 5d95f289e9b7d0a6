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

}  // namespace

ValueLineCreator* StoreLossLine::create(const std::vector<ResourceAmount>& goods, const char* fontName) {
    const City* city = Client::sharedInstance()->getCurCity();
    std::vector<StoreShare> losses = city ? shortOfRoom(*city, goods) : std::vector<StoreShare>{};
    if (losses.empty()) {
        return nullptr;
    }
    std::ranges::sort(losses, {}, &StoreShare::resource);
    auto* line = engine::create<ValueLineCreator>();
    line->setFontName(fontName);
    line->setColorResource(kRedText);
    line->pushLabel(locString(kLostText), kRedText);
    for (const StoreShare& loss : losses) {
        line->initWithResource(loss.resource, loss.lost(), false, true);
    }
    return line;
}

bool StoreLossLine::show(engine::Node& slot, const std::vector<ResourceAmount>& goods, const char* fontName) {
    slot.removeAllChildren();
    ValueLineCreator* line = create(goods, fontName);
    slot.setVisible(line != nullptr);
    if (!line) {
        return false;
    }
    const engine::Size room = slot.contentSize();
    const float width = line->contentSize().width;
    line->setScale(width > room.width ? room.width / width : 1.f);
    line->setIgnoresAnchor(false);
    line->setAnchor({0.5f, 0.5f});
    line->setPosition(room.center());
    slot.addChild(line);
    return true;
}
