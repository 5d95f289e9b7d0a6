#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

#include "engine/platform/Java.h"

namespace engine {

/// A Java side made of C++ functions, for machines that have no other. As in Java, a call only finds a method whose
/// class, name, signature and kind (static or instance) all match. An answer runs on the thread of its caller.
class JavaTable final : public JavaBackend {
public:
    /// Adds or replaces a static method. Its signature follows from the parameter and result types of `answer`.
    template <class Answer>
    void define(std::string_view className, std::string_view method, Answer answer) {
        defineTyped(className, method, Kind::Static, std::function(std::move(answer)));
    }

    /// Adds or replaces an instance method. A class has one object here, so the answer is not given the receiver.
    template <class Answer>
    void defineInstance(std::string_view className, std::string_view method, Answer answer) {
        defineTyped(className, method, Kind::Instance, std::function(std::move(answer)));
    }

    /// Adds a static method that hands out an object, for `Java::getObject`.
    void defineObject(std::string_view className, std::string_view method, std::string_view resultClass);

    /// Makes a method missing, or with no name given the whole class.
    void remove(std::string_view className, std::string_view method = {});

    /// Starts an empty record of the calls that find their method.
    void recordCalls();
    /// The arguments of each recorded call of a method, oldest first.
    std::vector<std::vector<JavaValue>> callsTo(std::string_view className, std::string_view method) const;

    std::optional<JavaValue> invoke(const JavaCall& call) override;

private:
    enum class Kind { Static, Instance };
    using Key = std::tuple<std::string, std::string, std::string, Kind>;
    using Method = std::function<JavaValue(const std::vector<JavaValue>&)>;

    template <class Result, class... Args>
    void defineTyped(std::string_view className, std::string_view method, Kind kind,
                     std::function<Result(Args...)> answer) {
        add({std::string(className), std::string(method), javaSignature<Result, Args...>(), kind},
            [answer = std::move(answer)](const std::vector<JavaValue>& arguments) {
                return apply(answer, arguments, std::index_sequence_for<Args...>());
            });
    }

    template <class Result, class... Args, std::size_t... Index>
    static JavaValue apply(const std::function<Result(Args...)>& answer,
                           [[maybe_unused]] const std::vector<JavaValue>& arguments, std::index_sequence<Index...>) {
        if constexpr (std::is_void_v<Result>) {
            answer(std::get<JavaType<Args>>(arguments[Index])...);
            return {};
        } else {
            return JavaType<Result>(answer(std::get<JavaType<Args>>(arguments[Index])...));
        }
    }

    void add(Key key, Method method);

    mutable std::mutex mutex_;
    std::map<Key, std::shared_ptr<Method>> methods_;
    std::optional<std::vector<JavaCall>> record_;
};

}  // namespace engine
