#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "army_command.pb.h"
#include "common.pb.h"
#include "fight.pb.h"
#include "morwick.pb.h"
#include "static.pb.h"

#include "engine/base/Color.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/battle/ArmyResultColumn.h"
#include "logic/model/window/WindowManagerOld.h"

class AdvancedWindow;
class BufsGrid;
class GeneralPortrait;
class ArmyResultAnimationCell;
class PostView;
class UserPanel;

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

/// The battle replay: a fight log played round by round on a field of up to twelve cells, with both players'
/// panels, the loot counters and, at the end, the summary. Mail, chat and the clan's battles open it with
/// `loadWithFtId` or `loadWithUrl`; it closes itself.
class ArmyResultAnimationView : public engine::Layer, public engine::LayoutOwner, public BackButtonInterface {
public:
    static constexpr int kRows = 3;
    static constexpr int kColumns = 4;

    /// Downloads the log of the fight `ftId` and opens it, seen from the defender's side when `side` is "0". A player
    /// record with an id replaces the log's record of that side. Null, with an alert, when nothing opened.
    static ArmyResultAnimationView* loadWithFtId(const std::string& ftId, const std::string& side,
                                                 const cm::ShortUserData& defender, const cm::ShortUserData& attacker);
    /// As a battle letter opens its fight.
    static ArmyResultAnimationView* loadWithUrl(const proto::FightEnd_ntfc_task& task);
    /// The view alone, from its layout.
    static ArmyResultAnimationView* load();

    ArmyResultAnimationView();
    ~ArmyResultAnimationView() override;

    bool init() override { return true; }
    void onExit() override;

    /// Takes the log to play; `setupFightSettings` then shows it.
    void setFight(pb::fight::FightAnimationData log, const std::string& ftId, bool defenderView,
                  const cm::ShortUserData& defender, const cm::ShortUserData& attacker);
    void setupFightSettings();

    /// Shows round `index` and schedules its hits; the seconds until the round is played through.
    float switchToRound(int index);
    void proceedRoundAnimation();
    void onPlayButtonPress();
    void onPrevRound();
    void onNextRound();
    void onReplayButtonPress();
    void onCloseButtonPress();
    void onChatLinkButtonPress();
    /// The chat link button: the mail window goes too.
    void onShareButtonPress();
    void onButtonRecoverPress();
    void keyBackClicked() override { onCloseButtonPress(); }
    engine::Button* getCloseButton() const { return closeButton_; }
    /// The mail window that opened the replay, which the heal and the chat link buttons close. Its letters, wholly
    /// under the replay's opaque ground, are left out of the frames until the replay goes.
    PostView* getPostView() const;
    void setPostView(PostView* view);

    engine::Layer* getLayerForCoords(int x, int y) const;
    engine::Point getPositionForColumn(const ArmyResultColumn& column) const;
    engine::Point getPositionForCoords(int x, int y) const;
    void updateStrenght();
    void accumulateHitPacks(ArmyResultColumn& column);
    void showWarning(const std::string& text, engine::Color color);
    bool userDefender(const pb::fight::FightSettings& settings) const;
    /// Shows a map invader in a player panel instead of a player.
    void setInvaderInfo(const pb::invaders::InvaderInstance& invader, UserPanel& panel);
    /// The picture of a camp or cave fought at, or null.
    engine::Sprite* getLocationView() const;
    void setLocationViewBack(engine::Node& parent);
    /// The wall pieces of a city fight, drawn as the city draws them.
    void setWalls(const std::vector<go::Building>& buildings);
    /// The twelve pieces of the viewer's own wall, at the levels of their types in the current city.
    static std::vector<go::Building> ownWalls();
    void showGeneral(const pb::general::GeneralEntity& general, bool attacker, bool showExperience);

    void restoreFigthSettings();
    void setStealForHit(const pb::fight::Hit& hit, bool animate);
    void setStealForRound(const pb::fight::Round& round, bool animate);

    static void playHit();
    /// The chat tag that links a fight, seen from one side, followed by a line feed.
    static std::string chatLink(const std::string& ftId, bool defenderView);

