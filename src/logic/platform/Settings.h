/*
 * Keeps one shared copy of the game's settings in memory, behind getters and setters that for the
 * most part just read or assign a member. Values that outlive a run pass through
 * `forEachStoredValue`, one list for both loading and saving, so the two cannot drift apart. Two
 * kinds of value have keys built at run time, from the language and from the build, so those two
 * strings must be set before the keys are used. Other parts may hold copies: `SoundMgr` reads the
 * three sound switches at its creation and again in `changeMusicState`.
 */
#pragma once

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <utility>

/// The player's options, the versions of the cached downloads and a few facts about the build.
/// Stored values are read once, at creation. Setters change only the memory, until `saveSettings`.
class Settings {
public:
    /// The version of a download that has never been cached.
    static constexpr int32_t kNoVersion = std::numeric_limits<int32_t>::min();
    // Stands for the current user in `setUserAuthorizedFacebook`, so -1 cannot be passed there as
    // the id of a particular account.
    static constexpr int64_t kCurrentUser = -1;

    // Callers share the one object behind this pointer, so a value set by one of them is seen by
    // the others at once, saved or not.
    static Settings* sharedInstance();

    // A second object would hold its own copy of each value: changes made in one would not show in
    // the other, and the last to save would win. Go through `sharedInstance` instead.
    Settings();

    // Call it after a group of plain setters. What they changed is lost if the game ends first.
    void saveSettings();

    // The player's options; stored.
    const std::string& getLanguage() const { return language_; }
    /// Also takes up the stored version of that language's file.
    void setLanguage(const std::string& language);
    const std::string& getChatLanguage() const { return chatLanguage_; }
    // Takes the string by value and moves it in, so a caller that passes a temporary pays for no
    // copy. The other string setters defined here do the same.
    void setChatLanguage(std::string value) { chatLanguage_ = std::move(value); }
    bool getSoundEnable() const { return soundEnable_; }
    // Does not reach a running `SoundMgr`, which works on its own copy. Call
    // `SoundMgr::changeMusicState` afterwards to make the change heard; the same holds for the
    // effect and music switches.
    void setSoundEnable(bool value) { soundEnable_ = value; }
    bool getEffectEnable() const { return effectEnable_; }
    void setEffectEnable(bool value) { effectEnable_ = value; }
    bool getMusicEnable() const { return musicEnable_; }
    void setMusicEnable(bool value) { musicEnable_ = value; }
    bool getNotificationEnable() const { return notificationEnable_; }
    void setNotificationEnable(bool value) { notificationEnable_ = value; }
    bool getShowUpdateFlag() const { return showUpdateFlag_; }
    void setShowUpdateFlag(bool value) { showUpdateFlag_ = value; }

    // Versions of the cached downloads; stored.
    int32_t getStaticVersion() const { return staticVersion_; }
    // `kNoVersion` is the lowest `int32_t`, so it compares below every other version, 0 and
    // negative ones included.
    void setStaticVersion(int32_t value) { staticVersion_ = value; }
    int32_t getContentVersion() const { return contentVersion_; }
    void setContentVersion(int32_t value) { contentVersion_ = value; }
    int32_t getCurrentLanguageVersion() const { return currentLanguageVersion_; }
    // Belongs to the language set at the moment. `setLanguage` replaces it, so change the language
    // first and set the version after; the other way round the new number is lost.
    void setCurrentLanguageVersion(int32_t value) { currentLanguageVersion_ = value; }

    // Social accounts; stored.
    const std::string& getSocialId() const { return socialId_; }
    void setSocialId(std::string value) { socialId_ = std::move(value); }
    bool getShowAuthorizationOnLogin() const { return showAuthorizationOnLogin_; }
    void setShowAuthorizationOnLogin(bool value) { showAuthorizationOnLogin_ = value; }
    int32_t getFacebookPublishAttemptsCount() const { return facebookPublishAttemptsCount_; }
    // Assigns the count as given. To add an attempt, the caller reads the old count, adds one and
    // sets the sum.
    void setFacebookPublishAttemptsCount(int32_t value) { facebookPublishAttemptsCount_ = value; }
    int64_t getFacebookPublishLastAttemptMs() const { return facebookPublishLastAttemptMs_; }
    void setFacebookPublishLastAttemptMs(int64_t value) { facebookPublishLastAttemptMs_ = value; }
    bool isUserAuthorizedFacebook() const;
    /// Stored at once.
    void setUserAuthorizedFacebook(bool authorized, int64_t userId = kCurrentUser);

