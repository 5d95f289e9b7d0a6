#pragma once

#include <functional>

#include "engine/scene/Node.h"
#include "logic/model/mail/PostOffice.h"

namespace proto {
class FightEnd_ntfc_task;
}

/// Tells the player of the raids on his city, from their letters: each as its letter comes, and at a start those that
/// came while the game was down. When a raid leaves the garrison without troops, it asks him to man the walls, and asks
/// again at the next start when the game was closed before he answered. A scene holds one as its child and tells only
/// while it runs; what has been told and asked is remembered across scenes and starts.
class RaidNews : public engine::Node, public PostOfficeProtocol {
public:
    /// `manTheWalls` opens the garrison in the scene that keeps the news.
    explicit RaidNews(std::function<void()> manTheWalls);
    ~RaidNews() override;

    void onEnter() override;
    void onPostRecived(mclient::Letter*) override { tellNew(); }
    void onPostChanged() override { tellNew(); }

private:
    void tellNew();
    static void tell(const proto::FightEnd_ntfc_task& raid);
    void askToManTheWalls();
    void onAnswer(int tag, engine::Object*);

    std::function<void()> manTheWalls_;
};
