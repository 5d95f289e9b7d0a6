// The game server's byte stream, into a client that has logged in to the sandbox.
//
// An input is what the server writes: frames of the length, the static-data version, the message id and the message.
// It goes in where the socket hands its bytes over, and the frames run until the client is quiet again, so that the
// reply handlers update the models and the listeners hear. An input that stops inside a frame, or costs the
// connection, is followed by a new login, so that no input starts inside another's stream.
//
// VORN_FUZZ_RECORD=FOLDER writes the seeds instead: one frame of each reply and notification that the sandbox sends.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "game.pb.h"

#include "fuzz/support/FuzzClient.h"
#include "fuzz/support/GameStream.h"
#include "logic/model/Client.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/game/Game.h"
#include "logic/net/GameServerTransceiver.h"
#include "logic/net/Messages.h"
#include "logic/net/Server.h"
#include "logic/net/ServerMonitor.h"
#include "sandbox/Replies.h"

namespace {

using fuzz::gameStream::Stream;

/// Ten seconds of play; the replies to what an input asks come well within that.
constexpr int kMostFrames = 100;
constexpr size_t kLargestSeed = 8 * 1024;

std::vector<int32_t> messageIds() {
    const auto* type = proto::MessageIds_descriptor();
    std::vector<int32_t> ids;
    for (int i = 0; i < type->value_count(); ++i) {
        ids.push_back(type->value(i)->number());
    }
    return ids;
}

const Stream& stream() {
    static const Stream instance(*proto::MessageIds_descriptor());
    return instance;
}

FuzzClient& client() {
    static FuzzClient instance;
    return instance;
}

std::shared_ptr<GameServerTransceiver> transceiver() {
    return Game::getExternalService()->getServer()->getTransceiver();
}

uint32_t staticVersion() {
    return static_cast<uint32_t>(Client::sharedInstance()->getConfig().staticversion());
}

std::string seedName(const net::Bytes& payload, uint32_t id) {
    std::string name = net::gameMessageName(static_cast<int32_t>(id));
    proto::Notification_out notification;
    if (id == proto::Notification && notification.ParseFromArray(payload.data(), static_cast<int>(payload.size()))) {
        name += std::string("-") + net::gameMessageName(notification.message());
    }
    return name;
}

/// Asks the sandbox for one reply of each request, and for one notification of each kind, and keeps a frame of each.
void recordSeeds(const std::filesystem::path& folder) {
    FuzzClient& fuzz = client();
    std::map<std::string, std::string> seeds;
    transceiver()->dataReceived.connect(&seeds, [&seeds](const net::Bytes& payload, uint32_t id) {
        if (payload.size() <= kLargestSeed) {
            seeds.try_emplace(
                seedName(payload, id),
                Stream::frame(static_cast<int32_t>(id), std::string(payload.begin(), payload.end()), staticVersion()));
        }
    });
    Router::sharedInstance()->getServerMonitor()->reloginHard(ServerMonitor::RESTART_REQUESTED);
    fuzz.stayOnline();

    for (const int32_t id : messageIds()) {
        const auto operation = static_cast<proto::MessageIds>(id);
        if (std::shared_ptr<net::Message> request = sandbox::newRequest(operation)) {
            sandbox::fillRequired(*request);
            GameServer::rttiMsg envelope;
            envelope.id = id;
            envelope.message = std::move(request);
            Router::sharedInstance()->sendMessage(envelope);
        }
        const auto* task = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(
            "proto." + proto::MessageIds_Name(operation) + "_task");
        if (task) {
            std::unique_ptr<net::Message> push(
                google::protobuf::MessageFactory::generated_factory()->GetPrototype(task)->New());
            sandbox::fillRequired(*push);
            fuzz.server().push(operation, *push);
        }
        fuzz.settle(kMostFrames);
        fuzz.stayOnline();
    }
    transceiver()->dataReceived.disconnectAll(&seeds);

    std::filesystem::create_directories(folder);
    for (const auto& [name, frame] : seeds) {
        std::ofstream(folder / name, std::ios::binary) << frame;
    }
    std::fprintf(stderr, "%zu seeds in %s\n", seeds.size(), folder.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    if (const char* folder = std::getenv("VORN_FUZZ_RECORD")) {
        recordSeeds(folder);
        std::exit(0);
    }
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return stream().mutate(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzClient& fuzz = client();
    fuzz.stayOnline();
    // The sandbox's next frame would otherwise continue a frame that the input left open.
    const bool clean = fuzz::gameStream::endsCleanly({data, size}, staticVersion());
    if (!clean) {
        fuzz.server().hold();
    }
    transceiver()->receiveData(net::Bytes(data, data + size));
    fuzz.settle(kMostFrames);
    if (!clean) {
        GameServer::sharedInstance()->disconnect();
        fuzz.server().resume();
    }
    return 0;
}
