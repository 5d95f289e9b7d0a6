/*
 * Keeps the bars of the resource panel in step with the client's data. The table kBars drives the
 * set-up: bind fills one bar per row, and onLayoutLoaded gives each its limit, amount and look
 * before the listeners are added. After that onServerTime polls the amounts, and
 * onMaxResAmountChange passes on new limits.
 */
#include "screens/hud/ResourcePanelView.h"

#include <optional>

#include "logic/content/ContentManager.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "screens/hud/ResourceBar.h"

namespace {

constexpr int64_t kRefreshMs = 1000;

struct BarRow {
    cm::Resource resource;
    const char* member;
    const char* picture;
    engine::Color color;
    // Empty for a resource without a limit, as for diamonds.
    std::optional<pb::statvalue::StatName> capacity;
};

constexpr BarRow kBars[] = {
    {cm::DIAMOND, "resourceBarDiamond", "resource_gem.png", {203, 239, 254}, std::nullopt},
    {cm::ORE, "resourceBarOre", "resource_ore.png", {159, 164, 191}, pb::statvalue::ORE_CAPACITY},
    {cm::GOLD, "resourceBarGold", "resource_gold.png", {254, 218, 68}, pb::statvalue::GOLD_CAPACITY},
    {cm::WOOD, "resourceBarWood", "resource_wood.png", {180, 113, 67}, pb::statvalue::WOOD_CAPACITY},
};

int64_t amountOf(cm::Resource resource) {
    Client* client = Client::sharedInstance();
    // Diamonds belong to the user, the other resources to the current city.
    return resource == cm::DIAMOND ? client->getUser().diamonds()
                                   : client->getCurCity()->getCurrentAmount(cm::OT_RESOURCE, resource);
}

}  // namespace

ResourcePanelView::~ResourcePanelView() {
    if (city_) {
        city_->getInformer()->removeListner(this);
    }
}

void ResourcePanelView::bind(engine::Binder& layout) {
    for (const BarRow& row : kBars) {
        // The index operator creates the entry, so later loops over bars_ meet the resources of
        // the table.
        layout.member(row.member, bars_[row.resource]);
    }
}

void ResourcePanelView::onLayoutLoaded() {
    Client* client = Client::sharedInstance();
    city_ = client->getCurCity();
    const Building* hall = city_->getBuildingByID(Building::kHallId);
    for (const BarRow& row : kBars) {
        ResourceBar& bar = *bars_[row.resource];
        // The maximum goes first, because setAmount cuts to it. Without a hall or a capacity it is
        // 0, which the bar takes as no limit.
        bar.setMaxAmount(hall && row.capacity ? truncatedTo<int64_t>(hall->getStat(*row.capacity)) : 0);
        bar.setAmount(amountOf(row.resource));
        bar.setLabelColor(row.color);
        // The tag tells a handler shared by all bars which resource was pressed.
        bar.setButtonTag(row.resource);
        bar.setSpriteFrame(ContentManager::current().spriteFrame(row.picture));
        bar.scheduleUpdate();
    }
    client->addCityListner(this);
    client->getProcessCenter()->addListner(this, ProcessCenter::PERIODIC, kRefreshMs);
}

ResourceBar* ResourcePanelView::getResourceBar(cm::Resource resource) const {
    // The test keeps an unknown resource from throwing in at(); the caller gets null.
    return bars_.contains(resource) ? bars_.at(resource).get() : nullptr;
}

void ResourcePanelView::addTargetWithActionForControlEvents(const engine::EventHandler& handler, int events) {
    for (const auto& [resource, bar] : bars_) {
        bar->addTargetWithActionForControlEvents(handler, events);
    }
}

void ResourcePanelView::onMaxResAmountChange(cm::Resource resource, int64_t maximum) {
    if (ResourceBar* bar = getResourceBar(resource)) {
        bar->setMaxAmount(maximum);
    }
}

void ResourcePanelView::onServerTime(int64_t) {
    for (const auto& [resource, bar] : bars_) {
        // An unchanged amount returns at once in the bar, so a tick starts a run only where
        // something changed.
        bar->amountUpdate(amountOf(resource));
    }
}