    AdvancedWindow* getWindow() const { return window_; }
    int currentRound() const { return currentRound_; }
    bool isAutoPlay() const { return isAutoPlay_; }
    float startStrength() const { return startStrength_; }
    float currentStrength() const { return currentStrength_; }
    const std::vector<ArmyResultColumn>& columns() const { return columns_; }
    ArmyResultAnimationCell* cellOf(const std::string& columnId) const;
    engine::Label* lootLabel(int key) const;
    BufsGrid* bufsGrid(bool attacker) const { return attacker ? bufsGridLeft_ : bufsGridRight_; }
    engine::Layer* helpBonusLayer(bool attacker) const { return attacker ? layerHelpBonusLeft_ : layerHelpBonusRight_; }
    engine::Label* helpBonusValue(bool attacker) const {
        return attacker ? labelBonusValueLeft_ : labelBonusValueRight_;
    }
    engine::Layer* wallsLayer() const { return layerWalls_; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    void addColumn(const pb::fight::FightColumn& column, bool defender);
    void placeColumn(ArmyResultColumn& column, bool animated);
    ArmyResultColumn* columnById(const std::string& id);
    int lastRound() const { return fightData_.rounds_size() - 1; }
    void showResult(bool guide);
    void proceedHitPack();
    void onLungeHit() { playHit(); }
    void resetPlayButton();
    void showAmount(int key, int64_t value, bool animate);
    void closePostView();
    /// Hides the windows that the report was opened over while it stands over them, and shows them again.
    void coverWindowsUnder();
    void uncoverWindowsUnder();
    /// Shows the mail's letters again if the replay left them out.
    void uncoverPostView();
    void markLoot(int key, bool taken);
    std::string warningFor(int round) const;
    void showRoomDefender(const pb::morwick::MorwickRoomType& room);

    std::array<std::array<engine::Ref<engine::Layer>, kColumns>, kRows> slots_;
    std::map<int, engine::Ref<engine::Label>> lootLabels_;
    std::map<int, engine::Ref<engine::Sprite>> lootMarks_;
    std::map<int, int64_t> amounts_;

    engine::Ref<engine::Layer> textureLayer_;
    engine::Ref<engine::Layer> battleField_;
    engine::Ref<engine::Layer> roundControlLayer_;
    engine::Ref<engine::Layer> mineResLayer_;
    engine::Ref<engine::Layer> armyResLayer_;
    engine::Ref<engine::Layer> stoleResLayer_;
    engine::Ref<engine::Layer> lootPanel_;
    engine::Ref<engine::Layer> resultPoint_;
    engine::Ref<UserPanel> attackerUserInfo_;
    engine::Ref<UserPanel> defenderUserInfo_;
    engine::Ref<engine::Button> closeButton_;
    engine::Ref<engine::Button> buttonRecover_;
    engine::Ref<engine::Button> playButton_;
    engine::Ref<engine::Button> replayButton_;
    engine::Ref<engine::Button> backwardButton_;
    engine::Ref<engine::Button> forwardButton_;
    engine::Ref<engine::Button> chatLinkButton_;
    engine::Ref<engine::Label> wallDefence_;
    engine::Ref<engine::Label> roundsLabel_;
    engine::Ref<engine::Label> labelCityHeader_;
    engine::Ref<engine::Label> labelStoleHeader_;
    engine::Ref<engine::Label> labelMineHeader_;
    engine::Ref<engine::Label> labelArmyHeader_;
    engine::Ref<engine::Label> labelDefenceStrength_;
    engine::Ref<engine::Layer> layerWarning_;
    engine::Ref<engine::Label> labelWarning_;
    engine::Ref<engine::Layer> layerArmyDefenders_;
    engine::Ref<engine::Layer> layerTargetBig_;
    engine::Ref<engine::Layer> layerTargetSmall_;
    engine::Ref<engine::Layer> layerTargetMorwick_;
    bool backgroundPlaced_ = false;
    engine::Ref<GeneralPortrait> attackerGeneralPortrait_;
    engine::Ref<GeneralPortrait> defenderGeneralPortrait_;
    engine::Ref<engine::Label> attackerGeneralExpLabel_;
    engine::Ref<engine::Label> defenderGeneralExpLabel_;
    engine::Ref<engine::Layer> layerPositionEnemyArmyPVP_;
    engine::Ref<engine::Layer> layerWalls_;
    engine::Ref<BufsGrid> bufsGridLeft_;
    engine::Ref<BufsGrid> bufsGridRight_;
    engine::Ref<engine::Layer> layerHelpBonusLeft_;
    engine::Ref<engine::Layer> layerHelpBonusRight_;
    engine::Ref<engine::Label> labelBonusHeadLeft_;
    engine::Ref<engine::Label> labelBonusHeadRight_;
    engine::Ref<engine::Label> labelBonusValueLeft_;
    engine::Ref<engine::Label> labelBonusValueRight_;
    engine::Weak<PostView> postView_;
    bool postViewCovered_ = false;
    std::vector<engine::Weak<engine::Node>> framesCovered_;

    pb::fight::FightAnimationData fightData_;
    pb::fight::FightSettings fightSettings_;
    std::vector<ArmyResultColumn> columns_;
    std::vector<engine::Ref<ArmyResultAnimationCell>> cells_;
    int currentRound_ = 0;
    int hitIndex_ = 0;
    engine::Weak<AdvancedWindow> window_;
    cm::TargetType targetType_ = cm::TT_CITY;
    bool isAutoPlay_ = false;
    float startStrength_ = 0;
    float currentStrength_ = 0;
    bool wasReplayed_ = false;
    std::string ftId_;
    bool isDefenderView_ = false;
    cm::ShortUserData defenderSud_;
    cm::ShortUserData attackerSud_;
};
