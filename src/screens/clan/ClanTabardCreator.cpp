/*
 * Lets the player put together a clan emblem from several sign zones and a colour. Everything
 * turns on chosen_, which maps a zone to the id of its sign or colour scheme. onLayoutLoaded picks
 * random defaults, and an arrow press goes through step to stepSign or stepColour, which move the
 * choice. A changed sign is redrawn by setImageForLayer, which then recalculates the price and
 * tells the create layer; a changed colour only tints a picture. getIcon finally packs the choices
 * into a message.
 */
#include "screens/clan/ClanTabardCreator.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/clan/ClanCreateLayer.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr int kArrowPriority = kFirstTouchPriority + 79;

struct Zone {
    TextId title;
    /// The picture of the signs that a new emblem chooses from.
    const char* defaultSign;
};

// Indexed by zone number, so the order of the entries is fixed.
constexpr std::array<Zone, 6> kZones{{
    {1581874, ""},
    {1581883, "emblem_1_07_s"},
    {1581880, "emblem_2_08"},
    {1581877, "emblem_3_08"},
    {1581871, "emblem_4_08"},
    {1581868, "emblem_5_02"},
}};

const auto& signs() {
    return StaticData::current().getGuildSignItemMap();
}

const auto& schemes() {
    return StaticData::current().getGuildColorSchemeMap();
}

/// One of `ids` at random, or 0 for none.
int64_t anyOf(const std::vector<int64_t>& ids) {
    if (ids.empty()) {
        return 0;
    }
    // The cast to an unsigned type comes before the remainder, so even a negative random number
    // gives a valid index. A draw of 17 with 5 ids picks index 2.
    return ids[static_cast<size_t>(engine::Random::next()) % ids.size()];
}

}  // namespace

void ClanTabardCreator::bind(engine::Binder& layout) {
    for (int zone = kLastSignZone; zone >= kColourZone; --zone) {
        const std::string suffix = std::to_string(zone);
        layout.member("buttonLeft_z" + suffix, leftArrows_[zone]);
        layout.member("buttonRight_z" + suffix, rightArrows_[zone]);
        layout.member("labelName_z" + suffix, titles_[zone]);
        layout.member("layer_z" + suffix, zoneLayers_[zone]);
        // The colour zone has no price label or icon, as only signs cost something.
        if (zone != kColourZone) {
            layout.member("labelRes_z" + suffix, priceLabels_[zone]);
            layout.member("resSprite_z" + suffix, priceIcons_[zone]);
        }
    }
    // Each zone needs its own selector: the tag of a button tells only the direction, so the zone
    // is fixed by the template argument.
    layout.selector("onButtonClick_z0", &ClanTabardCreator::onButtonClick<0>);
    layout.selector("onButtonClick_z1", &ClanTabardCreator::onButtonClick<1>);
    layout.selector("onButtonClick_z2", &ClanTabardCreator::onButtonClick<2>);
    layout.selector("onButtonClick_z3", &ClanTabardCreator::onButtonClick<3>);
    layout.selector("onButtonClick_z4", &ClanTabardCreator::onButtonClick<4>);
    layout.selector("onButtonClick_z5", &ClanTabardCreator::onButtonClick<5>);
}

template <int Zone>
void ClanTabardCreator::onButtonClick(engine::Object* sender) {
    // A sender that is not a node has no tag to read and is ignored.
    if (const auto* button = dynamic_cast<engine::Node*>(sender)) {
        step(Zone, button->tag());
    }
}

