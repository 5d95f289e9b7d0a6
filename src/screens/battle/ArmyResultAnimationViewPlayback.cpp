/*
 * Plays back a stored fight round by round and ends in a summary. setupFightSettings fills
 * columns_ and cells_ as parallel lists, and switchToRound rebuilds the state before a round from
 * the earlier rounds, so it can jump forward or back. Two timed chains then run: proceedHitPack
 * re-schedules itself on the view for each hit, and proceedRoundAnimation re-schedules itself on
 * playButton_ for autoplay. The last round goes straight to showResult. Both chains read
 * currentRound_, so the button handlers stop the autoplay chain before they change the round.
 */
#include <algorithm>
#include <cmath>

#include "engine/action/Actions.h"
#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/text/Label.h"
#include "logic/analytics/UpsightEvent.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/model/Client.h"
#include "logic/model/battle/RoomFight.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/city/CityWall.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/battle/ArmyResultAnimationCell.h"
#include "screens/battle/ArmyResultAnimationSummary.h"
#include "screens/battle/ArmyResultAnimationView.h"
#include "screens/battle/BufsGrid.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/hud/UserPanel.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr TextId kFirstRoundText{40119504};  // "Battle start"
constexpr TextId kRoundText{31237};          // "Round %d"
constexpr TextId kNoBlowText{44199640};      // "Nobody stood in defence: the attackers walked in without a blow."
constexpr TextId kStolenHead{35147};         // "Stolen"
constexpr TextId kLocationHead{37075};       // "Location"
constexpr TextId kTownHead{2283};
constexpr TextId kMineHead{35144};     // "Mine"
constexpr TextId kArmyHead{113165};    // "Army"
constexpr TextId kCloseTitle{35170};   // "Close"
constexpr TextId kWallDefence{23138};  // "Wall"
constexpr engine::Color kOwnNick{130, 255, 39};
constexpr engine::Color kEnemyNick{255, 0, 0};
constexpr engine::Color kWarningColor{246, 215, 93};
constexpr float kMoveDelay = 0.1f;
constexpr float kMoveSeconds = 0.5f;
constexpr float kFirstHitWait = 0.1f;
// Added on top of kFirstHitWait when a column moves, so the first hit comes at 1.1 s, after the
// glide has ended at 0.6 s (0.1 delay plus 0.5 of motion).
constexpr float kAfterMoveWait = 1.0f;
// Has to stay above two kLungeSeconds: a lunge out and back takes 0.4 s, so at 0.45 s a cell is
// home again before the next hit may restart it.
constexpr float kBetweenHits = 0.45f;
constexpr float kLungeSeconds = 0.2f;
// In layout units; proceedHitPack multiplies it by layoutScale().
constexpr float kLungeLength = 10;
// Time that switchToRound reports for each hit. It is twice kBetweenHits, so autoplay cannot turn
// to the next round before the chain of hits has run out.
constexpr float kHitLength = 0.9f;
constexpr float kRoundTail = 0.4f;
constexpr float kAutoPlayPause = 0.4f;
// Cancels kAutoPlayPause: -0.4 + 0.4 gives a delay of 0, so autoplay ends directly after the
// summary appears instead of pausing first.
constexpr float kResultLength = -0.4f;
constexpr int64_t kFirstRoundBuff = 42142301;
constexpr int64_t kSpecialBuffs[] = {42181439, 42181441, 42181443};
// Looked for as a part of a column's id; this is how columns are told apart by side, both when
// they are created and when the boost mark is set.
constexpr const char* kDefenderMark = "DEFENDER";
constexpr const char* kAttackerMark = "ATTACKER";

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The trailing newline lets warningFor join several descriptions; a type that the static data
// lacks adds nothing, not even an empty line.
std::string descriptionOf(int64_t buffTypeId) {
    const auto* type = StaticData::find(StaticData::current().getBufTypeMap(), buffTypeId);
    return type ? locString(TextId{type->descriptionid()}) + "\n" : std::string();
}

float layoutScale() {
    return GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor();
}

