/*
 * Checks that a realm hands out one lasting object per record name, and builds it afresh from the
 * sample after a drop.
 */
#include <gtest/gtest.h>

#include "sandbox/Realm.h"

namespace sandbox {
namespace {

TEST(RealmTest, ARecordStaysTheSameUntilDroppedAndThenStartsAgainFromTheSample) {
    Realm realm(World(), {});
    auto& people = realm.record<cm::LocationList>("people");
    const int sampled = people.locations_size();
    ASSERT_GT(sampled, 0);
    people.add_locations();
    realm.record<cm::LocationList>("armyHelpSent").add_locations();

    // Compares addresses: a copy with equal contents would not do.
    EXPECT_EQ(&realm.record<cm::LocationList>("people"), &people);
    EXPECT_EQ(realm.record<cm::LocationList>("people").locations_size(), sampled + 1);
    realm.dropRecord("people");
    EXPECT_FALSE(realm.hasRecord("people"));
    EXPECT_EQ(realm.record<cm::LocationList>("people").locations_size(), sampled);
    // Dropping one record leaves the others alone.
    EXPECT_EQ(realm.record<cm::LocationList>("armyHelpSent").locations_size(), 1);
}

}  // namespace
}  // namespace sandbox
