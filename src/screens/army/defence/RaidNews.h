#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Node.h"
#include "logic/model/mail/PostOffice.h"

namespace proto {
class FightEnd_ntfc_task;
}

/// Tells the player of the raids on his city, from their letters: who came, whether he won, and what he carried off.
/// A raid whose letter comes while the scene runs is told as it lands, in banners, which stand until a finger has come
/// down on the screen after them and count as told only once they have had their time there; those that landed while
/// the game was down or another scene ran, and those whose banners the game closed on, are told in an alert, which
/// stays until it is read. When a raid leaves the garrison without troops, the alert that tells it asks him to man the
/// walls, and asks again at the next start when the game was closed before he answered. A scene holds one as its child
/// and tells only while it runs; what has been told and asked is remembered across scenes and starts.
class RaidNews : public engine::Node, public PostOfficeProtocol {
public:
    /// `manTheWalls` opens the garrison in the scene that keeps the news.
    explicit RaidNews(std::function<void()> manTheWalls);
    ~RaidNews() override;

    /// Forgets the banners that stand, as a new process starts without them.
    static void forgetBanners();

    void onEnter() override;
    void onPostRecived(mclient::Letter*) override { tellNew(); }
    void onPostChanged() override { tellNew(); }
    /// Counts the raids as told once their banners have gone.
    void update(float seconds) override;

private:
    void tellNew();
    /// Gives the ids of the banners.
    static std::vector<int> tellInBanners(const proto::FightEnd_ntfc_task& raid);
    /// The alert that tells `raids`, and asks to man the walls when `ask`.
    void tellInAlert(const std::vector<proto::FightEnd_ntfc_task>& raids, bool ask);
    void onAnswer(int tag, engine::Object*);

    std::function<void()> manTheWalls_;
    /// The server's time when the scene began to run, 0 until it is known: a raid that landed since was seen landing.
    int64_t runningSince_ = 0;
};