/// One side's buffs of a round: the clan-help bonus apart, as a percent under the grid, the others in the grid.
void setBufs(BufsGrid& grid, const google::protobuf::RepeatedPtrField<pb::buf::BufUsed>& buffs,
             engine::Layer& helpLayer, engine::Label& valueLabel, const std::vector<ArmyResultColumn>& columns,
             const std::vector<engine::Ref<ArmyResultAnimationCell>>& cells, const char* side) {
    // Clearing comes first because the grid would otherwise keep the previous round's buffs; it
    // also cuts the grid off from the player's live buffs.
    grid.clearBufs();
    float percent = 0;
    for (const pb::buf::BufUsed& buff : buffs) {
        float bonus = 0;
        if (StaticData::current().getBufClanHelpBonus(buff.id(), bonus)) {
            // The value is replaced, not summed: with several clan-help buffs in the list, the
            // last one is shown.
            percent = bonus;
        } else {
            grid.onAddBuf(buff.id());
        }
    }
    const bool shown = percent != 0;
    valueLabel.setText("--");
    helpLayer.setVisible(shown);
    // The height is taken from the help layer and not from the grid itself, so calling this for
    // round after round does not push the grid further down. With the layer at 100 and 20 high,
    // the grid goes to 80 when the bonus shows and to 100 when it does not.
    float y = helpLayer.position().y;
    if (shown) {
        y -= helpLayer.contentSize().height;
        valueLabel.setText(formatText("+%.0f%%", percent));
    }
    for (size_t i = 0; i < columns.size() && i < cells.size(); ++i) {
        if (contains(columns[i].getID(), side)) {
            cells[i]->setBoostVisible(shown);
        }
    }
    grid.setPosition({grid.position().x, y});
}

}  // namespace

// Adds one entry to both cells_ and columns_, or to neither when the cell fails to load.
// Everything else pairs the two lists by index, so they must grow together. Defenders also add the
// hp of their packs to startStrength_, the base for the percentage in showResult.
void ArmyResultAnimationView::addColumn(const pb::fight::FightColumn& column, bool defender) {
    ArmyResultAnimationCell* cell = ArmyResultAnimationCell::Load();
    if (cell == nullptr) {
        return;
    }
    cells_.emplace_back(cell);
    ArmyResultColumn& model = columns_.emplace_back(cell);
    model.setFightColumn(column);
    if (defender) {
        for (const auto& line : column.lines()) {
            for (const auto& pack : line.packs()) {
                startStrength_ += static_cast<float>(pack.hp());
            }
        }
    } else {
        cell->setCannonsVisible(false);
    }
}

// Returns null for an unknown id. The pointer leads into columns_ itself, so it must not be kept
// across an addColumn call, which may move the elements.
ArmyResultColumn* ArmyResultAnimationView::columnById(const std::string& id) {
    for (ArmyResultColumn& column : columns_) {
        if (column.getID() == id) {
            return &column;
        }
    }
    return nullptr;
}

