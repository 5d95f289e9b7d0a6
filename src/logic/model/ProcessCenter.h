#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "game.pb.h"
#include "process.pb.h"

#include "engine/base/Ref.h"
#include "logic/core/ListenerSet.h"

class Client;

/// The server's clock as the client estimates it, and the hub of every countdown that runs on that clock.
class ProcessCenter : public engine::Object {
public:
    enum NotificationType { EVERY_UPDATE = 0, PERIODIC = 1, AT_TIME = 2 };

    /// Waits for server time. It leaves the hub when it is destroyed.
    class ServerTimeListener {
    public:
        virtual ~ServerTimeListener();
        virtual void onServerTime(int64_t /*serverTimeMs*/) {}

    private:
        friend ProcessCenter;
        engine::Weak<ProcessCenter> hub_;
    };

    /// A server process whose end the client has forced, and which it goes on showing until `finishTimeMs`.
    struct CustomProcess {
        int64_t buildingId = 0;
        int64_t cityId = 0;
        pb::process::Process process;
        int64_t finishTimeMs = 0;
        int64_t addedAtMs = 0;
        proto::MessageIds messageId{};
        /// The span over which the building's view draws the bar.
        int64_t barFinishMs = 0;
        int64_t barStartMs = 0;
    };

    /// The client's server time in milliseconds; short for `...->getProcessCenter()->getServerTime()`.
    static int64_t now();

    void setClient(Client* client) { client_ = client; }
    /// Starts the updates; harmless when they run already.
    void start();
    void stop();

    /// Sets the clock without calling any listener.
    void setServerTime(int64_t serverTimeMs);
    /// Advances in steps, with each update, so that everything in one frame sees the same time.
    int64_t getServerTime() const { return serverTime_; }
    /// Advances with every frame, for animations.
    double getSmoothedServerTime() const { return smoothedTime_; }

    /// `value` is the period in milliseconds for `PERIODIC`, and for `AT_TIME` the server time that must have passed.
    /// A listener added during its kind's turn is first called in the next update.
    void addListner(ServerTimeListener* listener, NotificationType type, int64_t value = 0);
    /// Ends all registrations of the listener, at once.
    void removeListner(ServerTimeListener* listener);
    /// Whether the listener has left during the update that is running.
    bool isDeletedListener(const ServerTimeListener* listener) const { return leftThisUpdate_.contains(listener); }

    void addCustomProcess(int64_t buildingId, int64_t cityId, pb::process::Process process, int64_t finishTimeMs,
                          proto::MessageIds messageId);
    bool processHasCustomProcess(const pb::process::Process& process) const;
    /// The latest unexpired stand-in for `process`, or an empty record.
    CustomProcess getCustromProcessFromProtoProcess(const pb::process::Process& process) const;
    std::vector<CustomProcess> getCustromProcessForBuilding(int64_t buildingId, int64_t cityId) const;

    /// Advances the clock and the current city, and calls the listeners that are due.
    void update();
    /// Advances the smoothed time and the custom processes.
    void fastUpdate(float seconds);

private:
    struct Countdown {
        int64_t periodMs = 0;
        int64_t remainingMs = 0;
    };
    struct Alarm {
        ServerTimeListener* listener;
        uint64_t serial;
    };

    void callAlarms(int64_t time);
    void callPeriodic(int64_t time);
    const CustomProcess* findCustomProcess(const pb::process::Process& process) const;

    Client* client_ = nullptr;

    int64_t baseServerTime_ = 0;
    int64_t baseLocalTime_ = 0;
    int64_t serverTime_ = 0;
    int64_t previousUpdateTime_ = 0;
    double smoothedTime_ = 0;

    ListenerSet<ServerTimeListener> everyUpdate_;
    ListenerSet<ServerTimeListener> periodic_;
    std::map<const ServerTimeListener*, Countdown> countdowns_;
    std::multimap<int64_t, Alarm> alarms_;
    uint64_t nextAlarmSerial_ = 0;
    bool updating_ = false;
    ListenerSet<ServerTimeListener> leftThisUpdate_;

    std::list<CustomProcess> customProcesses_;
};