    // Windows that show themselves once in a while; stored.
    int64_t getNewsLastShowMs() const { return newsLastShowMs_; }
    void setNewsLastShowMs(int64_t value) { newsLastShowMs_ = value; }
    /// The server time up to which raids on the player's city are old news: those that landed before the first start,
    /// and those that a game which kept only this time had told. 0 before the first start.
    int64_t getRaidsToldUpToMs() const { return raidsToldUpToMs_; }
    // Assigns without comparing, so an earlier time moves the mark back. A caller that wants it
    // only to grow has to check that first.
    void setRaidsToldUpToMs(int64_t value) { raidsToldUpToMs_ = value; }
    /// The ids of the letters whose raids the game has told since, the newest `kRaidLettersKept` of them.
    const std::set<int64_t>& getRaidLettersTold() const { return raidLettersTold_; }
    // Adds to the ids already held instead of replacing them. An id that is told twice counts
    // once, since a set keeps no duplicates.
    void addRaidLettersTold(const std::set<int64_t>& ids);
    // Bounds the stored list, which would otherwise grow with each raid. With 250 ids held and 10
    // new ones, the total is 260, so the 4 oldest have to go.
    static constexpr size_t kRaidLettersKept = 256;
    /// Whether the game asked to man the walls after a raid and had no answer before it was closed.
    bool getWallsAskPending() const { return wallsAskPending_; }
    void setWallsAskPending(bool value) { wallsAskPending_ = value; }
    int64_t getSaleLastShowMs() const { return saleLastShowMs_; }
    void setSaleLastShowMs(int64_t value) { saleLastShowMs_ = value; }
    int64_t getSpecialEventLastShowMs() const { return specialEventLastShowMs_; }
    void setSpecialEventLastShowMs(int64_t value) { specialEventLastShowMs_ = value; }
    bool getPlayerRateApp() const { return playerRateApp_; }
    void setPlayerRateApp(bool value) { playerRateApp_ = value; }
    bool getRateSession() const { return rateSession_; }
    void setRateSession(bool value) { rateSession_ = value; }
    // Has no setter: the counter can be changed only from inside the class.
    int32_t getRateSessionCounter() const { return rateSessionCounter_; }
    bool getIsShowNewVersion() const { return showNewVersion_; }
    /// Stored at once, for this build only.
    void setIsShowNewVersion(bool value);

    // The device and the build.
    const std::string& getWritablePath() const { return writablePath_; }
    const std::string& getDeviceID() const { return deviceId_; }
    void setDeviceID(std::string value) { deviceId_ = std::move(value); }
    const std::string& getAppVersion() const { return appVersion_; }
    void setAppVersion(std::string value) { appVersion_ = std::move(value); }
    const std::string& getAppBuild() const { return appBuild_; }
    // Also changes the result of `showNewVersionKey`, so set the build before the flag for new
    // versions is read or stored.
    void setAppBuild(std::string value) { appBuild_ = std::move(value); }
    int32_t getVersionMin() const { return versionMin_; }
    void setVersionMin(int32_t value) { versionMin_ = value; }
    int32_t getVersionMax() const { return versionMax_; }
    void setVersionMax(int32_t value) { versionMax_ = value; }
    // Strictly below, so a build equal to the maximum is up to date. With a minimum of 100 and a
    // maximum of 120, build 110 has an update available but is not outdated, build 90 is both, and
    // build 120 is neither.
    bool isNewVersionAvailable() const { return buildNumber() < versionMax_; }
    // While `versionMin_` is still -1, no build numbered 0 or higher counts as outdated.
    bool isCurrentVersionOutdated() const { return buildNumber() < versionMin_; }