// Prepares everything that stays the same for the whole fight, then starts the replay. The columns
// must exist and stand on the field before the end of this method, where switchToRound or
// proceedRoundAnimation begins to work on them.
void ArmyResultAnimationView::setupFightSettings() {
    wasReplayed_ = false;
    fightSettings_ = fightData_.settings();
    roundsLabel_->setText(locString(kFirstRoundText));
    const cm::TargetType type = fightSettings_.type();
    // A cave, like a camp, is a place and not a town: its stock is the place's, and nothing is a mine or an army.
    const bool place = type == cm::TT_EXT || type == cm::TT_CAVE;
    if (place) {
        mineResLayer_->setVisible(false);
        armyResLayer_->setVisible(false);
        stoleResLayer_->setVisible(false);
    }
    // Two different types are in use: the fight's own type decides between place and town, while
    // this one, from the target data, picks the backdrop further down.
    targetType_ = fightSettings_.targetdata().targettype();
    const pb::morwick::MorwickRoomType* room = place ? roomFight::roomOf(fightSettings_.targetdata()) : nullptr;
    if (room) {
        // Mends a room's replay that showed a town's wall figure and a "Location" store of zeros: a room has neither.
        lootPanel_->setVisible(false);
        wallDefence_->setVisible(false);
    }
    const bool defenderWon = userDefender(fightSettings_);
    showGeneral(fightSettings_.attackergeneral(), true, !defenderWon);
    showGeneral(fightSettings_.defendergeneral(), false, defenderWon);
    labelStoleHeader_->setText(locString(kStolenHead));
    labelCityHeader_->setText(locString(place ? kLocationHead : kTownHead));
    labelMineHeader_->setText(locString(kMineHead));
    labelArmyHeader_->setText(locString(kArmyHead));
    closeButton_->setTitle(locString(kCloseTitle));
    wallDefence_->setText(formatText("%s:%.0f", locString(kWallDefence), fightSettings_.walldefensestat()));

    attackerUserInfo_->hideSoul();
    defenderUserInfo_->hideSoul();
    defenderUserInfo_->mirrorPanel(true);
    // The viewer's side gets the green nick and the opponent the red one, whichever of them
    // attacked.
    attackerUserInfo_->setNickColor(isDefenderView_ ? kEnemyNick : kOwnNick);
    defenderUserInfo_->setNickColor(isDefenderView_ ? kOwnNick : kEnemyNick);
    // The other side's red is nearly as dark as the plate's wood, and is read on a dark well.
    attackerUserInfo_->setNickOnWell(isDefenderView_);
    defenderUserInfo_->setNickOnWell(!isDefenderView_);
    if (type == cm::TT_CITY) {
        layerArmyDefenders_->setPosition(layerPositionEnemyArmyPVP_->position());
    }

    // Must be zeroed before the loops below, since addColumn only ever adds to it.
    startStrength_ = 0;
    for (const auto& column : fightSettings_.defendercolumns()) {
        if (contains(column.id(), kDefenderMark)) {
            addColumn(column, true);
        }
    }
    for (const auto& column : fightSettings_.attackercolumns()) {
        if (contains(column.id(), kAttackerMark)) {
            addColumn(column, false);
        }
    }
    // Round 0 holds the line-up. A cell joins the battlefield only when an entry here names its
    // column; switchToRound moves cells but does not add them.
    if (fightData_.rounds_size() > 0) {
        for (size_t i = 0; i < columns_.size(); ++i) {
            for (const auto& side : fightData_.rounds(0).disposition()) {
                for (const auto* entries : {&side.fightcolumn1(), &side.fightcolumn2()}) {
                    for (const auto& entry : *entries) {
                        if (entry.fightcolumnid() != columns_[i].getID()) {
                            continue;
                        }
                        // Guards against adding a cell twice when more than one entry names its
                        // column.
                        if (cells_[i]->parent() == nullptr) {
                            battleField_->addChild(cells_[i]);
                        }
                        columns_[i].setX(entry.x());
                        columns_[i].setY(entry.y());
                        cells_[i]->setPosition(getPositionForColumn(columns_[i]));
                    }
                }
            }
        }
    }
    // An id of 0 marks a side without player data, whose panel is then left as it is.
    if (attackerSud_.id() != 0) {
        attackerUserInfo_->setSud(attackerSud_);
    }
    if (defenderSud_.id() != 0) {
        defenderUserInfo_->setSud(defenderSud_);
    }
    if (type == cm::TT_EXT || type == cm::TT_CAVE) {
        // Mends a room's replay that named nobody as its defender: the plate names the room whose guards fought.
        if (room) {
            showRoomDefender(*room);
        } else {
            defenderUserInfo_->setVisible(false);
        }
        setLocationViewBack(targetType_ == cm::TT_CAVE      ? *layerTargetBig_
                            : targetType_ == cm::TT_MORWICK ? *layerTargetMorwick_
                                                            : *layerTargetSmall_);
    } else {
        setWalls(ownWalls());
    }
    restoreFigthSettings();

    // Outside the tutorial the screen opens on the result, and the rounds are seen only on
    // request. In the tutorial autoplay starts at once; proceedRoundAnimation steps forward before
    // it shows anything, so the first round played is 1, and round 0 is seen just as the line-up
    // placed above.
    if (!TutorialLayer::sharedController()->getIsPlayed()) {
        isAutoPlay_ = false;
        currentRound_ = lastRound();
        switchToRound(lastRound());
    } else {
        UpsightEvent::createTutor("tutorial_v1", "click_battle_replay", true);
        currentRound_ = 0;
        isAutoPlay_ = true;
        proceedRoundAnimation();
    }
}

// Fills the defender's plate from the room's static data instead of a player. The level comes from
// the camp type of the fight, or is 1 when that type is not found.
void ArmyResultAnimationView::showRoomDefender(const pb::morwick::MorwickRoomType& room) {
    const go::TowerType* fortress =
        StaticData::find(StaticData::current().getCampTypeMap(), fightSettings_.towertypeid());
    // An empty name stays empty, so that no picture called just ".png" is asked for.
    const std::string picture = room.baseresourcename().empty() ? "" : room.baseresourcename() + ".png";
    defenderUserInfo_->setTarget(picture, locString(TextId{room.titleid()}), fortress ? fortress->minelevel() : 1);
    defenderUserInfo_->hideStatus();
}

