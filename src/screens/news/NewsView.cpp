/*
 * Lists up to three articles and shows the selected one as a preview or as full text. loadNews()
 * sorts the articles of the static data and passes them to addNews(), which stores the texts by
 * article id and adds a row. A row's press comes back to selectNews(), which fills the preview and
 * the detail page together, so switching between them needs no further loading. Rows are placed
 * from nextCellY_, which gets its start in onLayoutLoaded().
 */
#include "screens/news/NewsView.h"

#include <algorithm>
#include <ctime>

#include "engine/control/Button.h"
#include "engine/control/ScrollView.h"
#include "engine/layout/LayoutRegistry.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/platform/Settings.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/news/NewsCell.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr TextId kHeaderText{40167882};
constexpr TextId kMoreText{42268192};
constexpr TextId kBackText{1392075};
constexpr TextId kMonthTexts[] = {28521, 28525, 28528, 28532, 28535, 28538, 28542, 28545, 28550, 28553, 28556, 28559};

constexpr size_t kMaxEntries = 3;
constexpr float kListTopMargin = 14;
constexpr float kFullTextHeight = 200;
constexpr engine::Color kBackColor{208, 189, 134};

const go::NewsArticleLocale* playersLocale(const go::NewsArticle& article) {
    const std::string& language = Settings::sharedInstance()->getLanguage();
    for (const auto& locale : article.locales()) {
        // With the language set to "uk", a "uk" or a "ru" text will do, whichever the article
        // lists first.
        if (locale.isocode() == language || (language == "uk" && locale.isocode() == "ru")) {
            return &locale;
        }
    }
    return nullptr;
}

std::string blankOut(std::string text, std::string_view characters) {
    // Each listed character becomes a space instead of being dropped, so words on both sides of a
    // line break stay apart: "a\r\nb" turns into "a", two spaces and "b".
    std::replace_if(
        text.begin(), text.end(), [=](char c) { return characters.find(c) != std::string_view::npos; }, ' ');
    return text;
}

}  // namespace

void registerNewsScreen() {
    engine::LayoutRegistry::instance().add<NewsView>("NewsView");
    engine::LayoutRegistry::instance().add<NewsCell>("NewsCell");
}

NewsView* NewsView::load() {
    return loadLayout<NewsView>("NewsView");
}

std::string NewsView::getDateString(int64_t ms) {
    const std::time_t seconds = ms / 1000;
    std::tm date{};
    // localtime_r gives null when the year cannot be represented; the row then has an empty date.
    if (!localtime_r(&seconds, &date)) {
        return {};
    }
    // tm_mon counts from 0, as the table's index does: day 7 with tm_mon 2 gives "07" and the
    // third month text.
    return (date.tm_mday < 10 ? "0" : "") + std::to_string(date.tm_mday) + " " + locString(kMonthTexts[date.tm_mon]);
}

void NewsView::bind(engine::Binder& layout) {
    layout.member("textureWindow", textureWindow_);
    layout.member("newsLayer", newsLayer_);
    layout.member("previewLayer", previewLayer_);
    layout.member("imageLayer", imageLayer_);
    layout.member("titleLabel", titleLabel_);
    layout.member("descriptionLabel", descriptionLabel_);
    layout.member("moreLabel", moreLabel_);
    layout.member("moreButton", moreButton_);
    layout.member("detailLayer", detailLayer_);
    layout.member("titleDetailLabel", titleDetailLabel_);
    layout.member("scrollView", scrollView_);
    layout.member("descriptionDetailLabel", descriptionDetailLabel_);
    layout.member("backButton", backButton_);
    layout.selector("onButtonMorePress", &NewsView::onButtonMorePress);
    layout.selector("onButtonBackPress", &NewsView::onButtonBackPress);
}