void ClanTabardCreator::onLayoutLoaded() {
    for (const auto& [zone, arrow] : leftArrows_) {
        arrow->setTouchPriority(kArrowPriority);
        // The left arrows are the right ones mirrored.
        for (const engine::ControlState state : {engine::ControlState::Normal, engine::ControlState::Highlighted,
                                                 engine::ControlState::Selected, engine::ControlState::Disabled}) {
            if (engine::NineSlice* background = arrow->background(state)) {
                // Taking the absolute value first makes this repeatable: a scale of 1 becomes -1,
                // and -1 stays -1 instead of being turned back.
                background->setScaleX(-std::abs(background->scaleX()));
            }
        }
    }
    for (const auto& [zone, arrow] : rightArrows_) {
        arrow->setTouchPriority(kArrowPriority);
    }
    for (const auto& [zone, title] : titles_) {
        title->setText(locString(kZones.at(static_cast<size_t>(zone)).title));
    }
    for (int zone = kFirstSignZone; zone <= kLastSignZone; ++zone) {
        std::vector<int64_t> defaults;
        for (const auto& [id, sign] : signs()) {
            // Several signs may share the default picture. All of them are collected and one is
            // drawn at random, so new emblems can differ even though they start from the same
            // shape.
            if (sign.order() == zone && sign.baseresourcename() == kZones.at(static_cast<size_t>(zone)).defaultSign) {
                defaults.push_back(id);
            }
        }
        // A zone without its default sign keeps no sign.
        chosen_[zone] = anyOf(defaults);
        // Must follow the assignment, because the picture and the price are both read from
        // chosen_. Zones further on have no choice yet and add nothing to the price until their
        // turn.
        setImageForLayer(zone);
    }
    std::vector<int64_t> colours;
    for (const auto& [id, scheme] : schemes()) {
        colours.push_back(id);
    }
    chosen_[kColourZone] = anyOf(colours);
}

// Looks up with find instead of the index operator, so that asking for a zone never adds an entry.
// 0 stands for no choice.
int64_t ClanTabardCreator::getChosen(int zone) const {
    const auto found = chosen_.find(zone);
    return found == chosen_.end() ? 0 : found->second;
}

engine::Layer* ClanTabardCreator::getZoneLayer(int zone) const {
    const auto found = zoneLayers_.find(zone);
    return found == zoneLayers_.end() ? nullptr : found->second.get();
}

void ClanTabardCreator::step(int zone, int tag) {
    if (zone == kColourZone) {
        stepColour(tag);
    } else if (zone >= kFirstSignZone && zone <= kLastSignZone) {
        stepSign(zone, tag);
    }
}

// Moves to the neighbouring sign of the same zone and wraps at the ends. All zones share one map,
// so signs of other zones are skipped. With ids 3, 5 and 8 in zones 2, 1 and 2, going back from 8
// passes over 5 and stops at 3; going forward from 8 runs off the end and starts again at 3.
void ClanTabardCreator::stepSign(int zone, int tag) {
    const auto& items = signs();
    const auto inZone = [&](const auto& entry) { return entry.second.order() == zone; };
    auto at = items.find(getChosen(zone));
    bool reached = false;
    if (at != items.end()) {
        if (tag == kBackTag) {
            while (at != items.begin()) {
                --at;
                if (inZone(*at)) {
                    reached = true;
                    break;
                }
            }
        } else if (tag == kForwardTag) {
            for (++at; at != items.end(); ++at) {
                if (inZone(*at)) {
                    reached = true;
                    break;
                }
            }
        } else {
            // A tag that is neither back nor forward keeps the present sign and merely redraws it.
            reached = true;
        }
    }
    // Reached when the search ran off an end or when the chosen id is not in the map. Back then
    // takes the zone's last sign and forward its first, so a zone with a single sign comes round
    // to that sign.
    if (!reached) {
        if (tag == kBackTag) {
            for (auto last = items.rbegin(); last != items.rend(); ++last) {
                if (inZone(*last)) {
                    // The base of a reverse iterator points one element further on, so one step
                    // back gives the sign that was just tested.
                    at = std::prev(last.base());
                    reached = true;
                    break;
                }
            }
            if (!reached) {
                setImageForLayer(zone);
                return;
            }
        } else if (tag == kForwardTag) {
            at = std::find_if(items.begin(), items.end(), inZone);
            if (at == items.end()) {
                return;
            }
        } else {
            return;
        }
    }
    chosen_[zone] = at->first;
    setImageForLayer(zone);
}

void ClanTabardCreator::stepColour(int tag) {
    const auto& all = schemes();
    // The empty map is ruled out first, because the steps below take the element before end() or
    // read the one at begin().
    if (all.empty() || (tag != kBackTag && tag != kForwardTag)) {
        return;
    }
    // Colours need no zone filter. With schemes 1, 2 and 3, forward from 3 gives 1 and back from 1
    // gives 3. An unknown id starts at the last scheme for back and at the first for forward.
    auto at = all.find(getChosen(kColourZone));
    if (at == all.end()) {
        at = tag == kBackTag ? std::prev(all.end()) : all.begin();
    } else if (tag == kBackTag) {
        at = at == all.begin() ? std::prev(all.end()) : std::prev(at);
    } else {
        ++at;
        if (at == all.end()) {
            at = all.begin();
        }
    }
    chosen_[kColourZone] = at->first;
    fillWithColor();
}