    // Switches of this run.
    float getTapDistance() const { return tapDistance_; }
    void setTapDistance(float value) { tapDistance_ = value; }
    float getGridRenderScale() const { return gridRenderScale_; }
    void setGridRenderScale(float value) { gridRenderScale_ = value; }
    float getNotificationIrnoreTime() const { return notificationIgnoreTime_; }
    void setNotificationIrnoreTime(float value) { notificationIgnoreTime_ = value; }
    bool getTutorialOn() const { return tutorialOn_; }
    void setTutorialOn(bool value) { tutorialOn_ = value; }
    bool getChatEnabled() const { return chatEnabled_; }
    void setChatEnabled(bool value) { chatEnabled_ = value; }
    bool getGridCity() const { return gridCity_; }
    void setGridCity(bool value) { gridCity_ = value; }
    bool getGridCityZone() const { return gridCityZone_; }
    void setGridCityZone(bool value) { gridCityZone_ = value; }
    bool getGridBuilding() const { return gridBuilding_; }
    void setGridBuilding(bool value) { gridBuilding_ = value; }
    bool getGridBuildingFillBuild() const { return gridBuildingFillBuild_; }
    void setGridBuildingFillBuild(bool value) { gridBuildingFillBuild_ = value; }
    bool getGridBuildingShop() const { return gridBuildingShop_; }
    void setGridBuildingShop(bool value) { gridBuildingShop_ = value; }
    bool getGridFullIndicator() const { return gridFullIndicator_; }
    void setGridFullIndicator(bool value) { gridFullIndicator_ = value; }
    bool getGridRenderingToTexture() const { return gridRenderingToTexture_; }
    void setGridRenderingToTexture(bool value) { gridRenderingToTexture_ = value; }
    bool getAnimatedBuildingCity() const { return animatedBuildingCity_; }
    void setAnimatedBuildingCity(bool value) { animatedBuildingCity_ = value; }
    bool getAnimatedBuildingCityBuild() const { return animatedBuildingCityBuild_; }
    void setAnimatedBuildingCityBuild(bool value) { animatedBuildingCityBuild_ = value; }
    bool getAnimatedBuildingInfo() const { return animatedBuildingInfo_; }
    void setAnimatedBuildingInfo(bool value) { animatedBuildingInfo_ = value; }
    bool getAnimatedCityHallNextLevel() const { return animatedCityHallNextLevel_; }
    void setAnimatedCityHallNextLevel(bool value) { animatedCityHallNextLevel_ = value; }
    bool getAnimatedShopItem() const { return animatedShopItem_; }
    void setAnimatedShopItem(bool value) { animatedShopItem_ = value; }
    bool getFacebookLikeOpen() const { return facebookLikeOpen_; }
    void setFacebookLikeOpen(bool value) { facebookLikeOpen_ = value; }

private:
    /// Calls `visit(key, member)` for every value that is both read at creation and saved.
    template <class Visitor>
    void forEachStoredValue(Visitor visit);
    // Gives the build as a number because the limits are compared by value: as text, "99" would
    // sort after "100".
    int32_t buildNumber() const;
    // Gives each language a version of its own: "en" leads to "en_version". It reads `language_`
    // at the time of the call, so a key taken before a change of language names the former one.
    std::string languageVersionKey() const { return language_ + "_version"; }
    // Build "120" leads to "IsShowNewVersion_120". The next build has another key, so an answer
    // given for one build does not carry over to it.
    std::string showNewVersionKey() const { return "IsShowNewVersion_" + appBuild_; }

    std::string language_;
    std::string chatLanguage_;
    // The values set here and below are what a getter returns as long as nothing stored or set has
    // replaced them.
    bool soundEnable_ = true;
    bool effectEnable_ = true;
    bool musicEnable_ = true;
    bool notificationEnable_ = true;
    bool showUpdateFlag_ = true;

    int32_t staticVersion_ = kNoVersion;
    int32_t contentVersion_ = kNoVersion;
    int32_t currentLanguageVersion_ = kNoVersion;

    std::string socialId_;
    bool showAuthorizationOnLogin_ = false;
    int32_t facebookPublishAttemptsCount_ = 0;
    int64_t facebookPublishLastAttemptMs_ = 0;

    int64_t newsLastShowMs_ = 0;
    int64_t raidsToldUpToMs_ = 0;
    // Ordered by id, so the smallest id comes first when it is walked.
    std::set<int64_t> raidLettersTold_;
    bool wallsAskPending_ = false;
    int64_t saleLastShowMs_ = 0;
    int64_t specialEventLastShowMs_ = 0;
    bool playerRateApp_ = false;
    bool rateSession_ = false;
    int32_t rateSessionCounter_ = 0;
    bool showNewVersion_ = true;

    std::string writablePath_;
    std::string deviceId_;
    std::string appVersion_;
    std::string appBuild_;
    // -1 in both limits lies below any build from 0 up, so neither version check reports anything
    // before the limits are set.
    int32_t versionMin_ = -1;
    int32_t versionMax_ = -1;

    float tapDistance_ = 100;
    float gridRenderScale_ = 1;
    float notificationIgnoreTime_ = 2;
    // These switches start from the values here in each run, and a change to them is not saved.
    bool tutorialOn_ = true;
    bool chatEnabled_ = true;
    bool gridCity_ = false;
    bool gridCityZone_ = true;
    bool gridBuilding_ = false;
    bool gridBuildingFillBuild_ = true;
    bool gridBuildingShop_ = false;
    bool gridFullIndicator_ = true;
    bool gridRenderingToTexture_ = true;
    bool animatedBuildingCity_ = true;
    bool animatedBuildingCityBuild_ = true;
    bool animatedBuildingInfo_ = true;
    bool animatedCityHallNextLevel_ = true;
    bool animatedShopItem_ = true;
    bool facebookLikeOpen_ = false;
};
