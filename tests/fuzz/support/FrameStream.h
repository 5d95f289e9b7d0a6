#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

/// From the fuzzing engine; absent where the seeds are only replayed.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize) __attribute__((weak));

/// A server's byte stream as the frames that it is made of. A frame's first word is the length of what follows it less
/// the words of `Layout` before the id; the game server adds the static-data version to the words of its header.
///
/// `FrameStream` mutates a stream frame by frame, and writes the lengths again, so that most mutations reach the
/// messages and not only the framing. Now and then it mutates the bytes as they are, which keeps the framing fuzzed.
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
    /// The id of the envelope whose fields 1 and 2 hold an inner message id and its bytes, on both servers.
    static constexpr int32_t kNotificationId = 6;

    /// `ids` are the message ids that a frame may be given, `innerIds` those of a notification's message.
    FrameStream(const google::protobuf::Message& notification, std::vector<int32_t> ids, std::vector<int32_t> innerIds)
        : notification_(notification), ids_(std::move(ids)), innerIds_(std::move(innerIds)) {}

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
        switch (random() % 6) {
        case 0:
        case 1:
            mutatePayload(chosen, maxSize - std::min(size, maxSize), random);
            break;
        case 2:
            chosen.id = ids_[random() % ids_.size()];
            break;
        case 3:
            frames.push_back(frames[random() % frames.size()]);
            std::swap(frames.back(), frames[random() % frames.size()]);
            break;
        case 4:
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
    static uint32_t word(std::span<const uint8_t> bytes, size_t index) {
        uint32_t big = 0;
        std::memcpy(&big, bytes.data() + index * 4, sizeof big);
        return ntohl(big);
    }

    /// A notification's inner message is mutated as often as the envelope, or given another inner id.
    void mutatePayload(Frame& frame, size_t room, std::minstd_rand& random) const {
        std::unique_ptr<google::protobuf::Message> envelope(notification_.New());
        if (frame.id == kNotificationId && envelope->ParseFromString(frame.payload) && random() % 3 != 0) {
            const auto* descriptor = envelope->GetDescriptor();
            const auto* reflection = envelope->GetReflection();
            if (random() % 4 == 0) {
                const auto* inner = descriptor->FindFieldByNumber(1);
                const int32_t id = innerIds_[random() % innerIds_.size()];
                if (inner->enum_type()) {
                    reflection->SetEnumValue(envelope.get(), inner, id);
                } else {
                    reflection->SetInt32(envelope.get(), inner, id);
                }
            } else {
                const auto* data = descriptor->FindFieldByNumber(2);
                reflection->SetString(envelope.get(), data, mutated(reflection->GetString(*envelope, data), room));
            }
            frame.payload = envelope->SerializePartialAsString();
            return;
        }
        frame.payload = mutated(frame.payload, room);
    }

    static std::string mutated(std::string bytes, size_t room) {
        const size_t size = bytes.size();
        bytes.resize(size + room);
        bytes.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(bytes.data()), size, bytes.size()));
        return bytes;
    }

    const google::protobuf::Message& notification_;
    std::vector<int32_t> ids_;
    std::vector<int32_t> innerIds_;
};
