/*
 * Records the acceptance of the privacy policy in the user defaults, together with the build it
 * was given for.
 */
#include "logic/model/game/PreferencesModel.h"

#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/CommonUtils.h"

namespace {

// Acceptances are stored on the device under this key, so renaming it would lose them.
constexpr char kAcceptedBuildKey[] = "gdprAcceptedBuild";

}  // namespace

void PreferencesModel::updatePrivacePolicyAcception(bool accepted) {
    accepted_ = accepted;
    CommonUtils::OwnUserDefualt::setStringForKey(kAcceptedBuildKey, accepted ? ApplicationMetrics::getBuild() : "");
}

std::string PreferencesModel::getAcceptedGdprBuild() const {
    return CommonUtils::OwnUserDefualt::getStringForKey(kAcceptedBuildKey);
}
