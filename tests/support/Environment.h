#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

/// One variable of the environment, set for as long as the object lives and then put back as it was (or removed, where
/// it was not set): the tests after a fixture in the same process are given what the run gave them, not what the
/// fixture chose.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        if (const char* before = std::getenv(name)) {
            before_ = before;
        }
        setenv(name, value, 1);
    }
    ~EnvironmentVariable() {
        if (before_) {
            setenv(name_.c_str(), before_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> before_;
};

/// The device's time zone for as long as it lives. The C library reads `TZ` only when told to, so the zone is read
/// again both as it is set and as it is put back.
class TimeZone {
public:
    explicit TimeZone(const char* zone) : variable_(std::in_place, "TZ", zone) { tzset(); }
    ~TimeZone() {
        variable_.reset();
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<EnvironmentVariable> variable_;
};
