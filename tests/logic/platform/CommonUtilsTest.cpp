/*
 * Exercises the device-side stores and services over a Java backend whose classes can be removed
 * in mid-test. Values go in through one layer, reopenStores stands in for a relaunch, and the same
 * getters are read again. Removing a class then shows what each wrapper falls back on and what it
 * logs.
 */
#include <filesystem>

#include <gmock/gmock.h>

#include "engine/platform/UserDefaults.h"
#include "logic/platform/CommonUtils.h"
#include "logic/platform/CredentialStore.h"
#include "logic/platform/JavaClasses.h"
#include "logic/platform/Support.h"
#include "logic/platform/SystemDataService.h"
#include "support/LogicTest.h"

using engine::UserDefaults;
using Store = CommonUtils::OwnUserDefualt;
using DeviceServicesTest = LogicTest;

TEST_F(DeviceServicesTest, TheJavaStoreWinsAndTheUserDefaultsAreTheFallback) {
    EXPECT_EQ(Store::getStringForKey("text", "default"), "default");
    EXPECT_EQ(Store::getIntegerForKey("number", 5), 5);

    Store::setStringForKey("text", "A");
    Store::setIntegerForKey("number", 3);
    UserDefaults::instance().setString("text", "B");
    UserDefaults::instance().setInt("number", 7);
    Store::flush();
    reopenStores();
    EXPECT_EQ(Store::getStringForKey("text"), "A");
    EXPECT_EQ(Store::getIntegerForKey("number", 5), 3);
    // A Java value equal to the caller's default counts as absent. With 3 stored there and 7 in
    // the user defaults, a default of 5 yields 3, but a default of 3 yields 7.
    EXPECT_EQ(Store::getIntegerForKey("number", 3), 7);

    java().remove(javaClass::kActivity);
    EXPECT_EQ(Store::getStringForKey("text"), "B");
    // With the activity class gone, writes as well as reads go to the user defaults.
    Store::setIntegerForKey("number", 9);
    EXPECT_EQ(Store::getIntegerForKey("number"), 9);
}

TEST_F(DeviceServicesTest, TheDeviceIdLastsAcrossLaunches) {
    const std::string id = CommonUtils::getDeviceId();
    reopenStores();
    EXPECT_NE(id, "");
    EXPECT_EQ(CommonUtils::getDeviceId(), id);
}

TEST_F(DeviceServicesTest, ASecretIsOnlyInAFileThatOnlyItsOwnerCanRead) {
    namespace fs = std::filesystem;
    EXPECT_TRUE(CredentialStore::setSecret(CredentialStore::kPassword, "hunter2"));
    reopenStores();
    EXPECT_EQ(CredentialStore::getSecret(CredentialStore::kPassword), "hunter2");

    java().remove(javaClass::kCredentialStore);
    EXPECT_FALSE(CredentialStore::setSecret(CredentialStore::kPassword, "hunter2"));
    // The failed save must leave nothing behind, so pending values are flushed to disk before the
    // search.
    Store::flush();

    std::vector<fs::perms> holders;
    for (const auto& entry : fs::recursive_directory_iterator(data().path())) {
        if (engine::Files::read(entry.path().string()).value_or("").find("hunter2") != std::string::npos) {
            holders.push_back(entry.status().permissions());
        }
    }
    // One element means that one file holds the secret, the one from the successful save, with
    // read and write for its owner and no other permission bit.
    EXPECT_THAT(holders, testing::ElementsAre(fs::perms::owner_read | fs::perms::owner_write));
    EXPECT_THAT(console(), testing::Not(testing::HasSubstr("hunter2")));
}

TEST_F(DeviceServicesTest, AMissingMethodIsLoggedAndGivesTheDefault) {
    java().define(javaClass::kSystemData, "hasCrashInPreviousSession", [] { return true; });
    EXPECT_TRUE(SystemDataService().isCrashOnPreviousSessionDetected());
    Support().showFaq();
    EXPECT_EQ(java().callsTo(javaClass::kHelpDesk, "showFaq").size(), 1u);

    java().remove(javaClass::kSystemData);
    EXPECT_FALSE(SystemDataService().isCrashOnPreviousSessionDetected());
    EXPECT_THAT(console(), testing::HasSubstr("ERROR | Error to get method info (methodName = "
                                              "hasCrashInPreviousSession) [SystemDataService:"));
}
