/*
 * Handles the answers about items and crafting: refills, sales, item use, and starting, collecting
 * or forcing a craft. Popups that show gains come before apply, since they compare the update with
 * the model as it was. Items, marches and running processes are likewise noted beforehand, as
 * apply may remove them. Events mostly follow once the change is in.
 */
#include "city_command.pb.h"

#include "logic/core/Numbers.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/CampCraft.h"
#include "logic/model/city/StoreRoom.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/net/replies/ReplySteps.h"
#include "logic/platform/SoundMgr.h"
#include "logic/ports/Navigation.h"
#include "logic/rules/StaticData.h"

using namespace replies;

namespace {

constexpr int64_t kScrollsTab = 40321462;
constexpr int64_t kBooksTab = 40321463;
// Compared with the id of the item's kind, whereas the two values above are tab ids; they are not
// interchangeable.
constexpr int64_t kChestKind = 40322164;
// A forced craft whose request carries this id sends no speed-up event.
constexpr int kNoBuilding = -1;

/// The popup compares the update with the model, and so comes first.
template <class Reply>
void showGainsAndApply(const Reply& reply, const Envelope& envelope) {
    // Only the popup depends on acceptance; a refused reply still goes through apply.
    if (accepted(reply)) {
        popups().showPopupUpdate(reply.update());
    }
    apply(reply, envelope);
}

/// The money of a sale as the update brings it, and what of it the stores had no room for.
void onItemsSale(const proto::ItemsSale_out& reply, const Envelope& envelope) {
    // The expected money is worked out before apply, because selling the last piece may take the
    // item out of the inventory. Four pieces at 25 list 100. An item not held leaves the list
    // empty.
    std::vector<ResourceAmount> listed;
    if (const auto* item = StaticData::find(client().getInventory()->getItems(), reply.indata().itemid())) {
        listed.push_back({(*item)->getSellResouce(), (*item)->getSellPrice() * reply.indata().count()});
    }
    const auto* delta = deltaOf(reply);
    showGainsAndApply(reply, envelope);
    if (accepted(reply)) {
        // Sets the listed sum against what the update really brought. A missing delta is passed as
        // an empty map, meaning that nothing was received.
        popups().showPopupLosses(shareReceived(listed, delta ? delta->deltas : std::map<cm::Resource, int64_t>{}));
    }
}

/// What the use of items is about to do, noted while the items and the marches are still as they were.
class ItemUse {
public:
    // Must be built before apply. It keeps references into the reply, so it must not outlive it.
    explicit ItemUse(const proto::ItemsUse_out& reply)
        : request_(reply.indata()), update_(reply.update()), spend_(spendOf(reply)) {
        // An id listed twice is added twice, so both its sound and its saved time count double.
        // Ids not in the inventory are skipped.
        for (const int id : request_.items()) {
            if (const auto* item = StaticData::find(client().getInventory()->getItems(), id)) {
                items_.push_back(*item);
            }
        }
        // When the update names no army, the one in the request is taken instead and counted as
        // marching back.
        if (update_.armies().empty() && request_.subject() == cm::OT_ARMY) {
            noteMarch(static_cast<int>(request_.spec()), true);
        }
        for (const go::UpdateArmy& change : update_.armies()) {
            for (const pb::army::Army& army : change.army()) {
                noteMarch(army.id(), army.back());
            }
        }
    }

    // The tab and the kind are tested separately, so one item may play two sounds, and several
    // items play one after another without merging.
    void playSounds() const {
        SoundMgr& sound = *SoundMgr::sharedInstance();
        for (const auto& item : items_) {
            if (item->getTabId() == kScrollsTab || item->getTabId() == kBooksTab) {
                sound.playEffect(item->getTabId() == kScrollsTab ? Sounds::Scroll : Sounds::MagicBook);
            }
            if (item->getItemTypeKind().id() == kChestKind) {
                sound.playEffect(Sounds::Chest);
            }
        }
    }

    // Meant to run after apply, on what the constructor noted before it. Each changed process is
    // reported, but only building, upgrading or destroying that has come to its end gets the
    // speed-up display. Marches are reported with the time they had left before the use.
    void finishSpeedUp() const {
        for (const go::UpdateProcess& change : update_.processes()) {
            const pb::process::Process& process = change.process();
            UpsightEvent::createSpeedUp(process, spend_, kSend);
            const auto state = process.buildingstate();
            if ((state == pb::process::BUILDING || state == pb::process::DESTROYING ||
                 state == pb::process::BUILDINGUPGRADE) &&
                ends(process)) {
                showSpeedUp(process);
            }
        }
        for (const March& march : marches_) {
            UpsightEvent::createArmySpeedUp(march.back ? "back" : "attack", march.remainingMs, spend_, kSend);
        }
    }

private:
    struct March {
        bool back;
        int64_t remainingMs;
    };

    // An army that isn't in the city's list is passed over without an event. For the others, the
    // time left runs to the return or to the attack: a return at 1,000,000 with the clock at
    // 940,000 leaves 60,000 ms.
    void noteMarch(int armyId, bool back) {
        if (const mclient::Army* army = city().getArmyById(armyId)) {
            marches_.push_back({back, saturatedDifference(back ? army->getReturnTime() : army->getAttackTime(),
                                                          ProcessCenter::now())});
        }
    }

