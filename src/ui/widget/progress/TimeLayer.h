#pragma once

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "engine/text/TextLayout.h"
#include "logic/model/ProcessCenter.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// A head text, an hourglass and a time; a stub text takes their place once the time has run out.
class TimeLayer : public engine::Layer, public engine::LayoutOwner, public ProcessCenter::ServerTimeListener {
public:
    enum class TimeType {
        Deadline = 0,         ///< A server time to count down to, first written at the clock's next step.
        Duration = 1,         ///< Shown once.
        DurationInPlace = 2,  ///< Shown once, leaving the parts where they are.
    };

    static TimeLayer* Load();

    bool init() override { return true; }

    void setTime(int64_t timeMs, TimeType type);
    /// `callback` is called once, when a deadline is still ahead but at most `thresholdMs` away.
    void setFuncTime(std::function<void()> callback, int64_t thresholdMs);

    void setLabel(const std::string& text);
    /// With an empty stub, a time that has run out reads "0".
    void setStubLabel(const std::string& text);
    void setFontColor(engine::Color color, bool headOnly = false);
    void setFntFile(const std::string& font);
    void setFntFileHead(const std::string& font);
    void setFntFileTime(const std::string& font);
    /// Which point of the line lies at its position.
    void setAlignment(engine::TextAlign alignment);
    void updateView();

    void onServerTime(int64_t) override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    /// Writes the time and measures the line again.
    void showTime(const std::string& text);
    void showStub(bool shown);

    engine::Label* headLabel_ = nullptr;
    engine::Label* timeLabel_ = nullptr;
    engine::Label* stubLabel_ = nullptr;
    engine::Sprite* hourglass_ = nullptr;
    int64_t time_ = 0;
    int64_t callbackThreshold_ = 0;
    std::function<void()> callback_;
};
