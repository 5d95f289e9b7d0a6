/*
 * Checks how the browser window places and removes the platform's web view. The fixture stands in
 * for the Java helper: showing a page stores its rectangle in shown_, and removing it clears the
 * field, so an empty shown_ means that no page is up. The tests call native::pageFinish themselves
 * to report a loaded page.
 */
#include <gmock/gmock.h>

#include "app/native/Natives.h"
#include "logic/platform/JavaClasses.h"
#include "screens/settings/BrowserView.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"

namespace {

using javaClass::kWebViewHelper;

class BrowserViewTest : public ViewTest {
protected:
    BrowserViewTest() {
        java().defineInstance(kWebViewHelper, "displayWebView", [this](int32_t x, int32_t y, int32_t w, int32_t h) {
            shown_ = {x, y, w, h};
        });
        java().defineInstance(kWebViewHelper, "removeWebView", [this] { shown_.clear(); });
        java().defineInstance(kWebViewHelper, "updateUrl", [](const std::string&) {});
    }

    std::vector<int> shown_;
};

TEST_F(BrowserViewTest, WaitsForThePageAndTakesItAwayOnClosing) {
    BrowserView::Load()->setUrl("https://example.org");
    shot("browser");
    EXPECT_TRUE(driver_.shows("labelWait"));

    native::pageFinish();
    const engine::Rect area = driver_.wait("webRect").worldBoundingBox();
    EXPECT_FALSE(driver_.shows("labelWait"));
    const float scale = GraphicUtils::LayoutHelper::sharedInstance()->getScaleDPI();
    // The scene counts y from the bottom and the web view from the top, so y is turned over before
    // scaling: a scene height of 720, a top edge at 700 and a scale of 2 give 10.
    EXPECT_THAT(shown_, testing::ElementsAre(int(area.minX() / scale),
                                             int((scene_->contentSize().height - area.maxY()) / scale),
                                             int(area.size.width / scale), int(area.size.height / scale)));

    driver_.tap(engine::Point{5, 5});
    // A page that finishes after the window closed must not bring the web view back.
    native::pageFinish();
    driver_.advance(0.2f);
    EXPECT_FALSE(driver_.shows("BrowserView"));
    EXPECT_TRUE(shown_.empty());
}

TEST_F(BrowserViewTest, ASecondAddressOutlivesTheRemovalOfTheFirst) {
    BrowserView* browser = BrowserView::Load();
    browser->setUrl("https://example.org/1");
    browser->setUrl("https://example.org/2");
    // Gives the removal of the first page time to run; the second page's rectangle must survive
    // it.
    driver_.advance(0.2f);
    EXPECT_FALSE(shown_.empty());
    native::pageFinish();
    driver_.wait("webRect", 1);
    driver_.tap("closeButton");
    driver_.advance(0.2f);
}

}  // namespace