void NewsView::onLayoutLoaded() {
    assignTextureWindow(textureWindow_);
    textureWindow_->setTextHeader(locString(kHeaderText));
    // Rows run downwards from here. In a layer 300 high the first is placed at 286, and after a
    // row 60 high the next one at 226.
    nextCellY_ = newsLayer_->contentSize().height - kListTopMargin;

    descriptionLabel_->setBox(descriptionLabel_->contentSize());
    moreButton_->setTouchPriority(kFirstTouchPriority);
    moreLabel_->setText(locString(kMoreText));
    picture_ = engine::create<engine::Sprite>();
    picture_->setPosition(imageLayer_->contentSize().center());
    imageLayer_->addChild(picture_, kBottomZOrder);

    backButton_->setTouchPriority(kFirstTouchPriority);
    backButton_->setTitleFont(fonts::kBody);
    backButton_->setTitle(locString(kBackText));
    backButton_->setTitleColor(kBackColor);

    // One width serves both the scroll view and the label's wrapping, so the text can overflow
    // only downwards, the way the view scrolls.
    const float width = descriptionDetailLabel_->contentSize().width;
    scrollView_->setTouchPriority(kFirstTouchPriority);
    scrollView_->setViewSize({width, kFullTextHeight});
    scrollView_->setDirection(engine::ScrollDirection::Vertical);
    descriptionDetailLabel_->removeFromParent();
    descriptionDetailLabel_->setWrapWidth(width);
    scrollView_->setContainer(descriptionDetailLabel_);
}

void NewsView::loadNews() {
    newsLayer_->removeAllChildren();
    std::vector<const go::NewsArticle*> articles;
    for (const auto& [id, article] : StaticData::current().getNewsMap()) {
        if (article.nb()) {
            articles.push_back(&article);
        }
    }
    // Newest first, so the limit below drops the oldest articles.
    std::sort(articles.begin(), articles.end(), [](auto* a, auto* b) { return a->showtimems() > b->showtimems(); });
    for (const go::NewsArticle* article : articles) {
        // Counts rows, not articles tried. If the second of five articles has no text for the
        // player, it adds no row, and the first, third and fourth are shown.
        if (newsLayer_->childCount() < kMaxEntries) {
            addNews(*article);
        }
    }
}

void NewsView::addNews(const go::NewsArticle& article) {
    const go::NewsArticleLocale* locale = playersLocale(article);
    if (!locale) {
        return;
    }
    // Stored before the row can be selected, because selectNews() reads the texts from here. The
    // short text loses its line breaks, while the full text keeps "\n" and loses only "\r".
    news_[article.id()] = {locale->subject(), blankOut(locale->shortbody(), "\r\n"), blankOut(locale->body(), "\r"),
                           locale->baseresourcename() + ".png"};

    NewsCell* cell = NewsCell::load();
    cell->setIgnoresAnchor(false);
    cell->setNews(article.id(), getDateString(article.showtimems()), locale->subject());
    cell->setPosition({0, nextCellY_});
    cell->pressed.connect(this, &NewsView::selectNews);
    nextCellY_ -= cell->contentSize().height;
    newsLayer_->addChild(cell);
    // The first row selects itself. This has to follow addChild(), since selectNews() finds rows
    // by walking the layer's children.
    if (newsLayer_->childCount() == 1) {
        selectNews(article.id());
    }
}

void NewsView::selectNews(int64_t newsId) {
    // One pass both clears the former highlight and sets the new one. The reference cast throws on
    // a child of another type, so newsLayer_ may hold nothing but NewsCell rows.
    for (engine::Node* child : newsLayer_->children()) {
        auto& cell = dynamic_cast<NewsCell&>(*child);
        cell.activate(cell.getNewsId() == newsId);
        if (cell.getNewsId() == newsId) {
            showNews(news_[newsId]);
        }
    }
}

void NewsView::showNews(const News& news) {
    titleLabel_->setText(news.title);
    titleDetailLabel_->setText(news.title);
    descriptionLabel_->setText(news.shortText);
    descriptionDetailLabel_->setText(news.fullText);
    // The scroll view is shared by all articles, so a new text would otherwise open at the offset
    // where the last one was left.
    scrollView_->scrollToTop();
    if (engine::SpriteFrame* frame = ContentManager::current().spriteFrameInternal(news.picture)) {
        picture_->setFrame(frame);
    }
}

void NewsView::showDetailLayer(bool detail) {
    detailLayer_->setVisible(detail);
    previewLayer_->setVisible(!detail);
}

bool NewsView::stepBack() {
    // False means that the preview was already showing and nothing was changed here.
    if (!detailLayer_->isVisible()) {
        return false;
    }
    showDetailLayer(false);
    return true;
}
