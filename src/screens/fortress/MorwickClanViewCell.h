#pragma once

#include <cstdint>
#include <set>
#include <utility>

#include "common.pb.h"

#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/model/ProcessCenter.h"

namespace engine {
class Button;
class Label;
class Layer;
class NineSlice;
}  // namespace engine
class MorwickModel;
class TimeLayer;

/// One fortress type of the event: its name and picture, what a fortress of it costs and gives, and how the player's
/// clan stands with it in this phase. The clan fortress window handles its three buttons.
class MorwickClanViewCell : public engine::TableCell,
                            public engine::LayoutOwner,
                            public ProcessCenter::ServerTimeListener {
public:
    enum MorwickState {
        MS_NOT_STARTED = 0,
        MS_OPENED = 1,
        MS_PAID = 2,
        MS_IN_PRIZE = 3,
        MS_PRIZE_TAKEN = 4,
        MS_LOST = 5,
        MS_NO_FIGHT = 6,
    };

    static MorwickClanViewCell* load();

    ~MorwickClanViewCell() override;

    void initWithTypeOnly(int64_t typeId);
    void updateView();
    void setState(MorwickState state);
    MorwickState getState() const { return status_; }
    /// The location id of the clan's fortress of this type, or -1.
    int64_t getMorwickId() const;
    int64_t getTypeId() const { return typeId_; }
    int getQuality() const { return quality_; }
    const std::set<std::pair<cm::ObjectType, int64_t>>& getDropIcons() const { return dropIcons_; }

    engine::Button* getButtonGo() const { return buttonGo_; }
    engine::Button* getButtonAward() const { return buttonAward_; }
    engine::Button* getButtonResult() const { return buttonResult_; }

    void onServerTime(int64_t nowMs) override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void buildDescription();
    void buildScoreLines();
    void stopListening();

    int64_t typeId_ = -1;
    MorwickModel* clanMorwick_ = nullptr;
    int priceInGold_ = 0;
    int quality_ = 0;
    std::set<std::pair<cm::ObjectType, int64_t>> dropIcons_;
    int winnerScore_ = 0;
    MorwickState status_ = MS_NO_FIGHT;
    bool listening_ = false;
    engine::Label* goLabel_ = nullptr;

    engine::NineSlice* spriteFlag_ = nullptr;
    engine::NineSlice* spriteFlagRed_ = nullptr;
    engine::NineSlice* spriteFlagGreen_ = nullptr;
    engine::Label* labelTitle_ = nullptr;
    engine::Node* nodeIcon_ = nullptr;
    engine::Layer* layerDescription_ = nullptr;
    engine::Layer* layerCoordinates_ = nullptr;
    engine::Label* labelX_ = nullptr;
    engine::Label* labelY_ = nullptr;
    engine::Button* buttonGo_ = nullptr;
    engine::Button* buttonAward_ = nullptr;
    engine::Button* buttonResult_ = nullptr;
    TimeLayer* layerAwardTime_ = nullptr;
};

/// One fortress of the chosen type: where it stands, how many clans fight for it and how long a march there takes.
class MorwickClanViewTargetCell : public engine::TableCell, public engine::LayoutOwner {
public:
    static MorwickClanViewTargetCell* load();

    void initXY(int x, int y, int clansCount);
    int getX() const { return x_; }
    int getY() const { return y_; }
    float getMarchSeconds() const { return marchSeconds_; }
    engine::Button* getButtonAction() const { return buttonAction_; }

    /// The march from the current city to (x, y), bounded by the event's shortest and longest.
    static float marchSecondsTo(int x, int y);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    int x_ = 0;
    int y_ = 0;
    float marchSeconds_ = 0;
    engine::Button* buttonAction_ = nullptr;
    engine::Label* labelX_ = nullptr;
    engine::Label* labelY_ = nullptr;
    engine::Label* fightClanLabel_ = nullptr;
    TimeLayer* timer_ = nullptr;
};