std::vector<go::Building> ArmyResultAnimationView::ownWalls() {
    return cityWall::pieces(cityWall::levelsOf(Client::sharedInstance()->getCurCity()));
}

void ArmyResultAnimationView::setWalls(const std::vector<go::Building>& buildings) {
    const auto& types = StaticData::current().getBuildingTypes();
    for (const go::Building& building : buildings) {
        // A piece of a type that the static data lacks has nothing to draw.
        if (!StaticData::find(types, building.buildingtypeid())) {
            continue;
        }
        CityBuildingView* view = CityBuildingView::create(building, true);
        view->setTag(static_cast<int>(building.id()));
        layerWalls_->addChild(view, view->zOrder());
    }
}

// Collects the descriptions to announce when a round opens, one line each; an empty result means
// that switchToRound shows no warning. The index must be a valid round.
std::string ArmyResultAnimationView::warningFor(int index) const {
    std::string text;
    const pb::fight::Round& round = fightData_.rounds(index);
    // This buff is announced only on entering round 1 and only for the attacker, and the break
    // keeps it to a single line.
    if (index == 1) {
        for (const auto& buff : round.attackerbuffs()) {
            if (buff.id() == kFirstRoundBuff) {
                text += descriptionOf(buff.id());
                break;
            }
        }
    }
    for (const auto* buffs : {&round.attackerbuffs(), &round.defenderbuffs()}) {
        for (const auto& buff : *buffs) {
            if (std::find(std::begin(kSpecialBuffs), std::end(kSpecialBuffs), buff.id()) != std::end(kSpecialBuffs)) {
                text += descriptionOf(buff.id());
            }
        }
    }
    return text;
}

