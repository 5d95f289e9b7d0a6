/*
 * Subtracts the amounts the model holds from those an update brings, giving a signed change for
 * each resource.
 */
#include "logic/analytics/UpsightResourceDelta.h"

#include "logic/model/Country.h"
#include "logic/model/city/City.h"

UpsightResourceDelta* UpsightResourceDelta::create(const gameCommand::ModelPack& pack, const proto::Update& update) {
    auto* delta = engine::create<UpsightResourceDelta>();
    return delta->init(pack, update) ? delta : nullptr;
}

UpsightResourceDelta* UpsightResourceDelta::createWithoutDiamonds(const gameCommand::ModelPack& pack,
                                                                  const proto::Update& update) {
    UpsightResourceDelta* delta = create(pack, update);
    delta->deltas.erase(cm::DIAMOND);
    return delta;
}

bool UpsightResourceDelta::init(const gameCommand::ModelPack& pack, const proto::Update& update) {
    deltas.clear();
    if (update.has_user()) {
        // A user record creates this entry even if its crystals are unchanged, so it may be 0.
        deltas[cm::DIAMOND] = update.user().has_diamonds() ? update.user().diamonds() - pack.user->diamonds() : 0;
    }
    for (const go::UpdateCity& record : update.cities()) {
        const City* city = pack.country->CityByID(record.city().id());
        for (const cm::Account& account : record.city().accounts()) {
            // Accounts hold new totals, not changes. Summing over cities, 100 to 130 in one and 50
            // to 40 in another give 20.
            deltas[account.resource()] += account.count() - city->getCurrentAmount(cm::OT_RESOURCE, account.resource());
        }
    }
    return true;
}