// Clears the layer before looking up the sign, so a zone with no sign, no picture name or no frame
// ends up empty rather than keeping the old picture. The price is recalculated in each of these
// cases.
void ClanTabardCreator::setImageForLayer(int zone) {
    if (engine::Layer* layer = getZoneLayer(zone)) {
        layer->removeAllChildren();
        const pb::guild::GuildSignItem* sign = StaticData::find(signs(), getChosen(zone));
        if (sign && !sign->baseresourcename().empty()) {
            if (engine::SpriteFrame* frame =
                    ContentManager::current().spriteFrameInternal(sign->baseresourcename() + ".png")) {
                auto* picture = engine::create<engine::Sprite>(frame);
                picture->setPosition(layer->contentSize().center());
                layer->addChild(picture);
            }
        }
    }
    calculatePrice();
}

void ClanTabardCreator::calculatePrice() {
    // The totals are built anew from all sign zones, so no old price has to be subtracted. Signs
    // at 100 gold, 50 gold and 10 diamonds give 150 and 10.
    goldPrice_ = 0;
    diamondPrice_ = 0;
    for (int zone = kFirstSignZone; zone <= kLastSignZone; ++zone) {
        const pb::guild::GuildSignItem* sign = StaticData::find(signs(), getChosen(zone));
        if (!sign) {
            continue;
        }
        const int64_t count = sign->price().count();
        engine::Sprite* icon = priceIcons_[zone];
        if (sign->price().resource() == cm::DIAMOND) {
            diamondPrice_ += count;
            icon->setFrame(ContentManager::current().spriteFrame("mini_gem.png"));
        } else if (sign->price().resource() == cm::GOLD) {
            goldPrice_ += count;
            icon->setFrame(ContentManager::current().spriteFrame("mini_gold.png"));
        }
        engine::Label* label = priceLabels_[zone];
        label->setText(GraphicUtils::makeMoneyFormatString(count, " ", 3));
        // A free sign shows neither number nor icon.
        label->setVisible(count != 0);
        icon->setVisible(count != 0);
    }
    // Comes after the loop, so the create layer hears of the change once both totals are complete.
    if (createLayer_) {
        createLayer_->costChanged();
    }
}

// Reads the value as red, green and blue from the high byte to the low one and drops any bits
// above them: 0xFF8000 becomes 255, 128, 0.
engine::Color ClanTabardCreator::colorFromUInt(unsigned value) {
    return {static_cast<uint8_t>((value >> 16) & 0xff), static_cast<uint8_t>((value >> 8) & 0xff),
            static_cast<uint8_t>(value & 0xff)};
}

void ClanTabardCreator::fillWithColor() {
    const pb::guild::GuildColorScheme* scheme = StaticData::find(schemes(), getChosen(kColourZone));
    // The colour applies to sign zone 4 alone. Its picture is the child that setImageForLayer
    // added, so an empty layer leaves nothing to tint.
    engine::Layer* layer = getZoneLayer(4);
    if (!scheme || !layer || layer->children().empty()) {
        return;
    }
    char* end = nullptr;
    const unsigned long value = std::strtoul(scheme->hexcode().c_str(), &end, 16);
    // A code that is no number leaves the picture as it is drawn.
    if (scheme->hexcode().empty() || *end != '\0') {
        return;
    }
    if (auto* picture = dynamic_cast<engine::TintedNode*>(layer->children().back().get())) {
        picture->setColor(colorFromUInt(static_cast<unsigned>(value)));
    }
}

// Signs are added in zone order, and a zone without a sign still adds its 0, so the position in
// the list always tells the zone.
pb::guild::GuildIcon ClanTabardCreator::getIcon() const {
    pb::guild::GuildIcon icon;
    icon.set_id(-1);
    icon.set_colorid(getChosen(kColourZone));
    for (int zone = kFirstSignZone; zone <= kLastSignZone; ++zone) {
        icon.add_zs(getChosen(zone));
    }
    return icon;
}
