#pragma once

#include "engine/base/Object.h"
#include "logic/core/ListenerSet.h"
#include "logic/net/chat/ChatServer.h"

class ChatServerStateListenerI {
public:
    virtual void onChatServerStateChange(const char* text) = 0;

protected:
    ~ChatServerStateListenerI() = default;
};

/// Keeps the chat connection up: connects and logs in, tries again every 10 s, and gives up after 10 failures.
class ChatServerMonitor : public engine::Object, public ChatServerStateListenerI {
public:
    static ChatServerMonitor* create() { return engine::create<ChatServerMonitor>(); }

    /// An active monitor ignores this.
    void activate(ChatServer* server);
    void disactivate();
    void update(float seconds);
    void updateState();

    void addListner(ChatServerStateListenerI* listener) { listeners_.add(listener); }
    void removeListner(ChatServerStateListenerI* listener) { listeners_.remove(listener); }
    void onChatServerStateChange(const char* text) override;

private:
    void actOnState();
    void changeState(ChatServer::State state, int count);

    ChatServer* server_ = nullptr;
    bool active_ = false;
    ChatServer::State reportedState_ = ChatServer::DISCONNECTED;
    int reportedCount_ = 0;
    float waitSeconds_ = 0;
    ListenerSet<ChatServerStateListenerI> listeners_;
};
