/*
 * Plays the store from the game's static data. A price request is answered with one native call
 * per known product and a closing one, and a purchase is answered at once with a receipt built
 * from its own arguments. Prices stay whole cents until they are formatted, so no rounding creeps
 * in.
 */
#include <optional>
#include <sstream>

#include "app/native/Natives.h"
#include "desktop/java/Classes.h"
#include "logic/core/FormatText.h"
#include "logic/rules/StaticData.h"

namespace desktop::java {
namespace {

constexpr const char* kCurrency = "USD";
constexpr int64_t kMicrosPerCent = 10'000;

template <class Products>
std::optional<int64_t> centsOf(const Products& products, const std::string& productId) {
    // Compares the product's own id; the key of the map plays no part.
    for (const auto& [id, product] : products) {
        if (product.productid() == productId) {
            // Widened before the multiplication, which then cannot overflow 32 bits. Price 4 and
            // cents 99 give 499.
            return int64_t{product.price()} * 100 + product.cents();
        }
    }
    return std::nullopt;
}

void listPrices(const std::string& productIds) {
    const StaticData& data = StaticData::current();
    std::istringstream ids(productIds);
    // An id found in neither collection is skipped, and the closing call comes even when none was
    // found.
    for (std::string id; std::getline(ids, id, ',');) {
        const auto lot = centsOf(data.getAppStoreItems(), id);
        if (const auto cents = lot ? lot : centsOf(data.getContextActionMap(), id)) {
            // 499 cents go out as "$4.99" and "4990000"; the two-digit padding turns 5 cents into
            // "$0.05".
            native::addProductsInfo(id, kCurrency, formatText("$%d.%02d", *cents / 100, *cents % 100),
                                    std::to_string(*cents * kMicrosPerCent));
        }
    }
    native::saveProductsInfo();
}

}  // namespace

/// A store that asks the game's own list prices and takes no money. Only the sandbox accepts its receipts.
void definePaymentHelper(engine::JavaTable& table, const JavaSideOptions&) {
    using javaClass::kPayment;
    using Text = const std::string&;
    table.define(kPayment, "sendProductIds", listPrices);
    table.define(kPayment, "purchaseItem", [](Text productId, Text payload) {
        native::sendStoreToken(productId, payload, "desktop-receipt:" + productId, "desktop-order:" + payload, "");
    });
    table.define(kPayment, "consumeItem", [](Text, Text) {});
    table.define(kPayment, "getCurrencyCode", [] { return std::string(kCurrency); });
    table.define(kPayment, "getCountryCode", [] { return std::string("US"); });
}

}  // namespace desktop::java
