/*
 * Checks that a call through the Java table succeeds only if class, method, argument types, result
 * type and kind (static or instance) agree with the definition. Failure is an empty result or
 * false, as it is before a backend is set.
 */
#include <gtest/gtest.h>

#include "engine/platform/JavaTable.h"

using engine::Java;

TEST(JavaTable, ACallMustMatchInSignatureAndKind) {
    EXPECT_FALSE(Java::callStatic("a/B", "run"));

    const auto table = std::make_shared<engine::JavaTable>();
    Java::setBackend(table);
    table->define("a/B", "repeat", [](const std::string& text, int count) { return text + std::to_string(count); });
    table->defineObject("a/B", "get", "java/lang/Object");
    table->defineInstance("a/B", "isOn", [] { return false; });
    const engine::JavaObject object = Java::getObject("a/B", "get", "java/lang/Object");

    EXPECT_EQ(Java::callStatic<std::string>("a/B", "repeat", "x", 2), "x2");
    // A bool is not converted to the int that repeat takes.
    EXPECT_EQ(Java::callStatic<std::string>("a/B", "repeat", "x", true), std::nullopt);
    // Asking for no result does not match a method that returns a string.
    EXPECT_FALSE(Java::callStatic("a/B", "repeat", "x", 2));
    EXPECT_EQ(Java::call<bool>(object, "a/B", "isOn"), std::optional(false));
    EXPECT_EQ(Java::callStatic<bool>("a/B", "isOn"), std::nullopt);
    EXPECT_EQ(Java::call<std::string>({}, "a/B", "repeat", "x", 2), std::nullopt);
    EXPECT_FALSE(Java::getObject("a/B", "get", "a/B"));
}
