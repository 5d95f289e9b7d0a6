// Marked-up texts from players and the server, as letters, descriptions and chat show them. The input is the text, then
// after a zero byte the nicknames that a letter comes with, a serialised `GetSUDbySocialIds_out`.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Object.h"
#include "engine/input/Layer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/RichText.h"
#include "fuzz/support/FuzzDevice.h"
#include "logic/core/Markup.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/text/LabelExtension.h"
#include "ui/widget/text/TaggedText.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzDevice::open(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Without a zero byte find gives npos, which the minimum turns into the input's size: the
    // whole input is then the text and the nicknames are empty.
    const size_t split = std::min(input.find('\0'), input.size());
    std::string text(input.substr(0, split));
    // Past the end by one when there was no zero byte, and substr throws for such a start, hence
    // the second minimum. For "ab", split is 2 and the start is min(3, 2) = 2, an empty rest; for
    // "ab", a zero byte and "cd", the start is 3.
    const std::string users(input.substr(std::min(split + 1, input.size())));

    engine::Scene& scene = *engine::Director::instance().runningScene();
    scene.addChild(TaggedText::renderMessage(text, users, {300, 100}, engine::kWhite, fonts::kBody, true, true, false));

    LabelExtension* label = LabelExtension::create();
    label->setContentSize({200, 0});
    label->setString(text);
    scene.addChild(label);

    // Comes after the message and the label, so that both have been given the text as it arrived;
    // the split below works on the string as this call leaves it.
    StringUtils::convertSmilies(text, 20);
    auto* flow = engine::create<engine::RichText>(0, engine::TextAlign::Center);
    for (const StringUtils::PartToken& token : StringUtils::splitStringByTags(text)) {
        if (token.tagType == StringUtils::IMAGE) {
            LabelExtension::addPicture(*flow, token);
        } else {
            flow->addText(token.text, fonts::kSmallShadow);
        }
    }
    scene.addChild(flow);

    // One frame while all three nodes are still in the scene.
    engine::Director::instance().step(1.f / 30, false);
    // The running scene outlives this input, so its children would otherwise pile up from run to
    // run.
    scene.removeAllChildren();
    engine::drainAutoreleasePool();
    return 0;
}
