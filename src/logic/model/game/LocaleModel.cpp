/*
 * Looks up a text in the current static data, and logs a warning and returns an empty text when
 * the id is below 1 or unknown.
 */
#include "logic/model/game/LocaleModel.h"

#include "logic/core/Logger.h"
#include "logic/rules/StaticData.h"

const std::string& LocaleModel::getLocalizedString(TextId id) const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string kEmpty;
    if (id.value < 1) {
        LOG_WARNING("Incorrect localization id = %lld", static_cast<long long>(id.value));
        return kEmpty;
    }
    if (const std::string* text = StaticData::find(StaticData::current().getStringMap(), id.value)) {
        return *text;
    }
    LOG_WARNING("Can't find localization id = %lld", static_cast<long long>(id.value));
    return kEmpty;
}
