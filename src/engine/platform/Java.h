#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

/// Keeps an object of the Java side alive. What the handle points to is the backend's business.
struct JavaObject {
    std::shared_ptr<void> handle;

    explicit operator bool() const { return handle != nullptr; }
    bool operator==(const JavaObject&) const = default;
};

/// What crosses the bridge. The first alternative is the result of a void method.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::string, JavaObject>;

struct JavaCall {
    std::string className;  ///< with slashes: "java/util/Locale"
    std::string method;
    std::string signature;  ///< in JNI notation: "(ILjava/lang/String;)V"
    std::vector<JavaValue> arguments;
    JavaObject receiver;  ///< null for a static method
};

/// Carries out calls. Any thread may use it.
class JavaBackend {
public:
    virtual ~JavaBackend() = default;

    /// Nothing when the class or the method is missing, or the method throws.
    virtual std::optional<JavaValue> invoke(const JavaCall& call) = 0;
};

/// The type under which a C++ argument crosses the bridge: anything that is a text becomes a string.
template <class T>
using JavaType = std::conditional_t<std::is_convertible_v<T, std::string_view>, std::string, std::decay_t<T>>;

template <class T>
constexpr std::string_view javaTypeCode() {
    if constexpr (std::is_void_v<T>) {
        return "V";
    } else if constexpr (std::is_same_v<T, bool>) {
        return "Z";
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return "I";
    } else {
        static_assert(std::is_same_v<T, std::string>, "only bool, int32_t and texts cross the bridge");
        return "Ljava/lang/String;";
    }
}

template <class Result, class... Args>
std::string javaSignature() {
    std::string signature = "(";
    (signature.append(javaTypeCode<JavaType<Args>>()), ...);
    return signature.append(")").append(javaTypeCode<JavaType<Result>>());
}

/// The signature of a method without parameters that returns an object of the given class.
std::string javaObjectSignature(std::string_view resultClass);

/// Calls into the Java side of the app, on the calling thread. The signature follows from the C++ types:
///
///     std::string version = Java::callStatic<std::string>(kActivity, "getVersion").value_or("");
///     bool found = Java::callStatic(kActivity, "openUrl", url);
///
/// A missing method is an ordinary outcome: an empty optional, or false for a void method. A null string reads as "".
class Java {
public:
    template <class Result>
    using Outcome = std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>>;

    Java() = delete;

    /// Without a backend every method is missing.
    static void setBackend(std::shared_ptr<JavaBackend> backend);

    template <class Result = void, class... Args>
    static Outcome<Result> callStatic(std::string_view className, std::string_view method, const Args&... args) {
        return invokeTyped<Result>({}, className, method, args...);
    }

    /// A null receiver has no methods.
    template <class Result = void, class... Args>
    static Outcome<Result> call(const JavaObject& receiver, std::string_view className, std::string_view method,
                                const Args&... args) {
        return receiver ? invokeTyped<Result>(receiver, className, method, args...) : Outcome<Result>{};
    }

    /// Calls a static method without parameters that is declared to return `resultClass`. Null when it is missing.
    static JavaObject getObject(std::string_view className, std::string_view method, std::string_view resultClass);

    /// The two-letter code of the device's language, or "" when the Java side cannot tell.
    static std::string deviceLanguage();

private:
    static std::optional<JavaValue> invoke(const JavaCall& call);

    template <class Result, class... Args>
    static Outcome<Result> invokeTyped(const JavaObject& receiver, std::string_view className, std::string_view method,
                                       const Args&... args) {
        std::optional<JavaValue> value = invoke({std::string(className),
                                                 std::string(method),
                                                 javaSignature<Result, const Args&...>(),
                                                 {JavaValue(JavaType<const Args&>(args))...},
                                                 receiver});
        if constexpr (std::is_void_v<Result>) {
            return value.has_value();
        } else {
            return value ? Outcome<Result>(std::get<Result>(std::move(*value))) : std::nullopt;
        }
    }
};

}  // namespace engine
