/*
 * Answers bridge calls from a map of C++ functions keyed by class, method, signature and kind. One
 * mutex guards the map and the optional record of calls, but answers run outside it.
 */
#include "engine/platform/JavaTable.h"

namespace engine {

void JavaTable::defineObject(std::string_view className, std::string_view method, std::string_view resultClass) {
    // The handle only has to be non-null and stable: each call returns the same one, so the
    // results compare equal.
    const JavaObject object{std::make_shared<std::string>(resultClass)};
    add({std::string(className), std::string(method), javaObjectSignature(resultClass), Kind::Static},
        [object](const std::vector<JavaValue>&) { return object; });
}

void JavaTable::remove(std::string_view className, std::string_view method) {
    std::lock_guard lock(mutex_);
    // Signature and kind are not compared, so all overloads of the name go, static and instance
    // alike.
    std::erase_if(methods_, [&](const auto& entry) {
        return std::get<0>(entry.first) == className && (method.empty() || std::get<1>(entry.first) == method);
    });
}

void JavaTable::recordCalls() {
    std::lock_guard lock(mutex_);
    record_ = std::vector<JavaCall>();
}

std::vector<std::vector<JavaValue>> JavaTable::callsTo(std::string_view className, std::string_view method) const {
    std::lock_guard lock(mutex_);
    std::vector<std::vector<JavaValue>> calls;
    if (record_) {
        for (const JavaCall& call : *record_) {
            if (call.className == className && call.method == method) {
                calls.push_back(call.arguments);
            }
        }
    }
    return calls;
}

std::optional<JavaValue> JavaTable::invoke(const JavaCall& call) {
    std::unique_lock lock(mutex_);
    // A null receiver selects the static methods. Calls that match nothing return before the
    // record is touched.
    const auto entry =
        methods_.find({call.className, call.method, call.signature, call.receiver ? Kind::Instance : Kind::Static});
    if (entry == methods_.end()) {
        return std::nullopt;
    }
    if (record_) {
        record_->push_back(call);
    }
    // An answer may call the bridge again, or replace itself.
    const std::shared_ptr<Method> method = entry->second;
    lock.unlock();
    return (*method)(call.arguments);
}

void JavaTable::add(Key key, Method method) {
    std::lock_guard lock(mutex_);
    // A fresh function object replaces the old one instead of being assigned into it, so an answer
    // still running on another thread stays intact.
    methods_[std::move(key)] = std::make_shared<Method>(std::move(method));
}

}  // namespace engine