// Shows a round from its start and returns the seconds it takes, which proceedRoundAnimation uses
// as its delay. An index out of range changes nothing and returns 0. Since loot, positions and
// losses are all recomputed from round 0 on, the result does not depend on which round was shown
// before.
float ArmyResultAnimationView::switchToRound(int index) {
    if (index < 0 || index > lastRound()) {
        return 0;
    }
    if (!TutorialLayer::sharedController()->isEnded()) {
        UpsightEvent::createTutor("tutorial_v1", formatText("battle_watch_round_%d", index), true);
    }
    const pb::fight::Round& shownRound = fightData_.rounds(index);
    setBufs(*bufsGridLeft_, shownRound.attackerbuffs(), *layerHelpBonusLeft_, *labelBonusValueLeft_, columns_, cells_,
            kAttackerMark);
    setBufs(*bufsGridRight_, shownRound.defenderbuffs(), *layerHelpBonusRight_, *labelBonusValueRight_, columns_,
            cells_, kDefenderMark);
    const std::string warning = warningFor(index);
    if (!warning.empty()) {
        showWarning(warning, kWarningColor);
    }
    // Removes the summary that showResult may have put here, before the battlefield is shown
    // again.
    resultPoint_->removeAllChildren();
    battleField_->setVisible(true);
    roundsLabel_->setText(index == 0 ? locString(kFirstRoundText) : formatText(locString(kRoundText), index));
    roundsLabel_->setVisible(true);

    roundControlLayer_->setVisible(true);
    chatLinkButton_->setVisible(false);
    replayButton_->setVisible(false);
    buttonRecover_->setVisible(false);
    // Each case shows the button that it does not hide, so that round 0 can be left forward.
    if (index == lastRound()) {
        forwardButton_->setVisible(false);
        backwardButton_->setVisible(true);
    } else if (index == 0) {
        backwardButton_->setVisible(false);
        forwardButton_->setVisible(true);
    } else {
        backwardButton_->setVisible(true);
        forwardButton_->setVisible(true);
    }

    // The counters show what was taken before this round; its own loot then counts up as it plays.
    restoreFigthSettings();
    // Runs over the rounds before this one only: for index 3 it books rounds 0, 1 and 2. The
    // restore above has to come first, or stepping back and forth would count the same loot
    // repeatedly.
    for (int r = 0; r < index; ++r) {
        const pb::fight::Round& earlier = fightData_.rounds(r);
        setStealForRound(earlier, false);
        for (const auto& hit : earlier.hits()) {
            setStealForHit(hit, false);
        }
    }

    // Where the columns stood before this round.
    const int placedUpTo = std::max(index - 1, 0);
    // Later entries overwrite earlier ones, so a column that a round does not mention keeps its
    // last known place. For index 3 this applies rounds 0 to 2. For index 0 it applies round 0
    // itself, so the comparison further down finds no difference and nothing glides.
    for (int r = 0; r <= placedUpTo; ++r) {
        for (const auto& side : fightData_.rounds(r).disposition()) {
            for (const auto* entries : {&side.fightcolumn1(), &side.fightcolumn2()}) {
                for (const auto& entry : *entries) {
                    for (size_t i = 0; i < columns_.size(); ++i) {
                        if (columns_[i].getID() == entry.fightcolumnid()) {
                            columns_[i].setX(entry.x());
                            columns_[i].setY(entry.y());
                            cells_[i]->setPosition(getPositionForColumn(columns_[i]));
                        }
                    }
                }
            }
        }
    }
    // Drops the pending proceedHitPack of the round shown before; otherwise its chain would go on
    // next to the new one and both would advance hitIndex_. The autoplay timer sits on playButton_
    // and is not touched by this.
    stopAllActions();

    bool moved = false;
    for (size_t i = 0; i < columns_.size(); ++i) {
        ArmyResultColumn& column = columns_[i];
        ArmyResultAnimationCell* cell = cells_[i];
        // Made visible first because a step back may revive a column that was hidden in a later
        // round.
        cell->setVisible(true);
        cell->stopAllActions();
        if (index != 0) {
            // Only losses of earlier rounds hide a cell; a column that falls in this round still
            // stands on the field while the round plays.
            for (int r = 0; r < index; ++r) {
                const auto& dead = fightData_.rounds(r).deadcolumns();
                if (std::find(dead.begin(), dead.end(), column.getID()) != dead.end()) {
                    cell->setVisible(false);
                }
            }
        }
        for (const auto& side : fightData_.rounds(index).disposition()) {
            for (const auto* entries : {&side.fightcolumn1(), &side.fightcolumn2()}) {
                for (const auto& entry : *entries) {
                    if (entry.fightcolumnid() != column.getID() ||
                        (entry.x() == column.getX() && entry.y() == column.getY())) {
                        continue;
                    }
                    // The model takes the new place at once while the cell is still on its way.
                    // proceedHitPack relies on this when it computes its positions from the
                    // columns.
                    column.setX(entry.x());
                    column.setY(entry.y());
                    const engine::Point end = getPositionForColumn(column);
                    const engine::Point from = cell->position();
                    // The middle control point has the old x and the new y, so the cell sets off
                    // along y and then curves over along x. From (0, 0) to (40, 30) it bends
                    // towards (0, 30).
                    cell->runAction(engine::action::sequence(
                        {engine::action::delay(kMoveDelay),
                         engine::action::easeInOut(engine::action::bezierTo(kMoveSeconds, from, {from.x, end.y}, end),
                                                   1.0f)}));
                    moved = true;
                }
            }
        }
    }

    // Set before the strength is recomputed and the hit chain is scheduled, as proceedHitPack
    // reads the round from here.
    currentRound_ = index;
    const pb::fight::Round& round = fightData_.rounds(index);
    for (ArmyResultColumn& column : columns_) {
        accumulateHitPacks(column);
        column.prepareToHits();
        for (const auto& hit : round.hits()) {
            for (const auto& pack : hit.hitpacks()) {
                if (pack.columnid() == column.getID()) {
                    column.prepareAttack(pack);
                    // Leaves only the loop over the packs: a column is prepared once for each hit
                    // that it takes part in, with its first pack there.
                    break;
                }
            }
        }
        // The additional damage is what the previous round recorded, so round 0 has none to look
        // up.
        if (index >= 1) {
            for (const auto& kr : fightData_.rounds(index - 1).krs()) {
                if (kr.columnid() == column.getID()) {
                    column.setAdditionalDamage(kr.kr());
                    break;
                }
            }
        }
    }
    updateStrenght();

    // The last round schedules no hits. The hand-over to the summary also hides the battlefield,
    // and with it any glide started above.
    if (index == lastRound()) {
        showResult(true);
        return kResultLength;
    }
    hitIndex_ = 0;
    // Starts the hits at 0.1 s, or at 1.1 s if any column moves. Both this and the reset of
    // hitIndex_ are needed, since proceedHitPack continues from wherever the index stands.
    runAction(engine::action::sequence({engine::action::delay(kFirstHitWait),
                                        engine::action::delay(moved ? kAfterMoveWait : 0),
                                        engine::action::call(this, &ArmyResultAnimationView::proceedHitPack)}));
    // With three hits and a move this is 1.1 + 2.7 + 0.4 = 4.2 s; without a move it is 3.2 s.
    return (moved ? kFirstHitWait + kAfterMoveWait : kFirstHitWait) + kHitLength * round.hits_size() + kRoundTail;
}

