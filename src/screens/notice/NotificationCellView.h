#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/core/TextId.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/notice/GameNotificationCenter.h"

class FaqGroup;

namespace engine {
class Label;
class Layer;
class NineSlice;
class Sprite;
}  // namespace engine

/// A row of the older notifications window, and of the settings' help list: an icon on the colour of its group, a
/// header and a text, a new mark, and a count or a countdown below.
class NotificationCellView : public engine::TableCell,
                             public engine::LayoutOwner,
                             public ProcessCenter::ServerTimeListener {
public:
    static constexpr int kTickMs = 100;

    static NotificationCellView* load();

    ~NotificationCellView() override;

    void reinitWithNotification(const GameNotification& notice);
    void reinitWithFaqGroup(const FaqGroup& group);
    const GameNotification& getGameNotification() const { return notice_; }

    /// Hides everything but the background, and stops the countdown.
    void clearCell();
    /// Counts down to that server time; a time that has passed shows nothing.
    void setTime(int64_t endMs);
    void onServerTime(int64_t nowMs) override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    /// Shows the counter line of the notice, if its type has one.
    void fillCounter(int64_t now);
    void showCounterHeader(TextId id);
    void showCount(const std::string& count);
    void showClock();

    GameNotification notice_;
    int64_t endMs_ = 0;
    /// Where the layout puts the header of a notice, over its text.
    float headerY_ = 0;

    engine::Ref<engine::NineSlice> spriteBack_;
    engine::Ref<engine::Sprite> spriteIconLeftBack_;
    engine::Ref<engine::Sprite> spriteIconLeft_;
    engine::Ref<engine::Label> labelHeader_;
    engine::Ref<engine::Label> labelText_;
    engine::Ref<engine::Label> labelTimeCountHeader_;
    engine::Ref<engine::Layer> layerTimeCount_;
    engine::Ref<engine::Sprite> spriteTimeCount_;
    engine::Ref<engine::Label> labelTimeCount_;
    engine::Ref<engine::Sprite> spriteIconRight_;
    engine::Ref<engine::Sprite> spriteNew_;
    /// The ground of the counter line, shown with it.
    engine::Ref<engine::NineSlice> counterBack_;
};
