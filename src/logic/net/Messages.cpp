/*
 * Serialises, parses and prints messages through protobuf's generic interface, so the functions
 * work on any message class. A request number goes out in one field and comes back inside the copy
 * of the request that the reply carries. Text for the log is made from a masked copy, so the
 * message itself keeps its values.
 */
#include "logic/net/Messages.h"

#include <algorithm>
#include <string_view>

#include "chat.pb.h"
#include "game.pb.h"

#include "logic/core/Logger.h"
#include "logic/platform/ApplicationMetrics.h"

namespace net {
namespace {

using google::protobuf::FieldDescriptor;

constexpr char kMask[] = "******";
// Entries are full field names. A singular string field called `password` is masked in any message
// without being listed, but a secret under another name must be added here or its text reaches the
// log.
constexpr std::string_view kSecretFields[] = {
    "proto.SetPushToken_in.token",
    "proto.ConfirmPayment_in.paymentData",  // the store's signed receipt
    "proto.LoginAs_in.s1",
    "proto.LoginAs_in.s2",
    "proto.LoginAs_in.s3",
};

bool isSecret(const FieldDescriptor& field) {
    return field.cpp_type() == FieldDescriptor::CPPTYPE_STRING && !field.is_repeated() &&
           (field.name() == "password" || std::ranges::count(kSecretFields, field.full_name()) > 0);
}

// Changes the message in place. ListFields gives just the fields that are set, so masking adds
// nothing to the text and the Mutable calls create no empty submessages.
void maskSecrets(Message& message) {
    const auto& reflection = *message.GetReflection();
    std::vector<const FieldDescriptor*> fields;
    reflection.ListFields(message, &fields);
    for (const FieldDescriptor* field : fields) {
        if (isSecret(*field)) {
            reflection.SetString(&message, field, kMask);
        } else if (field->message_type() && field->is_repeated()) {
            for (int i = 0; i < reflection.FieldSize(message, field); ++i) {
                maskSecrets(*reflection.MutableRepeatedMessage(&message, field, i));
            }
        } else if (field->message_type()) {
            maskSecrets(*reflection.MutableMessage(&message, field));
        }
    }
}

const FieldDescriptor* fieldOf(const Message& message, const char* name) {
    return message.GetDescriptor()->FindFieldByName(name);
}

}  // namespace

const char* gameMessageName(int32_t id) {
    return proto::MessageIds_Name(id).c_str();
}

const char* chatMessageName(int32_t id) {
    return cd::MessageIds_Name(id).c_str();
}

// Required fields are tested explicitly because SerializeToArray merely asserts them in debug
// builds. A message without content or required fields gives empty Bytes, not nullopt.
std::optional<Bytes> serialize(const Message& message) {
    Bytes bytes(message.ByteSizeLong());
    if (!message.IsInitialized() || !message.SerializeToArray(bytes.data(), static_cast<int>(bytes.size()))) {
        return std::nullopt;
    }
    return bytes;
}

// The partial parse does not itself reject missing required fields, so IsInitialized must follow
// it. The prototype is left untouched.
std::shared_ptr<Message> parse(const Message& prototype, const void* data, int size) {
    std::shared_ptr<Message> message(prototype.New());
    return message->ParsePartialFromArray(data, size) && message->IsInitialized() ? message : nullptr;
}

// The reflection setter must match the field's declared type, hence the two branches; an int32
// field receives the number narrowed. A request without the field is left unchanged.
void setRequestNumber(Message& request, int64_t number) {
    const FieldDescriptor* field = fieldOf(request, "reqNum");
    if (field && field->cpp_type() == FieldDescriptor::CPPTYPE_INT32) {
        request.GetReflection()->SetInt32(&request, field, static_cast<int32_t>(number));
    } else if (field) {
        request.GetReflection()->SetInt64(&request, field, number);
    }
}

int64_t echoedRequestNumber(const Message& reply) {
    const FieldDescriptor* echo = fieldOf(reply, "inData");
    if (!echo) {
        return 0;
    }
    // When the reply's inData is not set, this returns the default instance, so the number read
    // below is the field's default and no null check is needed.
    const Message& request = reply.GetReflection()->GetMessage(reply, echo);
    const FieldDescriptor* field = fieldOf(request, "reqNum");
    if (!field) {
        return 0;
    }
    return field->cpp_type() == FieldDescriptor::CPPTYPE_INT32 ? request.GetReflection()->GetInt32(request, field)
                                                               : request.GetReflection()->GetInt64(request, field);
}

bool isAdvancedLoggingEnabled() {
    return ApplicationMetrics::isDebugMode() && isGameServerDebugLogEnabled();
}

std::string loggedText(const Message& message) {
    const std::unique_ptr<Message> copy(message.New());
    copy->CopyFrom(message);
    maskSecrets(*copy);
    return copy->DebugString();
}

}  // namespace net
