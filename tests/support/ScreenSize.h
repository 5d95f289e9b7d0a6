#pragma once

#include <cstdlib>
#include <optional>
#include <string>

/// VORN_SIZE for as long as a fixture lives: listed as a base before the journey's own, it sets the size before the
/// game opens its screen, and puts back what the variable said once the journey is over, so that the tests after it in
/// the same run take the size that they were given.
class ScreenSize {
public:
    explicit ScreenSize(const char* size) {
        if (const char* before = std::getenv("VORN_SIZE")) {
            before_ = before;
        }
        setenv("VORN_SIZE", size, 1);
    }
    ~ScreenSize() {
        if (before_) {
            setenv("VORN_SIZE", before_->c_str(), 1);
        } else {
            unsetenv("VORN_SIZE");
        }
    }
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;

private:
    std::optional<std::string> before_;
};
