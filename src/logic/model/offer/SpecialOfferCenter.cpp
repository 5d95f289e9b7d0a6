/*
 * Works out when the bank's special boxes are on offer and which of them this player may see. The
 * time comes from the server clock alone, while `testBox` picks boxes out of static data, using
 * the bought and awaited ids that the center holds. `isExists` and `getNextBoxes` both go through
 * `testBox`, so an offer that has not expired has at least one box to show.
 */
#include "logic/model/offer/SpecialOfferCenter.h"

#include "logic/model/Client.h"
#include "logic/ports/TutorialHooks.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/TutorialModel.h"

namespace {

constexpr int64_t kSlotMs = 600'000;

bool sortBoxesByPrice(const pb::bankdata::BankData& a, const pb::bankdata::BankData& b) {
    return a.base() < b.base();
}

}  // namespace

bool testBox(const SpecialOfferCenter& center, const pb::bankdata::BankData& box) {
    const auto& items = StaticData::current().getResourceShopItems();
    const auto sellsBox = [&](const auto& item) {
        return item.second.visible && item.second.productId == box.productid();
    };
    // The comparison is strict: a player whose `payer` is 500 no longer sees a box with a base of
    // 500, but does see one of 501.
    return box.visible() && !center.isBuyedBox(box.id()) && std::any_of(items.begin(), items.end(), sellsBox) &&
           Client::sharedInstance()->getUser().payer() < box.base();
}

void SpecialOfferCenter::addBuyedBoxedIds(int64_t id) {
    boughtBoxIds_.insert(id);
    waitBoxIds_.clear();
}

// Odd slots carry an offer, even ones are pauses. At 700,000 the slot is 1 and the end is
// 1,200,000; at 1,200,000 the slot is 2 and the answer is -1, which `getTimeRemain` turns into 0.
int64_t SpecialOfferCenter::getTimeOfExpiry() const {
    const int64_t slot = ProcessCenter::now() / kSlotMs;
    return slot % 2 != 0 ? (slot + 1) * kSlotMs : -1;
}

bool SpecialOfferCenter::isExists() const {
    const auto& boxes = StaticData::current().getBoxesMap();
    return std::any_of(boxes.begin(), boxes.end(), [this](const auto& box) { return testBox(*this, box.second); });
}

bool SpecialOfferCenter::isExpired() const {
    const bool inStepTutorial =
        !TutorialHooks::get().isEnded() &&
        Client::sharedInstance()->getModelsFacade()->getTutorialModel()->isAllTutorialsCompleted();
    return inStepTutorial || getTimeRemain() == 0 || !isExists();
}

void SpecialOfferCenter::getNextBoxes(std::vector<pb::bankdata::BankData>& boxes, int maxCount, bool clear) const {
    if (clear) {
        boxes.clear();
    }
    for (const auto& [id, box] : StaticData::current().getBoxesMap()) {
        if (testBox(*this, box)) {
            boxes.push_back(box);
        }
    }
    // Sorting must come before the cut, or dearer boxes could push out cheaper ones. Without
    // `clear`, the boxes passed in compete for the places too.
    std::stable_sort(boxes.begin(), boxes.end(), sortBoxesByPrice);
    boxes.resize(std::min(boxes.size(), static_cast<size_t>(maxCount)));
}
