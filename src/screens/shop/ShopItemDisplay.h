#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common.pb.h"

#include "engine/input/Layer.h"
#include "logic/model/city/StoreRoom.h"

/// The part of a shop card that knows the item: it draws the picture, and keeps what the card shows around it. It
/// reads the player's state only in `showItem`.
class ShopItemDisplay : public engine::Layer {
public:
    enum StatusItem { kNoStatus = 0, kBargain = 1, kBestOffer = 2, kPopular = 3, kDiscount = 4 };

    /// One entry of the price.
    struct ResourceItem {
        bool enough = false;
        int64_t amount = 0;
        /// Empty for a thing that is no resource, which has a `picture` instead.
        std::optional<cm::Resource> resource;
        std::string picture;
    };

    /// The small icon; empty for a resource that the shop does not deal in.
    static std::string getSpriteName(cm::Resource resource);
    static int64_t getResourceCapacity(cm::Resource resource);

    virtual void showInfoItem();
    /// An unknown id leaves the display cleared.
    virtual void showItem(int64_t itemId);
    virtual void clearItem() { item_ = {}; }

    int64_t getItemId() const { return item_.id; }
    int64_t getTitleId() const { return item_.titleId; }
    void setTitleId(int64_t id) { item_.titleId = id; }
    /// Empty without a title id.
    std::string getTitle() const;
    int64_t getDescriptionId() const { return item_.descriptionId; }
    void setDescriptionId(int64_t id) { item_.descriptionId = id; }
    /// In seconds, in spite of the names.
    int64_t getTimeMs() const { return item_.seconds; }
    void setTimeMs(int64_t seconds) { item_.seconds = seconds; }
    /// How the card words the time: as it stands, what building or holding the item takes.
    virtual std::string describeTime(const std::string& time) const { return time; }
    int getDiscount() const { return item_.discount; }
    void setDiscount(int percent) { item_.discount = percent; }
    bool showInfo() const { return item_.showInfo; }
    void setShowInfo(bool show) { item_.showInfo = show; }
    /// A text that is shown in place of the price entries.
    const std::string& getPrice() const { return item_.price; }
    void setPrice(std::string text) { item_.price = std::move(text); }
    /// Why the item cannot be bought; empty when it can.
    const std::string& getError() const { return item_.error; }
    void setError(std::string text) { item_.error = std::move(text); }
    StatusItem getItemStatus() const { return item_.status; }
    void setItemStatus(StatusItem status) { item_.status = status; }

    /// The resources that the item brings, for the card to tell what of them the stores cannot hold.
    const std::vector<ResourceAmount>& getGoods() const { return item_.goods; }
    void setGoods(std::vector<ResourceAmount> goods) { item_.goods = std::move(goods); }

    const std::vector<ResourceItem>& getResourceVector() const { return item_.resources; }
    /// Null when the price has no such entry.
    const ResourceItem* getResource(cm::Resource resource) const;
    /// An amount that the storage cannot hold becomes the error instead. Neither form adds an amount of 0.
    void addResource(cm::Resource resource, int64_t amount);
    void addResource(const std::string& picture, int64_t amount, bool enough);

protected:
    /// Sets the error while the server time is before `untilMs`, and tells whether it did.
    bool blockUntil(int64_t untilMs);
    /// A null picture is ignored.
    static void addCentred(engine::Node& holder, engine::Node* picture);

private:
    struct Item {
        int64_t id = 0;
        int64_t titleId = 0;
        int64_t descriptionId = 0;
        int64_t seconds = 0;
        int discount = 0;
        bool showInfo = true;
        std::string price;
        std::string error;
        StatusItem status = kNoStatus;
        std::vector<ResourceItem> resources;
        std::vector<ResourceAmount> goods;
    };

    Item item_;
};
