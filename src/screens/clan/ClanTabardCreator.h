#pragma once

#include <cstdint>
#include <map>

#include "guild.pb.h"

#include "engine/base/Color.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine
class ClanCreateLayer;

/// The emblem editor of a new clan: a preview of six zones, and arrows that step the colour scheme (zone 0) and the
/// sign of each zone 1 to 5 through what the static data offers. It keeps the price of the chosen signs.
class ClanTabardCreator : public engine::Layer, public engine::LayoutOwner {
public:
    static constexpr int kColourZone = 0;
    static constexpr int kFirstSignZone = 1;
    static constexpr int kLastSignZone = 5;
    /// The arrows' tags.
    static constexpr int kBackTag = 1;
    static constexpr int kForwardTag = 2;

    bool init() override { return true; }

    /// The emblem as the founding request carries it.
    pb::guild::GuildIcon getIcon() const;
    void calculatePrice();
    void setImageForLayer(int zone);
    void fillWithColor();
    static engine::Color colorFromUInt(unsigned value);

    int64_t getgoldPrice() const { return goldPrice_; }
    void setgoldPrice(int64_t price) { goldPrice_ = price; }
    int64_t getdiamondPrice() const { return diamondPrice_; }
    void setdiamondPrice(int64_t price) { diamondPrice_ = price; }
    ClanCreateLayer* getCreateLayerDelegate() const { return createLayer_; }
    void setCreateLayerDelegate(ClanCreateLayer* layer) { createLayer_ = layer; }

    /// The chosen id of a zone: the colour scheme for zone 0, else the sign.
    int64_t getChosen(int zone) const;
    void setChosen(int zone, int64_t id) { chosen_[zone] = id; }
    /// What an arrow of `zone` with `tag` does.
    void step(int zone, int tag);
    engine::Layer* getZoneLayer(int zone) const;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void stepSign(int zone, int tag);
    void stepColour(int tag);
    template <int Zone>
    void onButtonClick(engine::Object* sender);

    std::map<int, engine::Ref<engine::Button>> leftArrows_;
    std::map<int, engine::Ref<engine::Button>> rightArrows_;
    std::map<int, engine::Ref<engine::Label>> titles_;
    std::map<int, engine::Ref<engine::Label>> priceLabels_;
    std::map<int, engine::Ref<engine::Sprite>> priceIcons_;
    std::map<int, engine::Ref<engine::Layer>> zoneLayers_;
    std::map<int, int64_t> chosen_;
    int64_t goldPrice_ = 0;
    int64_t diamondPrice_ = 0;
    ClanCreateLayer* createLayer_ = nullptr;
};
