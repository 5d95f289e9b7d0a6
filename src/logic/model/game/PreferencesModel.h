#pragma once

#include <string>

/// The player's consent to the privacy policy, which holds for one build.
class PreferencesModel {
public:
    /// Stores the running build as the accepted one, or forgets that.
    void updatePrivacePolicyAcception(bool accepted);
    /// Whether the player has accepted during this run.
    bool isIsPrivacyPolicyAccepted() const { return accepted_; }
    /// Empty when the policy was never accepted, or has been revoked.
    std::string getAcceptedGdprBuild() const;

    /// Whether the last login said that consent is required.
    bool isEUCitizen() const { return euCitizen_; }
    void updateIsEUCitizen(bool citizen) { euCitizen_ = citizen; }

private:
    bool accepted_ = false;
    bool euCitizen_ = false;
};
