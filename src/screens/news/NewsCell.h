#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Signal.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

/// One entry of the news list: the date and the title of an article.
class NewsCell : public engine::Layer, public engine::LayoutOwner {
public:
    static NewsCell* load();

    void setNews(int64_t newsId, const std::string& date, const std::string& title);
    int64_t getNewsId() const { return newsId_; }
    /// Marks the entry as the selected one.
    void activate(bool active);

    /// With the article's id.
    engine::Signal<int64_t> pressed;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onButtonPress() { pressed.emit(newsId_); }

    int64_t newsId_ = 0;
    engine::Color inactiveColor_;
    engine::Ref<engine::Label> dateLabel_;
    engine::Ref<engine::Label> titleLabel_;
    engine::Ref<engine::Label> activeLabel_;
    engine::Ref<engine::Button> pressButton_;
};
