/*
 * Runs a popup from its framing to its end and lays out prizes. frame sets the confirmation flag
 * in WindowManagerOld and only the destructor clears it, so the flag stays set after close for as
 * long as something still holds the popup. breakIntoRows turns prize lines into row layers, which
 * stackRows then piles into a holder.
 */
#include "ui/widget/window/ConfirmationPopup.h"

#include "engine/control/Button.h"
#include "logic/model/window/WindowManagerOld.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/text/ValueLineCreator.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr float kRowHeight = 15;
constexpr float kPrizeGap = 3;
constexpr engine::Color kAmountColor{93, 53, 0};

}  // namespace

ConfirmationPopup::~ConfirmationPopup() {
    // A popup that was never framed leaves the flag alone, as another one may have set it.
    if (opened_) {
        WindowManagerOld::current().setConfirmWindowOpened(false);
    }
}

void ConfirmationPopup::close() {
    // The handler may drop the last reference to the popup, whose members are still read after it.
    keepUntilFrameEnd();
    if (closeCallback_) {
        closeCallback_.invoke();
        if (!leavesAfterCloseHandler_) {
            return;
        }
    }
    removeFromParent();
}

void ConfirmationPopup::frame(engine::Layer* background) {
    opened_ = true;
    WindowManagerOld::current().setConfirmWindowOpened(true);

    // The frame is only the background, so that it does not hold the content that holds it.
    AdvancedWindow* window = AdvancedWindow::createWithSize(contentSize(), kWindowTouchPriority);
    window->getCloseButton()->setVisible(false);
    window->setPosition({contentSize().width / 2, 0});
    background->addChild(window, -1);
    window_ = window;

    setAnchor({0.5f, 0.7f});
    setIgnoresAnchor(false);
    setZOrder(kTopZOrder);
}

ValueLineCreator* ConfirmationPopup::prizeLine(cm::ObjectType type, int64_t spec, int64_t amount) {
    auto* line = ValueLineCreator::createWithObjectType(type, spec, amount, false, true, kAmountColor);
    line->setFontColor(engine::kWhite);
    line->setIgnoresAnchor(false);
    line->setAnchor({0, 0.5f});
    return line;
}

std::vector<engine::Layer*> ConfirmationPopup::breakIntoRows(const std::vector<ValueLineCreator*>& lines,
                                                             float maxWidth) {
    const float height = scaled(kRowHeight);
    std::vector<engine::Layer*> rows;
    float x = 0;
    for (ValueLineCreator* line : lines) {
        if (rows.empty() || (x > 0 && x + line->contentSize().width > maxWidth)) {
            rows.push_back(engine::create<engine::Layer>());
            x = 0;
        }
        line->setPosition({x, height});
        x += line->contentSize().width + scaled(kPrizeGap);
        rows.back()->addChild(line);
        rows.back()->setContentSize({x, height});
    }
    return rows;
}

void ConfirmationPopup::stackRows(engine::Layer* holder, const std::vector<engine::Layer*>& rows) {
    const float width = holder->contentSize().width;
    // Three rows with a scaled height of 15 make the holder 45 high, and their centres stand at y
    // = 30, 15 and 0. Lines from prizeLine are centred on their row's top edge, so those of the
    // first row lie at 37.5, the middle of the band from 30 to 45.
    float y = static_cast<float>(rows.size()) * scaled(kRowHeight);
    holder->setContentSize({width, y});
    for (engine::Layer* row : rows) {
        y -= scaled(kRowHeight);
        row->setIgnoresAnchor(false);
        row->setAnchor({0.5f, 0.5f});
        row->setPosition({width / 2, y});
        holder->addChild(row);
    }
}
