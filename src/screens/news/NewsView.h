#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "ui/widget/window/TextureWindow.h"

namespace engine {
class ScrollView;
class SystemLabel;
}  // namespace engine

namespace go {
class NewsArticle;
}

/// The three newest articles in the player's language: a list, a preview of the selected one, and its full text.
class NewsView : public engine::Layer, public engine::LayoutOwner, public TextureWindowLayer {
public:
    static NewsView* load();
    /// "07 March", by the device's calendar.
    static std::string getDateString(int64_t ms);

    /// Fills the list from the static data, and selects its first entry.
    void loadNews();
    /// Does nothing for an article that has no text in the player's language.
    void addNews(const go::NewsArticle& article);
    void selectNews(int64_t newsId);
    void showDetailLayer(bool detail);
    /// The back key leaves the full text for the preview, as the page's own Back does.
    bool stepBack() override;

private:
    struct News {
        std::string title;
        std::string shortText;
        std::string fullText;
        std::string picture;
    };

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void showNews(const News& news);
    void onButtonMorePress() { showDetailLayer(true); }
    void onButtonBackPress() { showDetailLayer(false); }

    float nextCellY_ = 0;
    std::map<int64_t, News> news_;

    engine::Ref<TextureWindow> textureWindow_;
    engine::Ref<engine::Layer> newsLayer_;
    engine::Ref<engine::Layer> previewLayer_;
    engine::Ref<engine::Layer> imageLayer_;
    engine::Ref<engine::Sprite> picture_;
    engine::Ref<engine::Label> titleLabel_;
    engine::Ref<engine::SystemLabel> descriptionLabel_;
    engine::Ref<engine::Label> moreLabel_;
    engine::Ref<engine::Button> moreButton_;
    engine::Ref<engine::Layer> detailLayer_;
    engine::Ref<engine::Label> titleDetailLabel_;
    engine::Ref<engine::ScrollView> scrollView_;
    engine::Ref<engine::Label> descriptionDetailLabel_;
    engine::Ref<engine::Button> backButton_;
};

void registerNewsScreen();
