/*
 * Checks that stored values reach the file after a frame step or a close, and that a file that
 * cannot be read is replaced only once its content has been kept aside. Closing the store makes
 * the next instance() read the file anew.
 */
#include <gmock/gmock.h>

#include "engine/platform/UserDefaults.h"
#include "support/LogicTest.h"

using engine::UserDefaults;
using UserDefaultsTest = LogicTest;

TEST_F(UserDefaultsTest, ValuesReachTheFileWithinAFrame) {
    // Nine bytes, counting two for the last letter: a quote, a backslash, a line break, a null
    // byte and one byte that is not valid UTF-8.
    const std::string awkward("\"q\\\n\0\xff Ж", 9);
    UserDefaults& store = UserDefaults::instance();
    store.setString(awkward, awkward);
    store.setInt("int", INT32_MIN);
    store.setBool("bool", true);
    step();
    // Set after a first step, so the store has to save a second time.
    store.setDouble("double", 1700000000123.25);
    step();

    const engine::KeyValueFile file(store.path());
    EXPECT_EQ(file.getString(awkward), awkward);
    EXPECT_EQ(file.getInt("int"), INT32_MIN);
    EXPECT_TRUE(file.getBool("bool"));
    EXPECT_EQ(file.getDouble("double"), 1700000000123.25);
    EXPECT_EQ(file.getInt("bool"), 1);
    // The stored double does not fit an int, so the default comes back.
    EXPECT_EQ(file.getInt("double", 7), 7);
    EXPECT_EQ(file.getString("int", "none"), "none");
}

TEST_F(UserDefaultsTest, ADamagedFileGivesTheDefaultsAndIsKeptAsideAtTheNextSave) {
    const std::string path = data().path() + "UserDefaults.json";
    for (const std::string& damage :
         std::vector<std::string>{"", R"({"login":"ann","b)", "[1]", R"({"a":{"a":1}})", std::string(1'000'000, '[')}) {
        SCOPED_TRACE(damage.substr(0, 20));
        UserDefaults::close();
        // Removes the copy of the previous round, which could otherwise pass for this one's.
        engine::Files::remove(path + ".damaged");
        data().write("UserDefaults.json", damage);
        EXPECT_EQ(UserDefaults::instance().getInt("a", 7), 7);
        // Reading alone leaves the damaged file untouched.
        EXPECT_EQ(engine::Files::read(path), damage);

        UserDefaults::instance().setInt("a", 2);
        UserDefaults::close();
        EXPECT_EQ(UserDefaults::instance().getInt("a", 7), 2);
        EXPECT_EQ(engine::Files::read(path + ".damaged"), damage);
    }
    UserDefaults::close();
    data().write("UserDefaults.json", R"({"b":3,"a":[1]})");
    EXPECT_EQ(UserDefaults::instance().getInt("b"), 3);

    EXPECT_THAT(console(), testing::HasSubstr("Stored values in " + path + " cannot be read"));
    EXPECT_THAT(console(), testing::HasSubstr("The unreadable " + path + " is kept as " + path + ".damaged"));
}
