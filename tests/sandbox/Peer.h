/*
 * A small test client that speaks the sandbox's wire format over a plain loopback socket. Messages
 * go out through send() as framed bytes, and come back through receive(), which builds on read()
 * and readWord(). The helpers above these differ in how they treat pushes that arrive among the
 * replies, so a test has to pick the one that fits. Calls block until the bytes are there, the
 * connection ends or patience runs out.
 */
#pragma once

#include <vector>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include "sandbox/Sandbox.h"

namespace sandbox {

/// A blocking client that shares no code with the sandbox or the game.
class Peer {
public:
    // The limit holds for each byte waited for, not for a whole frame.
    static constexpr int kPatienceMs = 30'000;

    // The socket is already open when the body runs, since the default member initializers come
    // first.
    explicit Peer(int port, Link link = Link::Game) : link_(link) {
        const sockaddr_in address{AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}};
        EXPECT_EQ(::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }
    explicit Peer(Sandbox& server, Link link = Link::Game) : Peer(server.port(link), link) {}
    ~Peer() { ::close(socket_); }

    // MSG_NOSIGNAL keeps a connection closed by the server from killing the test process with
    // SIGPIPE.
    void write(const std::string& bytes) { ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    void send(int id, const std::string& payload) {
        // The length counts the four bytes of the id as well as the payload: ten bytes of payload
        // give 14, and 18 bytes go out in all.
        const std::uint32_t header[] = {htonl(payload.size() + 4), htonl(id)};
        write(std::string(reinterpret_cast<const char*>(header), sizeof header) + payload);
    }

    void send(Message&& request) {
        fillRequired(request);
        send(operationOf(*request.GetDescriptor()).id, request.SerializeAsString());
    }

    /// Fewer bytes when the connection ends.
    std::string read(std::size_t count) {
        std::string bytes;
        // Reading byte by byte never takes anything of the next frame. The loop also ends when no
        // byte arrives within the time limit.
        for (char byte; bytes.size() < count && hasInput(kPatienceMs) && ::recv(socket_, &byte, 1, 0) == 1;) {
            bytes += byte;
        }
        return bytes;
    }

    Frame receive() {
        const auto length = readWord();
        // Only frames on the game link carry this word, and the length does not count it. A length
        // of 14 therefore still means ten bytes of payload.
        version = link_ == Link::Game ? readWord() : 0;
        const int id = static_cast<int>(readWord());
        return {{link_, id}, read(length - 4)};
    }

    template <class Out>
    Out receive() {
        Out reply;
        EXPECT_TRUE(reply.ParseFromString(receive().payload));
        return reply;
    }

    template <class Out>
    Out ask(Message&& request) {
        // The very next frame is taken as the answer, so a push that arrives first would be parsed
        // in its place.
        send(std::move(request));
        return receive<Out>();
    }

    /// The reply, past the pushes that come before it.
    template <class Out, class In>
    Out askPastPushes(In&& request) {
        send(std::forward<In>(request));
        for (int frames = 0; frames < 50; ++frames) {
            const Frame frame = receive();
            if (frame.operation.id != proto::Notification) {
                Out reply;
                EXPECT_TRUE(reply.ParseFromString(frame.payload));
                return reply;
            }
        }
        ADD_FAILURE() << "no reply";
        return {};
    }

    /// The updates pushed before the answers to two echoes: what the server tells of the state once it has looked at
    /// it.
    std::vector<proto::Update> pushedUpdates() {
        send(proto::Echo_in());
        send(proto::Echo_in());
        std::vector<proto::Update> updates;
        for (int echoes = 0; echoes < 2;) {
            const Frame frame = receive();
            // A connection that has ended gives empty frames, and without this the loop would
            // never reach its second echo.
            if (frame.payload.empty()) {
                ADD_FAILURE() << "no echo came";
                break;
            }
            proto::Notification_out push;
            if (frame.operation.id == proto::Echo) {
                ++echoes;
            } else if (push.ParseFromString(frame.payload) && push.message() == proto::Update_ntfc) {
                updates.push_back(push.update());
            }
        }
        return updates;
    }

    /// A login that is let in is followed by the list of the wounded, which the client never asks for.
    proto::Login_out logIn(bool consents = false) {
        proto::Login_in request;
        request.set_consent_acquired(consents);
        const auto reply = ask<proto::Login_out>(std::move(request));
        // The list of the wounded is read after this answer, so the two requests must keep their
        // order.
        ask<proto::GetABTests_out>(proto::GetABTests_in());
        if (reply.code() == cm::OK) {
            EXPECT_TRUE(wounded.ParseFromString(receive<proto::Notification_out>().data()));
        }
        return reply;
    }

    /// What the last login brought.
    proto::UpdateHospitalInfo_ntfc_task wounded;

    bool hasInput(int waitMs = 0) {
        // A closed connection counts as input too; recv() then returns 0, which ends read().
        pollfd input{socket_, POLLIN, 0};
        return ::poll(&input, 1, waitMs) == 1;
    }

    std::uint32_t version = 0;

private:
    std::uint32_t readWord() {
        std::uint32_t word = 0;
        // Copies only the bytes that came, so the word is zero if there were none.
        read(sizeof word).copy(reinterpret_cast<char*>(&word), sizeof word);
        return ntohl(word);
    }

    Link link_;
    int socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
};

}  // namespace sandbox
