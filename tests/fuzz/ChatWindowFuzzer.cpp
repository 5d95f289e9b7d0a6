// The chat server's byte stream, into the whole game with its chat window open.
//
// An input is what the chat server writes after its login reply, as the chat fuzzer takes it. A socket of the fuzzer
// stands in for the chat server, one connection an input, and the frames reach the chat model and the open window
// through the receiver thread and the router; then the game runs until it is quiet.
//
// The seeds are those of the chat fuzzer: its pushes, replies and logins.

#include "chat.pb.h"

#include "fuzz/support/FrameStream.h"
#include "fuzz/support/FuzzGame.h"

namespace {

constexpr const char* kChatWindow = "chat";

const fuzz::FrameStream<false>& stream() {
    static const fuzz::FrameStream<false> instance(*cd::MessageIds_descriptor());
    return instance;
}

const FuzzGame::Window& chatWindow() {
    for (const FuzzGame::Window& window : FuzzGame::windows()) {
        if (std::string_view(window.name) == kChatWindow) {
            return window;
        }
    }
    std::abort();
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return stream().mutate(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzGame& game = FuzzGame::instance();
    game.show(chatWindow());
    game.feedChatStream({data, size});
    return 0;
}
