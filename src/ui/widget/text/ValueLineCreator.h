#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common.pb.h"

#include "engine/input/ColorLayer.h"
#include "ui/widget/Fonts.h"

namespace engine {
class Button;
}
class InterfaceAction;

/// A short line of pictures and labels that stands for an amount of something, a place, a promo code or an action
/// link. Places, promo codes, links and items answer a tap.
class ValueLineCreator : public engine::ColorLayer {
public:
    /// `color` is that of plain values and of resource amounts that are not negative.
    static ValueLineCreator* createWithObjectType(cm::ObjectType type, int64_t id, int64_t count, bool showName,
                                                  bool showCount, engine::Color color, const char* fontName = nullptr);
    static ValueLineCreator* createWithCoordinates(int x, int y);
    static ValueLineCreator* createWithPromocode(int64_t id, const std::string& code);
    /// The link's title, or its title text, or a plain "go to"; a tap runs the action.
    static ValueLineCreator* createWithAction(InterfaceAction* action);

    ValueLineCreator() : ColorLayer({0, 0, 0, 0}, {}) {}

    /// Each of these appends its nodes. An id that the static data lacks appends none, except for a unit.
    void initWithObjectType(cm::ObjectType type, int64_t id, int64_t count, bool showName, bool showCount);
    void initWithValue(int64_t value);
    void initWithUnitType(int64_t id, int64_t count, bool showName, bool showCount);
    void initWithResource(int64_t resource, int64_t amount, bool showName, bool showCount);
    void initWithDropBox(int64_t id, int64_t count, bool showName, bool showCount);
    void initWithInventoryItem(int64_t id, int64_t count, bool showName, bool showCount);
    void initWithBuf(int64_t id, int64_t count, bool showName, bool showCount);
    void initWithProvision(int64_t value, bool showName, bool showValue);
    void initWithGlory(int64_t value, bool showName, bool showValue);
    void initWithCoordinates(int x, int y);
    void initWithPromocode(int64_t id, const std::string& code);
    void initWithAction(InterfaceAction* action);

    /// Null is left out.
    void pushNode(engine::Node* node);
    void pushLabel(const std::string& text, engine::Color color);

    /// These two also restyle the labels that are there.
    void setFontFile(const std::string& name);
    void setFontColor(engine::Color color);
    const std::string& getFontName() const { return fontName_; }
    void setFontName(const std::string& name) { fontName_ = name; }
    engine::Color getColorResource() const { return colorResource_; }
    void setColorResource(engine::Color color) { colorResource_ = color; }

    /// Reaches every descendant; the line's own ground stays clear.
    void setOpacity(uint8_t opacity) override;
    void setTouchPriority(int priority) override;

    /// Whether both show the same pictures and nothing else.
    bool isEqual(const ValueLineCreator& other) const;

private:
    enum class Kind { Plain = 0, Object = 1, Coordinates = 2, Promocode = 3, Action = 4 };

    void pushPicture(const std::string& name);
    void pushNameAndCount(const std::string& name, int64_t count, bool showName, bool showCount);
    void pushAmount(int64_t amount);
    void addTapButton();
    void updateView();

    void onButtonPress();
    void openPromoMenu() const;

    engine::Color colorResource_ = engine::kWhite;
    std::string fontName_ = fonts::kLarge;
    Kind kind_ = Kind::Plain;
    std::vector<engine::Ref<engine::Node>> nodes_;
    cm::ObjectType objectType_ = cm::OT_UNKNOWN;
    /// Of the object, or of the promo code's product.
    int64_t id_ = 0;
    int x_ = 0;
    int y_ = 0;
    std::string promocode_;
    engine::Ref<InterfaceAction> action_;
    engine::Button* tapButton_ = nullptr;
};