// Swaps the battlefield and round controls for the summary and the replay buttons; switchToRound
// undoes this when a round is shown again. The guide flag decides only whether the guide overlay
// is attached to this view.
void ArmyResultAnimationView::showResult(bool guide) {
    replayButton_->setVisible(true);
    buttonRecover_->setVisible(true);
    roundControlLayer_->setVisible(false);
    // The summary is no round: its caption goes with the round controls.
    roundsLabel_->setVisible(false);
    chatLinkButton_->setVisible(fightSettings_.has_attackersud());
    currentRound_ = lastRound();
    setStealForRound(fightData_.rounds(lastRound()), true);
    // Share of the defenders' starting hp: a current strength of 300 out of 1200 gives 25. The
    // test avoids a division by zero when no defender brought any hp, and the share is then 0.
    const float percent = startStrength_ > 0 ? currentStrength_ / startStrength_ * 100 : 0;
    if (auto* summary = ArmyResultAnimationSummary::loadWithFightFData(fightData_, percent, isDefenderView_)) {
        resultPoint_->addChild(summary);
    }
    GuideController* guideOverlay = GuideController::sharedInstance();
    if (guide) {
        guideOverlay->setNode(this);
    }
    guideOverlay->setCurrentState(TutorialStep::GameStateBattleReplay, this);
    TutorialLayer::sharedController()->playTutorial();
    battleField_->setVisible(false);
}

// Plays the hit at hitIndex_, then schedules itself for the next one. The call after the last hit
// finds the index equal to the number of hits, books the loot of the round as a whole and lets the
// chain end; a round without hits gets there on its first call.
void ArmyResultAnimationView::proceedHitPack() {
    const int k = hitIndex_;
    const pb::fight::Round& round = fightData_.rounds(currentRound_);
    if (k >= round.hits_size()) {
        setStealForRound(round, true);
        if (currentRound_ == lastRound()) {
            showResult(false);
        }
        return;
    }
    const pb::fight::Hit& hit = round.hits(k);
    for (const auto& pack : hit.hitpacks()) {
        ArmyResultColumn* attacker = nullptr;
        ArmyResultColumn* target = nullptr;
        for (ArmyResultColumn& column : columns_) {
            if (column.getID() == pack.columnid()) {
                attacker = &column;
            } else if (column.getID() == pack.targetcolumnid()) {
                target = &column;
            }
        }
        // A pack that names an unknown column, or one column as both striker and target, is passed
        // over; the rest of the hit and its loot still count.
        if (attacker == nullptr || target == nullptr) {
            continue;
        }
        ArmyResultAnimationCell* cell = cellOf(attacker->getID());
        // Ends a glide or an earlier lunge, and the cell is then set on its exact place below, so
        // the new lunge neither starts from nor returns to a point in between.
        cell->stopAllActions();
        const engine::Point from = getPositionForColumn(*attacker);
        const engine::Point to = getPositionForColumn(*target);
        const engine::Point way = to - from;
        const float length = std::hypot(way.x, way.y);
        cell->setPosition(from);
        // Two columns on one cell have no direction to lunge in.
        if (length > 0) {
            // Scales the way to a fixed length, so near and far targets get the same lunge. For a
            // way of (30, 40), 50 long, at scale 1 the factor is 10 / 50 = 0.2 and the lunge is
            // (6, 8), which is 10 long.
            const engine::Point lunge = from + way * (kLungeLength * layoutScale() / length);
            cell->runAction(engine::action::sequence({engine::action::moveTo(kLungeSeconds, lunge),
                                                      engine::action::call(this, &ArmyResultAnimationView::onLungeHit),
                                                      engine::action::moveTo(kLungeSeconds, from)}));
        } else {
            playHit();
        }
        target->onHit(pack, true);
        // The bonus is passed on only when both columns share the same x.
        if (attacker->getX() == target->getX()) {
            target->onHitBonus(pack);
        }
        updateStrenght();
    }
    // Advanced before the next call is scheduled; that call finds its hit through this index
    // alone.
    hitIndex_ = k + 1;
    runAction(engine::action::sequence(
        {engine::action::delay(kBetweenHits), engine::action::call(this, &ArmyResultAnimationView::proceedHitPack)}));
    setStealForHit(hit, true);
}

