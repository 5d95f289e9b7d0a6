#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "army_command.pb.h"

#include "engine/layout/Binder.h"
#include "screens/post/PostViewLetterCell.h"

namespace engine {
class Button;
class Label;
class Layer;
class Sprite;
}  // namespace engine
class UserInfo;

/// The row of a battle report: when, the outcome, attack or defence, the opponent, the change of valor and what was
/// won or lost, with favourite, share, replay, revenge and delete.
class PostViewLetterCellFight : public PostViewLetterCell, public engine::LayoutOwner {
public:
    /// By object type and id, in the order in which they are shown.
    using Totals = std::map<std::pair<int, int64_t>, int64_t>;

    static PostViewLetterCellFight* Load();

    void setDeleteLabel(const std::string& text) override;
    void favoriteCell(bool favorite) override;
    void setNameForsetShareButton(const std::string& text) override;
    void setNameForOpenFightButton(const std::string& text) override;
    void setNameForRevengeButton(const std::string& text) override;
    void loadLetter() override;
    engine::Button* getOpenFight() const { return openFight_; }

    /// What the player won (positive) or lost in the fight.
    static Totals totalsOf(const proto::FightEnd_ntfc_task& report);
    void updateTotalResourcesResut();

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void showInfluenceWon();
    void showOutcome(cm::FightStatus status);
    void nameAfterTower(int64_t towerTypeId);
    void fitOpponentsName();
    void onFavoritePress();

    engine::Label* labelTime_ = nullptr;
    engine::Button* openFight_ = nullptr;
    engine::Button* shareButton_ = nullptr;
    engine::Button* deleteButton_ = nullptr;
    engine::Button* favoriteButton_ = nullptr;
    engine::Button* revengeButton_ = nullptr;
    engine::Label* deleteLabel_ = nullptr;
    engine::Label* addfavLabel_ = nullptr;
    engine::Sprite* favoriteIcon_ = nullptr;
    UserInfo* attackerUserInfo_ = nullptr;
    engine::Label* labelValor_ = nullptr;
    engine::Layer* resultLayer_ = nullptr;
    engine::Sprite* valorIcon_ = nullptr;
    engine::Label* labelVictory_ = nullptr;
    engine::Label* fightType_ = nullptr;
    engine::Layer* resourceLayer_ = nullptr;
    engine::Label* labelNoLoot_ = nullptr;
    engine::Layer* valorLayer_ = nullptr;
    engine::Node* iconStatusNode_ = nullptr;
    engine::Sprite* iconDefence_ = nullptr;
    engine::Sprite* iconAttack_ = nullptr;
    proto::FightEnd_ntfc_task report_;
};
