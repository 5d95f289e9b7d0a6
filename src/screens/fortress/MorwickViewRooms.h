#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "army.pb.h"
#include "morwick.pb.h"

#include "engine/base/Invocation.h"
#include "engine/base/Ref.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/model/army/ArmyCenterProtocol.h"
#include "logic/net/Router.h"

namespace engine {
class Button;
class Label;
class Layer;
class NineSlice;
class Sprite;
}  // namespace engine
namespace mclient {
class Army;
}
class MorwickModel;
class MultiColumnTableView;
class TimeLayer;

/// One room of a fortress: its picture, name, score and prizes, and how the player stands with it this period.
class MorwickViewCell : public engine::TableCell, public engine::LayoutOwner {
public:
    enum RoomState { RS_WIN = 0, RS_LOSE = 1, RS_OPEN = 2, RS_CLOSED = 3, RS_ATTACK = 4 };

    static constexpr size_t kMostPrizes = 12;

    static MorwickViewCell* Load();

    void setModel(const pb::morwick::MorwickRoomType& room, RoomState state, int value);
    const pb::morwick::MorwickRoomType& getModel() const { return room_; }
    RoomState getState() const { return state_; }
    int getValue() const { return value_; }
    void setAttackTime(int64_t serverTimeMs);
    bool isEnabled() const { return state_ == RS_OPEN; }
    void loadDetails();
    engine::Label* getTitleLabel() const { return labelTitle_; }
    size_t getPrizeCount() const { return prizeCount_; }
    /// Makes the card that tall, never shorter than its layout: the name keeps to its top and the prizes to its foot,
    /// and the picture and the score share the height between them.
    void fitHeight(float height);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void showPrizes();

    pb::morwick::MorwickRoomType room_;
    RoomState state_ = RS_CLOSED;
    int value_ = 0;
    size_t prizeCount_ = 0;

    engine::Layer* pictureLayer_ = nullptr;
    engine::Label* levelLabel_ = nullptr;
    engine::Layer* prizeLayer_ = nullptr;
    engine::Label* prizeHead_ = nullptr;
    engine::Label* labelTitle_ = nullptr;
    engine::Layer* looserLayer_ = nullptr;
    engine::Layer* winnerLayer_ = nullptr;
    engine::Layer* attackLayer_ = nullptr;
    TimeLayer* timeLayer_ = nullptr;
    engine::Sprite* spriteIconInfluence_ = nullptr;
    /// The card's own panel, and the layout's height and places, which every fit starts from.
    engine::NineSlice* panel_ = nullptr;
    engine::Size panelLayoutSize_;
    float layoutHeight_ = 0;
    std::vector<std::pair<engine::Node*, engine::Point>> layoutPlaces_;
};

/// The rooms tab of a fortress on the map: buying the fortress, resupplying it, and its rooms, three to a row. An open
/// room asks for its guards and hands them to the opener, which opens the attack on them.
class MorwickViewRooms : public Router::RouterListener,
                         public engine::LayoutOwner,
                         public engine::TableDataSource,
                         public engine::TableDelegate,
                         public mclient::ArmyCenterProtocol {
public:
    /// The layout gives the size.
    bool init() override { return true; }
    enum State { ST_PURCHASED = 0, ST_BUY = 1, ST_PEACE = 2 };
    enum AlertTag {
        kBuyForDiamonds = 10,
        kToShop = 11,
        kNoClan = 12,
        kNoRights = 13,
        kTooLate = 15,
        kBuyFirst = 16,
        kResupply = 17,
        kToArmyCentre = 18,
        kNoStorage = 19,
        kBuyBeforeTheEnd = 20,
    };

    static MorwickViewRooms* Load();

    MorwickViewRooms();
    ~MorwickViewRooms() override;

    void setModel(MorwickModel* model);
    MorwickModel* getModel() const { return model_; }
    void setWaitArmyToRoom(int64_t roomId) { waitArmyToRoom_ = roomId; }
    int64_t getWaitArmyToRoom() const { return waitArmyToRoom_; }
    void setOpenRoomCallback(engine::Invocation callback) { openRoomCallback_ = std::move(callback); }
    void setShopCallback(engine::Invocation callback) { shopCallback_ = std::move(callback); }
    void setOpenArmyCenterCallback(engine::Invocation callback) { openArmyCenterCallback_ = std::move(callback); }
    int64_t getCurrentRoom() const { return currentRoom_; }
    pb::army::Army getSelectedCaveArmy() const { return selectedArmy_; }
    State getState() const { return state_; }
    const std::vector<pb::morwick::MorwickRoomType>& getRooms() const { return rooms_; }
    MultiColumnTableView* getTable() const { return table_; }
    engine::Button* getStartButton() const { return startButton_; }
    TimeLayer* getTimeLayer() const { return timeLayer_; }
    engine::Button* getRenewButton() const { return renewButton_; }

    void loadDetails(bool keepOffset);
    void setState(State state);
    void updateTable(bool keepOffset);
    void clearTable() { rooms_.clear(); }

    void onStartButtonPress();
    void onRenewButtonPress();
    void alertHandler(int tag, engine::Object* sender);
    void onRoomTouched(MorwickViewCell* cell);

    size_t numberOfCellsInTableView(engine::TableView*) override { return rooms_.size(); }
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView*) override;
    void tableCellTouched(engine::TableView*, engine::TableCell* cell) override;

    void onArmyUpdate(mclient::Army* army) override { onArmyChange(army); }
    void onArmyAdd(mclient::Army* army) override { onArmyChange(army); }
    void onArmyRemove(mclient::Army* army) override { onArmyChange(army); }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onMorGetRoomArmy(const GameServer::rttiMsg& envelope);
    template <class Reply>
    void onRefusal(const GameServer::rttiMsg& envelope);
    void onArmyChange(mclient::Army* army);
    void showBuyPrice();
    /// The purchase once the player knows how little fighting is left: gold, or the missing gold for diamonds.
    void buyWithGold();
    /// Whether the fighting lasts long enough for a march to arrive, and, if it ends soon, says so first.
    /// `warned`: the player has been told that little time is left, and chose to buy.
    bool fightLeftAllowsBuying(bool warned = false);

    engine::Ref<MorwickModel> model_;
    std::vector<pb::morwick::MorwickRoomType> rooms_;
    std::map<int64_t, pb::morwick::FightRoomResult> todayResults_;
    std::map<int64_t, mclient::Army*> roomArmies_;
    int64_t currentRoom_ = -1;
    bool waitingForRoomArmy_ = false;
    pb::army::Army selectedArmy_;
    int64_t waitArmyToRoom_ = -1;
    State state_ = ST_PEACE;
    engine::Invocation openRoomCallback_;
    engine::Invocation shopCallback_;
    engine::Invocation openArmyCenterCallback_;
    engine::Ref<MultiColumnTableView> table_;

    engine::Layer* tableLayer_ = nullptr;
    TimeLayer* timeLayer_ = nullptr;
    engine::Label* labelTotal_ = nullptr;
    engine::Button* startButton_ = nullptr;
    engine::Button* renewButton_ = nullptr;
    engine::Node* priceNode_ = nullptr;
};
