#pragma once

#include <cstdint>
#include <string>

#include "common.pb.h"

#include "engine/base/Color.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/core/Timer.h"
#include "logic/model/tutorial/TutorialNodeFilter.h"

class KnoweledgeTableCell;

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

/// Forwards a research countdown's ticks to its row, which the timer must not hold.
class KnoweledgeCellTimeProtocol : public TimerListenerInterface {
public:
    explicit KnoweledgeCellTimeProtocol(KnoweledgeTableCell* cell) : cell_(cell) {}
    void onTimeChange(float time) override;

private:
    KnoweledgeTableCell* cell_;
};

/// One research of the academy: its picture, name and description, levels, effects, prices and time, and the buttons
/// that learn it, speed it up or cancel it. What it shows is decided by its owner.
class KnoweledgeTableCell : public engine::TableCell, public engine::LayoutOwner {
public:
    using LearnDelegate = engine::Delegate<KnoweledgeTableCell*>;

    static constexpr int kButtonTouchPriority = -2147483558;

    static KnoweledgeTableCell* Load();

    KnoweledgeTableCell();
    ~KnoweledgeTableCell() override;

    void setLearnDelegate(LearnDelegate delegate) { learnDelegate_ = std::move(delegate); }
    int64_t getKnowledgeId() const { return knowledgeId_; }
    void setKnowledgeId(int64_t id) { knowledgeId_ = id; }
    double getSorter() const { return sorter_; }
    void setSorter(double sorter) { sorter_ = sorter; }
    bool getPriceShortage() const { return priceShortage_; }
    void setPriceShortage(bool shortage) { priceShortage_ = shortage; }
    bool isRestricted() const { return restricted_; }

    engine::Button* getLearnButton() const { return learnButton_; }
    engine::Button* getSpeedupButton() const { return speedUpButton_; }
    engine::Button* getCancelButton() const { return cancelButton_; }
    engine::Layer* getCostLayer() const { return costLayer_; }
    engine::Layer* getCostLayerEnabled() const { return costLayerEnabled_; }
    engine::Label* getTimeLabel() const { return labelUpTime_; }
    engine::Label* getLevelLabel() const { return labelLevelFrom_; }
    Timer* getTimer() const { return timer_.get(); }

    void setLabelName(const std::string& text);
    void setLabelDescription(const std::string& text);
    void setLabelUpdateTime(const std::string& text);
    void setLevelLabel(const std::string& text);
    void flagIsVisible(bool visible);
    void setMaxIconVisible(bool visible);
    /// The level alone; the badge behind it shows when `from` is above 0.
    void setLevel(int level, int from);
    /// The level, an arrow and the next level, each with its badge when its number is above 0.
    void setLevel(int level, int from, int to);
    /// Only the first picture that exists is taken.
    void setPicture(const std::string& name);
    /// Slot 2 is the second price, any other the first. An amount of 0 or less only records the shortage.
    void addPrice(cm::Resource resource, int64_t amount, bool lacking, int slot);
    /// The bar of that index is made once and updated afterwards.
    void setStat(engine::Sprite* picture, const std::string& name, int64_t current, int64_t next, int64_t maximum,
                 int index, bool relative);
    /// The prices, with no countdown.
    void setCostLayer();
    /// The running research's look, counting `seconds` down.
    void setCostLayerEnabled(float seconds);
    void hideCostsLayers();
    /// A restricted row shows the text in place of the learn button. Restricting again keeps the first text.
    void setRestrict(bool restricted, const std::string& text);
    void setLocStrButtons(const std::string& learn, const std::string& speedUp, const std::string& cancel);

    void onTimeChange(float time);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void learnButtonPress();
    void stopCountdown();
    void getKnoweledgeCell(TutorialNodeFilter filter, engine::Ref<engine::Node>& node);

    engine::Label* labelName_ = nullptr;
    engine::Label* labelDescription_ = nullptr;
    engine::Label* labelUpdateTime_ = nullptr;
    engine::Label* labelUpTime_ = nullptr;
    engine::Label* labelRestrict_ = nullptr;
    engine::Label* priceLabel1_ = nullptr;
    engine::Label* priceLabel2_ = nullptr;
    engine::Label* labelLevelFrom_ = nullptr;
    engine::Label* labelLevelTo_ = nullptr;
    engine::Layer* statsLayer_ = nullptr;
    engine::Layer* pictureLayer_ = nullptr;
    engine::Layer* costLayerEnabled_ = nullptr;
    engine::Layer* costLayer_ = nullptr;
    engine::Button* learnButton_ = nullptr;
    engine::Button* speedUpButton_ = nullptr;
    engine::Button* cancelButton_ = nullptr;
    engine::Node* pricePic1_ = nullptr;
    engine::Node* pricePic2_ = nullptr;
    engine::Sprite* maxIcon_ = nullptr;
    engine::Sprite* spriteBackLevelFrom_ = nullptr;
    engine::Sprite* spriteBackLevelTo_ = nullptr;
    engine::Sprite* spriteArrow_ = nullptr;

    LearnDelegate learnDelegate_;
    int64_t knowledgeId_ = 0;
    engine::Ref<Timer> timer_;
    engine::Ref<KnoweledgeCellTimeProtocol> timerListener_;
    bool priceShortage_ = false;
    engine::Sprite* picture_ = nullptr;
    bool restricted_ = false;
    double sorter_ = 0;
    engine::Color priceColor_;
};