    // Any diamonds finish the process outright. Otherwise the items' seconds are added to the
    // clock: two of 300 s at 1,000,000 reach 1,600,000, which ends a process due at 1,500,000 but
    // not one due at 1,700,000.
    bool ends(const pb::process::Process& process) const {
        int64_t savedMs = 0;
        for (const auto& item : items_) {
            savedMs += item->getIntByKey(go::ICK_TIME_SEC) * 1000;
        }
        return request_.diamonds() >= 1 ||
               (!request_.items().empty() && saturatedSum(ProcessCenter::now(), savedMs) >= process.finishtimems());
    }

    // Both refer into the reply and are declared ahead of the spend and the lists, so they are
    // ready when the constructor uses them.
    const proto::ItemsUse_in& request_;
    const proto::Update& update_;
    const UpsightDiamSpend* spend_;
    std::vector<engine::Ref<InventoryModel>> items_;
    std::vector<March> marches_;
};

// The use is noted first, then shown and heard, then applied. What follows depends on the command,
// and at most one of the branches runs.
void onItemsUse(const proto::ItemsUse_out& reply, const Envelope& envelope) {
    const ItemUse use(reply);
    if (accepted(reply)) {
        popups().showPopupItemUse(reply.indata());
        use.playSounds();
    }
    apply(reply, envelope);
    popups().showPopupRobData(reply.data());
    if (!accepted(reply)) {
        return;
    }
    if (const go::ItemCommandIds command = reply.indata().cmdid(); command == go::ICI_MANUFACTURE) {
        SoundMgr::sharedInstance()->playEffect(Sounds::Collect);
    } else if (command == go::ICI_TELEPORT_RANDOM) {
        // Read after apply, so the map opens where the city stands now and not where it stood
        // before the teleport.
        Navigation::get().showMapAt(city().getX(), city().getY());
    } else if (command == go::ICI_SPEEDUP) {
        use.finishSpeedUp();
    }
}

void onCraft(const proto::CraftRun_out& reply, const Envelope& envelope) {
    if (!accepted(reply)) {
        // A refusal still goes through apply but shows no popup and sends no events.
        return apply(reply, envelope);
    }
    const int64_t recipeId = reply.indata().receipt_id();
    const Payment payment(reply);
    popups().showPopupCraftRun(recipeId, reply.indata().receipt_count());
    apply(reply, envelope);
    UpsightEvent::createCraft(recipeId, payment.spend, kSend);
    UpsightEvent::createCraftRes(payment.resources, recipeId, kSend);
}

// A refusal leaves without calling apply. Otherwise the popup comes before apply, in both
// branches, because it shows the update against the old model.
void onCraftCollect(const proto::CraftCollect_out& reply, const Envelope& envelope) {
    if (!accepted(reply)) {
        return;
    }
    const auto& request = reply.indata();
    // The city field serves two uses: above zero it is a camp's id, so 12 means camp 12, while 0
    // or less means a craft in a building.
    if (const int campId = request.cityid(); campId > 0) {
        const go::Tower* camp = StaticData::find(city().getCampList(), campId);
        // A camp no longer in the list counts as 0 percent with empty user data, so the popup and
        // the event still come.
        const int percent = camp ? craftPercent(city(), *camp) : 0;
        popups().showPopupCraftUpdate(reply.update(), percent, camp ? camp->vampiresud() : cm::ShortUserData());
        UpsightEvent::createCraftCampCollect(campId, request.ftid(), percent, kSend);
    } else {
        UpsightEvent::createCraftCollect(request.cityid(), request.buildingid(), request.ftid(), kSend);
        popups().showPopupUpdate(reply.update());
    }
    apply(reply, envelope);
}

void onCraftForce(const proto::CraftForce_out& reply, const Envelope& envelope) {
    const auto& request = reply.indata();
    const auto* spend = offeredSpendOf(reply);
    // Stands in when the building or its process isn't found, so the event below always has a
    // process to report.
    pb::process::Process process;
    process.set_ftid("");
    if (const Building* building = client().getRealCityById(request.cityid())->getBuildingByID(request.buildingid())) {
        if (const auto* running = StaticData::find(building->getProcesses(), request.ftid())) {
            // Copied whole, not kept as a pointer, because apply may take the finished process off
            // the building before the event is sent.
            process = *running;
        }
    }
    apply(reply, envelope);
    if (accepted(reply) && request.buildingid() != kNoBuilding) {
        UpsightEvent::createSpeedUp(process, spend, kSend);
    }
}

}  // namespace

// A refill needs nothing beyond showing its gains and applying them, so it uses the shared
// template directly.
void addItemReplies(ReplyHandlers& handlers) {
    handlers.onReply(proto::RefillResources, showGainsAndApply<proto::RefillResources_out>);
    handlers.onReply(proto::ItemsSale, onItemsSale);
    handlers.onReply(proto::ItemsUse, onItemsUse);
    handlers.onReply(proto::CraftRun, onCraft);
    handlers.onReply(proto::CraftCollect, onCraftCollect);
    handlers.onReply(proto::CraftForce, onCraftForce);
}