// Gives the button its play look again and stops its actions. Those actions are the autoplay
// timer, so this is also what breaks the chain of rounds; the hits of the current round go on, as
// they run on the view.
void ArmyResultAnimationView::resetPlayButton() {
    ContentManager& content = ContentManager::current();
    playButton_->setBackground(content.scale9Sprite("button_play.png"));
    playButton_->setBackground(content.scale9Sprite("button_play_over.png"), engine::ControlState::Highlighted);
    playButton_->stopAllActions();
}

void ArmyResultAnimationView::onNextRound() {
    if (TutorialLayer::sharedController()->getIsPlayed()) {
        return;
    }
    // A step by hand ends autoplay first, or its pending timer could turn the page once more soon
    // after.
    if (isAutoPlay_) {
        isAutoPlay_ = false;
        resetPlayButton();
    }
    if (currentRound_ < lastRound()) {
        switchToRound(currentRound_ + 1);
    }
}

void ArmyResultAnimationView::onPrevRound() {
    if (TutorialLayer::sharedController()->getIsPlayed()) {
        return;
    }
    if (isAutoPlay_) {
        isAutoPlay_ = false;
        resetPlayButton();
    }
    if (currentRound_ >= 1) {
        switchToRound(currentRound_ - 1);
    }
}

// Toggles autoplay; ignored while the tutorial plays. Pausing does not freeze the round: it is set
// up again from its start and plays its hits, but no next round follows.
void ArmyResultAnimationView::onPlayButtonPress() {
    if (TutorialLayer::sharedController()->getIsPlayed()) {
        return;
    }
    isAutoPlay_ = !isAutoPlay_;
    if (!isAutoPlay_) {
        resetPlayButton();
        switchToRound(currentRound_);
        return;
    }
    ContentManager& content = ContentManager::current();
    playButton_->setBackground(content.scale9Sprite("button_pause.png"));
    playButton_->setBackground(content.scale9Sprite("button_play_over.png"), engine::ControlState::Highlighted);
    // proceedRoundAnimation adds 1 before it shows a round, so going back by one makes it begin
    // with the round now on screen. From round 0 this passes through -1 and comes back to 0.
    currentRound_ -= 1;
    proceedRoundAnimation();
}

void ArmyResultAnimationView::onReplayButtonPress() {
    wasReplayed_ = true;
    // onPlayButtonPress flips this flag, so it has to be false here for the press to start
    // autoplay and not pause it. With currentRound_ at 0, the replay then begins with round 0.
    isAutoPlay_ = false;
    currentRound_ = 0;
    if (TutorialLayer::sharedController()->getIsPlayed()) {
        return;
    }
    onPlayButtonPress();
    // A fight against an empty garrison has its line-up alone, which is gone again within a second: without a word
    // the press would look as if it did nothing.
    const bool struck =
        std::ranges::any_of(fightData_.rounds(), [](const pb::fight::Round& round) { return round.hits_size() > 0; });
    if (!struck) {
        Client::sharedInstance()->getPopupMessageCenter()->addMessage({.text = locString(kNoBlowText)});
    }
}

// One link of the autoplay chain: steps to the next round and arranges its own next call. When
// that call finds the last round already on screen, it switches autoplay off and restores the
// button.
void ArmyResultAnimationView::proceedRoundAnimation() {
    if (currentRound_ < lastRound() && isAutoPlay_) {
        currentRound_ += 1;
        const float length = switchToRound(currentRound_);
        // A round of 4.2 s is followed by the next one after 4.6 s. The timer runs on the button
        // so that switchToRound, which stops the view's actions, and resetPlayButton, which stops
        // the button's, each end only their own chain.
        playButton_->runAction(
            engine::action::sequence({engine::action::delay(length + kAutoPlayPause),
                                      engine::action::call(this, &ArmyResultAnimationView::proceedRoundAnimation)}));
    } else if (currentRound_ == lastRound() && isAutoPlay_) {
        isAutoPlay_ = false;
        resetPlayButton();
    }
}
