/*
 * Builds and completes protobuf messages through reflection, so that the same code serves the
 * schemas of both links. Names tie it together: the enum value of a message id plus a suffix gives
 * the request or reply type, and `operationOf` goes the same way backwards. `newReply` turns a
 * request into its operation and the operation into an otherwise empty reply. The remaining
 * functions read or change a message in place, and only `fillRequired` descends into sub-messages.
 */
#include "sandbox/Replies.h"

#include <stdexcept>
#include <string_view>
#include <vector>

namespace sandbox {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;

constexpr std::string_view kRequestSuffix = "_in";
constexpr std::string_view kReplySuffix = "_out";

const google::protobuf::EnumDescriptor& idsOf(Link link) {
    return *(link == Link::Game ? proto::MessageIds_descriptor() : cd::MessageIds_descriptor());
}

std::unique_ptr<Message> newMessage(Operation operation, std::string_view suffix) {
    const auto* id = idsOf(operation.link).FindValueByNumber(operation.id);
    if (!id) {
        return nullptr;
    }
    // Protobuf scopes enum values beside their enum, not inside it, so a value `X` of package `p`
    // has the full name `p.X` and leads straight to the message `p.X_in` or `p.X_out`.
    const auto* type = id->file()->pool()->FindMessageTypeByName(id->full_name() + std::string(suffix));
    if (!type) {
        return nullptr;
    }
    return std::unique_ptr<Message>(google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
}

std::vector<const FieldDescriptor*> fieldsOf(const Message& message) {
    std::vector<const FieldDescriptor*> fields;
    for (int i = 0; i < message.GetDescriptor()->field_count(); ++i) {
        fields.push_back(message.GetDescriptor()->field(i));
    }
    return fields;
}

// Writes the value that a getter would return anyway, but marks the field as present, so that it
// is serialized. The setters used here accept singular fields only; both callers keep to that,
// since neither a required field nor one with a declared default can be repeated.
void setDefault(Message& message, const FieldDescriptor* field) {
    const auto& reflection = *message.GetReflection();
    switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
        return reflection.SetInt32(&message, field, field->default_value_int32());
    case FieldDescriptor::CPPTYPE_INT64:
        return reflection.SetInt64(&message, field, field->default_value_int64());
    case FieldDescriptor::CPPTYPE_UINT32:
        return reflection.SetUInt32(&message, field, field->default_value_uint32());
    case FieldDescriptor::CPPTYPE_UINT64:
        return reflection.SetUInt64(&message, field, field->default_value_uint64());
    case FieldDescriptor::CPPTYPE_DOUBLE:
        return reflection.SetDouble(&message, field, field->default_value_double());
    case FieldDescriptor::CPPTYPE_FLOAT:
        return reflection.SetFloat(&message, field, field->default_value_float());
    case FieldDescriptor::CPPTYPE_BOOL:
        return reflection.SetBool(&message, field, field->default_value_bool());
    case FieldDescriptor::CPPTYPE_ENUM:
        return reflection.SetEnum(&message, field, field->default_value_enum());
    case FieldDescriptor::CPPTYPE_STRING:
        return reflection.SetString(&message, field, field->default_value_string());
    case FieldDescriptor::CPPTYPE_MESSAGE:
        reflection.MutableMessage(&message, field);
        return;
    }
}

}  // namespace

Operation operationOf(const Descriptor& request) {
    // A type from any file but that of the chat's ids counts as a game request, and is rejected
    // below if the game has no id of its name.
    const Link link = request.file() == cd::MessageIds_descriptor()->file() ? Link::Chat : Link::Game;
    const std::string& name = request.name();
    if (name.ends_with(kRequestSuffix)) {
        // `Login_in` has 8 characters; without the 3 of the suffix, `Login` is looked up.
        if (const auto* id = idsOf(link).FindValueByName(name.substr(0, name.size() - kRequestSuffix.size()))) {
            return {link, id->number()};
        }
    }
    throw std::invalid_argument(request.full_name() + " is not a request");
}

std::unique_ptr<Message> newRequest(Operation operation) {
    // The first message is made only to learn whether the reply type exists, and is thrown away.
    return newMessage(operation, kReplySuffix) ? newMessage(operation, kRequestSuffix) : nullptr;
}

std::unique_ptr<Message> newReply(const Message& request, cm::ErrorCodes code) {
    auto reply = newMessage(operationOf(*request.GetDescriptor()), kReplySuffix);
    const auto& reflection = *reply->GetReflection();
    // The echo is found by its type: not every reply calls it "inData".
    for (const auto* field : fieldsOf(*reply)) {
        // `message_type` is null for scalar fields, so these go on to the test of the name.
        if (field->message_type() == request.GetDescriptor()) {
            reflection.MutableMessage(reply.get(), field)->CopyFrom(request);
        } else if (field->name() == "code") {
            reflection.SetEnumValue(reply.get(), field, code);
        }
    }
    return reply;
}

cm::ErrorCodes codeOf(const Message& reply) {
    const auto* field = reply.GetDescriptor()->FindFieldByName("code");
    return field ? static_cast<cm::ErrorCodes>(reply.GetReflection()->GetEnumValue(reply, field)) : cm::OK;
}

void fillRequired(Message& message) {
    if (message.IsInitialized()) {
        return;
    }
    const auto& reflection = *message.GetReflection();
    for (const auto* field : fieldsOf(message)) {
        // This must come before the descent: a required sub-message made here is still empty, and
        // is then found by `HasField` and filled in its turn. An absent optional sub-message stays
        // absent.
        if (field->is_required() && !reflection.HasField(message, field)) {
            setDefault(message, field);
        }
        if (!field->message_type()) {
            continue;
        }
        if (field->is_repeated()) {
            for (int i = 0; i < reflection.FieldSize(message, field); ++i) {
                fillRequired(*reflection.MutableRepeatedMessage(&message, field, i));
            }
        } else if (reflection.HasField(message, field)) {
            fillRequired(*reflection.MutableMessage(&message, field));
        }
    }
}

void fillDeclaredDefaults(Message& message) {
    for (const auto* field : fieldsOf(message)) {
        // Only the message's own fields are looked at; a sub-message has to be passed by itself.
        if (field->has_default_value() && !message.GetReflection()->HasField(message, field)) {
            setDefault(message, field);
        }
    }
}

proto::Update* updateOf(Message& reply) {
    for (const auto* field : fieldsOf(reply)) {
        if (field->message_type() == proto::Update::descriptor() && !field->is_repeated()) {
            // `MutableMessage` makes the update present even if the caller writes nothing to it.
            // The pointer is owned by the reply and must not outlive it.
            return static_cast<proto::Update*>(reply.GetReflection()->MutableMessage(&reply, field));
        }
    }
    return nullptr;
}

void stampUpdates(Message& message, std::int64_t nowMs) {
    const auto& reflection = *message.GetReflection();
    for (const auto* field : fieldsOf(message)) {
        // `HasField` is defined for singular fields only, so the test for repeated ones stands
        // before it. It also keeps `MutableMessage` from adding an update where there was none.
        if (field->message_type() == proto::Update::descriptor() && !field->is_repeated() &&
            reflection.HasField(message, field)) {
            auto& update = static_cast<proto::Update&>(*reflection.MutableMessage(&message, field));
            // A time that is already set wins, so stamping twice changes nothing.
            if (!update.has_servertimems()) {
                update.set_servertimems(nowMs);
            }
        }
    }
}

}  // namespace sandbox
