#pragma once

#include <cstdint>
#include <string>

#include "static.pb.h"

#include "logic/core/TextId.h"

namespace engine {
class EditBox;
class Label;
class Layer;
}  // namespace engine

namespace mclient {
struct ResourceShopItem;
}

class AdvancedWindow;

/// What the promo-code windows share: the goods that a code holds, the copy button, and whose the code is.
namespace promo {

/// The windows that the older window manager shows go into the scene's root, beneath the windows that the city keeps
/// at its centre; these come over those.
inline constexpr int kWindowZOrder = 100;

/// Shows a promo-code window over the scene, centred, over a dim. Over a window that would show only as a rim around
/// it, as the mail or the shop that it is opened from, it takes that window's size, so that none of its rows shows
/// below or beside it as if it were its own.
void showWindow(AdvancedWindow& window);

/// The bank item of a code's product, of this platform or another; null for an unknown product.
const mclient::ResourceShopItem* productOf(int64_t productId);
/// Its localised title; empty for an unknown product or one without a title.
std::string productTitle(int64_t productId);
/// Empties `icon` and puts the product's picture at its centre, when it has one.
void showProductPicture(int64_t productId, engine::Layer& icon);
/// Copies a code to the device's clipboard and says so; an empty code is not copied.
void copyCode(const std::string& code);
/// A text entry on a white field that fills `holder`, with that hint and that limit.
engine::EditBox* addInput(engine::Layer& holder, TextId placeholder, int touchPriority, int maxLength);

/// The id of the player on this device.
int64_t myId();
/// Whether the code is left out of this player's lists: hidden by them, or neither bought nor received by them.
bool isRemoved(const go::UserPromoCode& code);
/// Whether the code was activated.
inline bool isUsed(const go::UserPromoCode& code) {
    return code.has_usedat() && code.usedat() > 0;
}

}  // namespace promo
