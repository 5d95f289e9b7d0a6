#include <map>
#include <string>

#include <gtest/gtest.h>

extern char** environ;

namespace {

std::map<std::string, std::string> variables() {
    std::map<std::string, std::string> found;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string line = *entry;
        const size_t equals = line.find('=');
        found[line.substr(0, equals)] = equals == std::string::npos ? "" : line.substr(equals + 1);
    }
    return found;
}

/// Fails a test that leaves the environment otherwise than it found it: a pattern runs several tests in one process,
/// and the tests after it would take a screen's size, a folder for pictures or a time zone that only it chose. A
/// fixture that changes a variable holds it in an `EnvironmentVariable`.
class EnvironmentCheck : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { before_ = variables(); }

    void OnTestEnd(const testing::TestInfo&) override {
        const std::map<std::string, std::string> after = variables();
        for (const auto& [name, value] : before_) {
            if (const auto now = after.find(name); now == after.end()) {
                ADD_FAILURE() << "the test removed " << name << " from the environment";
            } else if (now->second != value) {
                ADD_FAILURE() << "the test left " << name << "=" << now->second << " in the environment, which held "
                              << value;
            }
        }
        for (const auto& [name, value] : after) {
            if (!before_.contains(name)) {
                ADD_FAILURE() << "the test left " << name << "=" << value << " in the environment";
            }
        }
    }

    std::map<std::string, std::string> before_;
};

// Listeners hear of a test's end in the reverse of their order, so the printer, which comes first, reports what this
// check adds.
const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new EnvironmentCheck);
    return true;
}();

}  // namespace
