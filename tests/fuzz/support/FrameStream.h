#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

/// From the fuzzing engine; absent where the inputs are only replayed.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize) __attribute__((weak));

namespace fuzz {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

/// Gives one field of the message, at any depth, a value that a careless server might send: a limit, zero, minus one,
/// a random number, an empty or long text, another enumerator, one more element.
inline void mutateField(Message& message, std::minstd_rand& random, int depth = 0) {
    const auto* descriptor = message.GetDescriptor();
    const auto* reflection = message.GetReflection();
    if (descriptor->field_count() == 0) {
        return;
    }
    const FieldDescriptor* field = descriptor->field(static_cast<int>(random() % descriptor->field_count()));
    const bool repeated = field->is_repeated();
    const int size = repeated ? reflection->FieldSize(message, field) : 0;
    // A repeated field grows by one element, or has one of its elements changed.
    const int index = repeated && size > 0 && random() % 3 != 0 ? static_cast<int>(random() % size) : -1;
    const auto pick = [&](auto... values) {
        using Value = std::common_type_t<decltype(values)...>;
        const Value choices[] = {values...};
        return random() % 4 == 0 ? static_cast<Value>(random() * random()) : choices[random() % sizeof...(values)];
    };
    using I32 = std::numeric_limits<int32_t>;
    using I64 = std::numeric_limits<int64_t>;

    switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_MESSAGE:
        if (depth < 8) {
            Message* child = !repeated    ? reflection->MutableMessage(&message, field)
                             : index >= 0 ? reflection->MutableRepeatedMessage(&message, field, index)
                                          : reflection->AddMessage(&message, field);
            mutateField(*child, random, depth + 1);
        }
        return;
    case FieldDescriptor::CPPTYPE_INT32: {
        const int32_t value = pick(0, 1, -1, I32::max(), I32::min(), 1'000'000, 86'400);
        index >= 0 ? reflection->SetRepeatedInt32(&message, field, index, value)
        : repeated ? reflection->AddInt32(&message, field, value)
                   : reflection->SetInt32(&message, field, value);
        return;
    }
    case FieldDescriptor::CPPTYPE_INT64: {
        const int64_t value = pick(int64_t{0}, int64_t{1}, int64_t{-1}, I64::max(), I64::min(),
                                   int64_t{1'700'000'000'000}, int64_t{4'102'444'800'000});
        index >= 0 ? reflection->SetRepeatedInt64(&message, field, index, value)
        : repeated ? reflection->AddInt64(&message, field, value)
                   : reflection->SetInt64(&message, field, value);
        return;
    }
    case FieldDescriptor::CPPTYPE_UINT32: {
        const uint32_t value = pick(0u, 1u, std::numeric_limits<uint32_t>::max());
        index >= 0 ? reflection->SetRepeatedUInt32(&message, field, index, value)
        : repeated ? reflection->AddUInt32(&message, field, value)
                   : reflection->SetUInt32(&message, field, value);
        return;
    }
    case FieldDescriptor::CPPTYPE_UINT64: {
        const uint64_t value = pick(uint64_t{0}, uint64_t{1}, std::numeric_limits<uint64_t>::max());
        index >= 0 ? reflection->SetRepeatedUInt64(&message, field, index, value)
        : repeated ? reflection->AddUInt64(&message, field, value)
                   : reflection->SetUInt64(&message, field, value);
        return;
    }
    case FieldDescriptor::CPPTYPE_DOUBLE:
    case FieldDescriptor::CPPTYPE_FLOAT: {
        const double value = pick(0.0, -1.0, 1e300, -1e300, std::nan(""), std::numeric_limits<double>::infinity());
        if (field->cpp_type() == FieldDescriptor::CPPTYPE_FLOAT) {
            const auto single = static_cast<float>(value);
            index >= 0 ? reflection->SetRepeatedFloat(&message, field, index, single)
            : repeated ? reflection->AddFloat(&message, field, single)
                       : reflection->SetFloat(&message, field, single);
        } else {
            index >= 0 ? reflection->SetRepeatedDouble(&message, field, index, value)
            : repeated ? reflection->AddDouble(&message, field, value)
                       : reflection->SetDouble(&message, field, value);
        }
        return;
    }
    case FieldDescriptor::CPPTYPE_BOOL: {
        const bool value = random() % 2 == 0;
        index >= 0 ? reflection->SetRepeatedBool(&message, field, index, value)
        : repeated ? reflection->AddBool(&message, field, value)
                   : reflection->SetBool(&message, field, value);
        return;
    }
    case FieldDescriptor::CPPTYPE_ENUM: {
        const auto* type = field->enum_type();
        const int value = type->value(static_cast<int>(random() % type->value_count()))->number();
        index >= 0 ? reflection->SetRepeatedEnumValue(&message, field, index, value)
        : repeated ? reflection->AddEnumValue(&message, field, value)
                   : reflection->SetEnumValue(&message, field, value);
        return;
    }
    case FieldDescriptor::CPPTYPE_STRING: {
        const std::string texts[] = {"", "%s%d%n%%", "<b>", "../../x", std::string(5000, 'W'), "\xff\xfe"};
        const std::string& value = texts[random() % std::size(texts)];
        index >= 0 ? reflection->SetRepeatedString(&message, field, index, value)
        : repeated ? reflection->AddString(&message, field, value)
                   : reflection->SetString(&message, field, value);
        return;
    }
    }
}

/// A server's byte stream as the frames that it is made of. A frame's first word is the length of the rest after the
/// header's first word, less the static-data version that the game server adds after it (`kWithVersion`).
///
/// `FrameStream` mutates a stream frame by frame, and writes the lengths again, so that most mutations reach the
/// messages and not only the framing: it changes a field of a frame's message, or of a notification's inner message,
/// the bytes of either, a frame's id, or the order of the frames. Now and then it mutates the bytes as they are, which
/// keeps the framing fuzzed.
template <bool kWithVersion>
class FrameStream {
public:
    struct Frame {
        uint32_t version = 0;
        int32_t id = 0;
        std::string payload;
    };

