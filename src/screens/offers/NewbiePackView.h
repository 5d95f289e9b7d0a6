#pragma once

#include <string>

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

/// One design of a newbie pack. The four differ only in their layout, their labels, their texts and the touch
/// priorities of their buttons; the pack wires the buttons.
class NewbiePackView : public engine::Layer, public engine::LayoutOwner {
public:
    /// The layout gives the size.
    bool init() override { return true; }
    /// Builds the view of that number, 1 to 4; null for another.
    static NewbiePackView* load(int number);

    /// 1 to 4, as in the name of its layout.
    int getNumber() const { return number_; }
    engine::Button* getCloseButton() const { return closeButton_; }
    engine::Button* getBuyButton() const { return buyButton_; }
    engine::Button* getButtonActiveBack() const { return buttonActiveBack_; }

    /// The first-purchase pack's two lines: the diamonds, and the price.
    void setPrice(int amount, const std::string& priceText, const std::string& unused = {});

protected:
    explicit NewbiePackView(int number) : number_(number) {}

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void addBuyCaption(const std::string& caption);
    void fillLine(engine::Layer& line, const std::string& first, const char* firstFont, const std::string& second,
                  const char* secondFont, bool largeFirst);

    int number_;
    engine::Ref<engine::Button> closeButton_;
    engine::Ref<engine::Button> buyButton_;
    engine::Ref<engine::Button> buttonActiveBack_;
    engine::Ref<engine::Label> labelTitle_;
    engine::Ref<engine::Label> labelUniqueTroopsCount_;
    engine::Ref<engine::Label> labelUniqueTroopsName_;
    engine::Ref<engine::Label> labelCrystallCount_;
    engine::Ref<engine::Label> labelCrystallName_;
    engine::Ref<engine::Label> labelResourceCount_;
    engine::Ref<engine::Label> labelResourceName_;
    engine::Ref<engine::Label> labelOffer_;
    engine::Ref<engine::Label> labelBabble_;
    engine::Ref<engine::Label> labelHeader_;
    engine::Ref<engine::Label> labelItems_;
    engine::Ref<engine::Layer> textContainer_;
    engine::Ref<engine::Layer> firstLine_;
    engine::Ref<engine::Layer> secondLine_;
    engine::Ref<engine::Sprite> bg_;
};

/// The layout classes "NewbiePackView1" to "NewbiePackView4".
template <int Number>
class NewbiePackViewOf : public NewbiePackView {
public:
    NewbiePackViewOf() : NewbiePackView(Number) {}
};

using NewbiePackView1 = NewbiePackViewOf<1>;
using NewbiePackView2 = NewbiePackViewOf<2>;
using NewbiePackView3 = NewbiePackViewOf<3>;
using NewbiePackView4 = NewbiePackViewOf<4>;
