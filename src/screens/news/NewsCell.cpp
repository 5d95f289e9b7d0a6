/*
 * Builds a news row from its layout, fills in an article's date and title, and switches its
 * highlight. The id kept by setNews() is what a press sends out through `pressed`.
 */
#include "screens/news/NewsCell.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"

NewsCell* NewsCell::load() {
    return loadLayout<NewsCell>("NewsCell");
}

void NewsCell::bind(engine::Binder& layout) {
    layout.member("dateLabel", dateLabel_);
    layout.member("titleLabel", titleLabel_);
    layout.member("activeLabel", activeLabel_);
    layout.member("pressButton", pressButton_);
    layout.selector("onButtonPress", &NewsCell::onButtonPress);
}

void NewsCell::onLayoutLoaded() {
    // Must be read before activate(false), which paints the title with it: the date label's layout
    // colour doubles as the unselected title colour.
    inactiveColor_ = dateLabel_->color();
    pressButton_->setTouchPriority(kFirstTouchPriority);
    activate(false);
    setNews(0, "", "");
}

void NewsCell::setNews(int64_t newsId, const std::string& date, const std::string& title) {
    newsId_ = newsId;
    dateLabel_->setText(date);
    titleLabel_->setText(title);
}

void NewsCell::activate(bool active) {
    activeLabel_->setVisible(active);
    titleLabel_->setColor(active ? engine::kWhite : inactiveColor_);
}