    static constexpr size_t kHeaderWords = kWithVersion ? 3 : 2;
    static constexpr size_t kHeaderSize = kHeaderWords * 4;
    /// On both servers, the envelope whose fields 1 and 2 hold an inner message id and that message.
    static constexpr int32_t kNotificationId = 6;

    /// Takes the message classes from the names of the ids: `<Id>_out` in a frame, `<Id>_task` in a notification.
    explicit FrameStream(const google::protobuf::EnumDescriptor& ids) {
        const std::string package = ids.file()->package() + ".";
        for (int i = 0; i < ids.value_count(); ++i) {
            const auto* value = ids.value(i);
            ids_.push_back(value->number());
            replies_[value->number()] = prototype(package + value->name() + "_out");
            tasks_[value->number()] = prototype(package + value->name() + "_task");
        }
    }

    /// The whole frames at the start of `bytes`, and in `rest` what follows them.
    static std::vector<Frame> split(std::span<const uint8_t> bytes, std::span<const uint8_t>* rest = nullptr) {
        std::vector<Frame> frames;
        while (bytes.size() >= kHeaderSize) {
            const uint32_t length = word(bytes, 0);
            if (length < 4 || length - 4 > bytes.size() - kHeaderSize) {
                break;
            }
            const uint32_t version = kWithVersion ? word(bytes, 1) : 0;
            const auto payload = bytes.subspan(kHeaderSize, length - 4);
            frames.push_back({version, static_cast<int32_t>(word(bytes, kHeaderWords - 1)),
                              std::string(payload.begin(), payload.end())});
            bytes = bytes.subspan(kHeaderSize + payload.size());
        }
        if (rest) {
            *rest = bytes;
        }
        return frames;
    }

    static std::string frame(int32_t id, const std::string& payload, uint32_t version = 0) {
        std::string bytes;
        const auto append = [&](uint32_t value) {
            const uint32_t big = htonl(value);
            bytes.append(reinterpret_cast<const char*>(&big), sizeof big);
        };
        append(static_cast<uint32_t>(payload.size() + 4));
        if (kWithVersion) {
            append(version);
        }
        append(static_cast<uint32_t>(id));
        return bytes + payload;
    }

