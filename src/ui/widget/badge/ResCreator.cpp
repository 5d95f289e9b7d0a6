/*
 * Draws a resource's icon with a formatted amount to its right, and answers which picture and name
 * belong to a resource. Both answers and the badge itself draw on one table through lookOf, so a
 * new resource needs just one row there. The layout is worked out in updateView from the measured
 * icon and text, which is why a change to either calls for it again.
 */
#include "ui/widget/badge/ResCreator.h"

#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Formats.h"
#include "logic/rules/LocString.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"

namespace {

struct Look {
    cm::Resource resource;
    const char* picture;
    // Rows that leave this out hold an empty id, which getLocNameForResource tests for and turns
    // into an empty string.
    TextId name{};
};

constexpr Look kLooks[] = {
    {cm::DIAMOND, "mini_gem.png", 1594475},
    {cm::GOLD, "mini_gold.png", 1594465},
    {cm::ORE, "mini_ore.png", 1594472},
    {cm::WOOD, "mini_wood.png", 1594469},
    {cm::SPIRITS, "icon_scull_small.png"},
    {cm::fire_ess, "essence_fire.png", 1594032},
    {cm::water_ess, "essence_water.png", 1594029},
    {cm::air_ess, "essence_air.png", 1594035},
    {cm::earth_ess, "essence_earth.png", 1594026},
    {cm::dark_ess, "essence_dark.png", 1594023},
    {cm::light_ess, "essence_light.png", 1594020},
    {cm::pink_cryst, "mini_gem_red.png", 1610573},
    {cm::green_cryst, "mini_gem_green.png", 10113964},
    {cm::dragon_blood, "ico_dragon_blood.png", 31058768},
    {cm::ny_blue_orb, "icon_ball_blue.png"},
    {cm::ny_red_orb, "icon_ball_red.png"},
    {cm::ny_green_orb, "icon_ball_green.png"},
    {cm::snowball, "ico_mail_snowball.png"},
    {cm::magic_stone, "ico_mail_spark.png"},
};

Look lookOf(cm::Resource resource) {
    for (const Look& look : kLooks) {
        if (look.resource == resource) {
            return look;
        }
    }
    // A resource without a row still gets a usable look, with the cross as its picture and no
    // name, so callers need no check of their own.
    return {resource, "cross.png"};
}

}  // namespace

ResCreator* ResCreator::create(cm::Resource resource, int64_t amount, engine::Color color) {
    return engine::create<ResCreator>(resource, amount, color);
}

std::string ResCreator::getTexureNameForResource(cm::Resource resource) {
    return lookOf(resource).picture;
}

std::string ResCreator::getLocNameForResource(cm::Resource resource) {
    const TextId name = lookOf(resource).name;
    return name ? locString(name) : "";
}

ResCreator::ResCreator(cm::Resource resource, int64_t amount, engine::Color color)
    : icon_(engine::create<engine::Sprite>()),
      amount_(engine::create<engine::Label>(GraphicUtils::makeMoneyFormatString(amount), fonts::kLarge)) {
    setIgnoresAnchor(false);
    icon_->setFrame(ContentManager::current().spriteFrame(getTexureNameForResource(resource)));
    icon_->setAnchor({0, 0.5f});
    // Both children are placed at half the icon's height; the slightly smaller anchor shifts the
    // text a twentieth of its own height off the icon's middle line.
    amount_->setAnchor({0, 0.45f});
    amount_->setColor(color);
    addChild(icon_);
    addChild(amount_);
    // Comes last because it measures the icon's frame and the amount's text, which must both be in
    // place.
    updateView();
}

void ResCreator::setIconVisible(bool visible) {
    icon_->setVisible(visible);
    updateView();
}

void ResCreator::setFontName(const std::string& name) {
    amount_->setFont(name);
}

void ResCreator::updateView() {
    const engine::Size icon = icon_->contentSize();
    icon_->setPosition({0, icon.height / 2});
    // With an icon 20 wide and 18 high, a gap of 1 and a text 30 wide, the amount starts at 21 and
    // the badge is 51 by 18. With the icon hidden it starts at 0 and the badge is 30 by 18: the
    // height still comes from the icon.
    amount_->setPosition({icon_->isVisible() ? icon.width + scaled(1) : 0, icon.height / 2});
    setContentSize({amount_->position().x + amount_->contentSize().width, icon.height});
}
