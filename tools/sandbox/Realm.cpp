#include "sandbox/Realm.h"

#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <utility>

#include <google/protobuf/text_format.h>

#include "army_command.pb.h"

#include "sandbox/Replies.h"

namespace sandbox {
namespace {

constexpr int kHallId = 0;

/// Above the ids of the world's people, and small enough for every field that holds a player's id.
std::int64_t newPlayerId() {
    constexpr std::int64_t kFirst = 1'000'000, kLast = 2'000'000'000;
    std::random_device seed;
    return std::uniform_int_distribution<std::int64_t>(kFirst, kLast)(seed);
}

/// Starts each record of the save file: "#record NAME TYPE", followed by the record in text format.
constexpr std::string_view kRecordMark = "#record ";

std::unique_ptr<Message> parseRecord(const std::string& typeName, const std::string& text) {
    const auto* type = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(typeName);
    if (!type) {
        return nullptr;
    }
    std::unique_ptr<Message> record(google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
    google::protobuf::TextFormat::Parser parser;
    parser.AllowPartialMessage(true);
    return parser.ParseFromString(text, record.get()) ? std::move(record) : nullptr;
}

/// A save made before players had ids of their own holds the sample player.
std::int64_t savedPlayerId(const Message& player) {
    const std::int64_t id = dynamic_cast<const proto::Login_out&>(player).user().id();
    return id > 0 ? id : World::kSamplePlayerId;
}

/// `prefix` followed by a port and the end or a path.
bool startsWithPort(const std::string& text, const std::string& prefix, size_t& end) {
    if (!text.starts_with(prefix)) {
        return false;
    }
    end = text.find_first_not_of("0123456789", prefix.size());
    end = end == std::string::npos ? text.size() : end;
    return end > prefix.size() && (end == text.size() || text[end] == '/');
}

void moveAddressesIn(Message& message, const std::string& prefix, const std::string& base) {
    const auto& reflection = *message.GetReflection();
    const auto move = [&](std::string text) {
        size_t end = 0;
        return startsWithPort(text, prefix, end) ? base + text.substr(end) : text;
    };
    const auto* descriptor = message.GetDescriptor();
    for (int index = 0; index < descriptor->field_count(); ++index) {
        const auto* field = descriptor->field(index);
        const bool text = field->type() == google::protobuf::FieldDescriptor::TYPE_STRING;
        if (field->is_repeated()) {
            for (int i = 0; i < reflection.FieldSize(message, field); ++i) {
                if (text) {
                    reflection.SetRepeatedString(&message, field, i,
                                                 move(reflection.GetRepeatedString(message, field, i)));
                } else if (field->message_type()) {
                    moveAddressesIn(*reflection.MutableRepeatedMessage(&message, field, i), prefix, base);
                }
            }
        } else if (reflection.HasField(message, field)) {
            if (text) {
                reflection.SetString(&message, field, move(reflection.GetString(message, field)));
            } else if (field->message_type()) {
                moveAddressesIn(*reflection.MutableMessage(&message, field), prefix, base);
            }
        }
    }
    // A battle letter keeps its report packed, with the two sides' pictures.
    if (auto* letter = dynamic_cast<go::Letter*>(&message); letter && letter->lettertype() == go::BATTLE) {
        proto::FightEnd_ntfc_task report;
        if (report.ParsePartialFromString(letter->data())) {
            moveAddressesIn(report, prefix, base);
            letter->set_data(report.SerializePartialAsString());
        }
    }
}

}  // namespace

Realm::Realm(World world, std::filesystem::path saveFile) : world_(std::move(world)), saveFile_(std::move(saveFile)) {
    if (!saveFile_.empty() && std::filesystem::exists(saveFile_)) {
        load();
    } else {
        newAccount_ = !saveFile_.empty();
    }
    if (saveFile_.empty()) {
        return;
    }
    // An id names one account, and the game keeps what it caches of an account under its id: a player who starts
    // anew is another account, or a game that played an earlier save would take its letters for theirs.
    const auto saved = records_.find("player");
    world_.setPlayerId(saved != records_.end() && saved->second ? savedPlayerId(*saved->second) : newPlayerId());
}

cm::ShortUserData Realm::profile() {
    cm::ShortUserData profile = user().sud_();
    profile.set_id(user().id());
    profile.set_nickname(user().nickname());
    profile.set_rank(static_cast<int>(user().rank()));
    profile.set_strength(user().strength());
    profile.set_lastlogintimems(user().lastlogintimems());
    if (const auto* hall = findById(city().building(), kHallId)) {
        profile.set_thlevel(hall->level());
    }
    return profile;
}

void Realm::push(proto::MessageIds id, const Message& payload) {
    const std::unique_ptr<Message> complete(payload.New());
    complete->CopyFrom(payload);
    fillRequired(*complete);
    stampUpdates(*complete, nowMs_);

    auto& envelope = outbox_.game.emplace_back();
    envelope.set_message(id);
    envelope.set_data(complete->SerializeAsString());
    envelope.set_eventtime(nowMs_);
}

void Realm::push(proto::MessageIds id, const Message& payload, const proto::Update& update) {
    push(id, payload);
    auto& envelope = outbox_.game.back();
    *envelope.mutable_update() = update;
    fillRequired(envelope);
    stampUpdates(envelope, nowMs_);
}

void Realm::pushUpdate(const proto::Update& update) {
    proto::Update_ntfc_task task;
    // The client applies only the envelope's delta, but the task needs one too.
    task.mutable_update();
    push(proto::Update_ntfc, task, update);
}

void Realm::pushChat(const cd::ChatMessage& message) {
    fillRequired(outbox_.chat.emplace_back(message));
}

Realm::Outbox Realm::takeOutbox() {
    return std::exchange(outbox_, {});
}

Message& Realm::record(std::string_view name, const Message& prototype) {
    if (const auto known = found_.find(name); known != found_.end()) {
        return *known->second;
    }
    auto found = records_.find(name);
    if (found == records_.end()) {
        std::unique_ptr<Message> record(prototype.New());
        world_.readSample(std::string(name), *record);
        found = records_.emplace(std::string(name), std::move(record)).first;
    }
    found_.emplace(found->first, found->second.get());
    return *found->second;
}

void Realm::load() {
    found_.clear();
    std::ifstream file(saveFile_);
    std::string line;
    std::getline(file, line);
    bool intact = line.starts_with(kRecordMark);
    while (intact && file) {
        std::string name, typeName, text;
        std::istringstream(line.substr(kRecordMark.size())) >> name >> typeName;
        while (std::getline(file, line) && !line.starts_with(kRecordMark)) {
            text += line + '\n';
        }
        records_[name] = parseRecord(typeName, text);
        intact = records_[name] != nullptr;
    }
    if (!intact) {
        records_.clear();
        const auto kept = saveFile_.string() + ".damaged";
        std::filesystem::rename(saveFile_, kept);
        std::cerr << "sandbox: the saved player cannot be read and is now " << kept << "; starting anew\n";
    }
}

void Realm::moveAddresses(const std::string& host, const std::string& base) {
    for (auto& [name, record] : records_) {
        moveAddressesIn(*record, "http://" + host + ':', base);
    }
}

void Realm::saveIfChanged() {
    if (saveFile_.empty()) {
        return;
    }
    // The records change at a few ticks only: their bytes tell that far sooner than the text of a whole save.
    std::string bytes;
    for (const auto& [name, record] : records_) {
        // Each record's length first, so that no two saves join to the same bytes.
        bytes += name + ' ' + std::to_string(record->ByteSizeLong()) + '\n';
        record->AppendPartialToString(&bytes);
    }
    if (bytes == lastSavedBytes_) {
        return;
    }
    lastSavedBytes_ = std::move(bytes);

    google::protobuf::TextFormat::Printer printer;
    printer.SetHideUnknownFields(true);  // They could not be read back.
    std::string text;
    for (const auto& [name, record] : records_) {
        std::string body;
        printer.PrintToString(*record, &body);
        text += std::string(kRecordMark) + name + ' ' + record->GetTypeName() + '\n' + body;
    }
    if (text == lastSaved_) {
        return;
    }
    // Also after a failure, so that it is reported once for each change.
    lastSaved_ = text;

    std::error_code error;
    std::filesystem::create_directories(saveFile_.parent_path(), error);
    const auto temporary = saveFile_.string() + ".tmp";
    std::ofstream file(temporary);
    file << text;
    file.close();
    if (file) {
        std::filesystem::rename(temporary, saveFile_, error);
    }
    if (!file || error) {
        std::cerr << "sandbox: cannot write " << saveFile_ << '\n';
    }
}

}  // namespace sandbox