    static std::string join(const std::vector<Frame>& frames) {
        std::string bytes;
        for (const Frame& each : frames) {
            bytes += frame(each.id, each.payload, each.version);
        }
        return bytes;
    }

    size_t mutate(uint8_t* data, size_t size, size_t maxSize, unsigned seed) const {
        std::minstd_rand random(seed);
        std::span<const uint8_t> rest;
        std::vector<Frame> frames = split({data, size}, &rest);
        if (frames.empty() || random() % 10 == 0) {
            return LLVMFuzzerMutate(data, size, maxSize);
        }
        Frame& chosen = frames[random() % frames.size()];
        switch (random() % 8) {
        case 0:
        case 1:
        case 2:
        case 3:
            mutatePayload(chosen, maxSize - std::min(size, maxSize), random);
            break;
        case 4:
            chosen.id = ids_[random() % ids_.size()];
            break;
        case 5:
            frames.push_back(frames[random() % frames.size()]);
            std::swap(frames.back(), frames[random() % frames.size()]);
            break;
        case 6:
            if (frames.size() > 1) {
                frames.erase(frames.begin() + static_cast<ptrdiff_t>(&chosen - frames.data()));
            }
            break;
        default:
            std::swap(chosen, frames[random() % frames.size()]);
            break;
        }
        const std::string bytes = join(frames);
        if (bytes.size() > maxSize) {
            return size;
        }
        std::memcpy(data, bytes.data(), bytes.size());
        return bytes.size();
    }

private:
    static const Message* prototype(const std::string& name) {
        const auto* type = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(name);
        return type ? google::protobuf::MessageFactory::generated_factory()->GetPrototype(type) : nullptr;
    }

    static uint32_t word(std::span<const uint8_t> bytes, size_t index) {
        uint32_t big = 0;
        std::memcpy(&big, bytes.data() + index * 4, sizeof big);
        return ntohl(big);
    }

    /// A notification's inner message is mutated as often as the envelope, or given another inner id.
    void mutatePayload(Frame& frame, size_t room, std::minstd_rand& random) const {
        const Message* notification = replies_.at(kNotificationId);
        std::unique_ptr<Message> envelope(notification->New());
        if (frame.id == kNotificationId && envelope->ParseFromString(frame.payload) && random() % 3 != 0) {
            const auto* descriptor = envelope->GetDescriptor();
            const auto* reflection = envelope->GetReflection();
            const auto* inner = descriptor->FindFieldByNumber(1);
            if (random() % 4 == 0) {
                reflection->SetEnumValue(envelope.get(), inner, ids_[random() % ids_.size()]);
            } else {
                const auto* data = descriptor->FindFieldByNumber(2);
                const int32_t innerId = reflection->GetEnumValue(*envelope, inner);
                reflection->SetString(
                    envelope.get(), data,
                    mutated(reflection->GetString(*envelope, data), find(tasks_, innerId), room, random));
            }
            frame.payload = envelope->SerializePartialAsString();
            return;
        }
        frame.payload = mutated(frame.payload, find(replies_, frame.id), room, random);
    }

    static const Message* find(const std::map<int32_t, const Message*>& prototypes, int32_t id) {
        const auto found = prototypes.find(id);
        return found == prototypes.end() ? nullptr : found->second;
    }

    /// Mostly a field of the message, when the bytes are one; otherwise the bytes.
    static std::string mutated(std::string bytes, const Message* prototype, size_t room, std::minstd_rand& random) {
        if (prototype && random() % 4 != 0) {
            std::unique_ptr<Message> message(prototype->New());
            if (message->ParsePartialFromString(bytes)) {
                mutateField(*message, random);
                return message->SerializePartialAsString();
            }
        }
        const size_t size = bytes.size();
        bytes.resize(size + room);
        bytes.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(bytes.data()), size, bytes.size()));
        return bytes;
    }

    std::vector<int32_t> ids_;
    std::map<int32_t, const Message*> replies_;
    std::map<int32_t, const Message*> tasks_;
};

}  // namespace fuzz
