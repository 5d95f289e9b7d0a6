/*
 * Runs the social sign-in strategies against scripted Java methods and checks which outcomes reach
 * the login callback, and in what order. make() wires a strategy to a callback that records each
 * outcome as text. Tests then start a login, play the platform's answer by hand and collect the
 * records with takeOutcomes, which also clears them for the next step.
 */
#include <gmock/gmock.h>

#include "app/native/Natives.h"
#include "logic/platform/JavaClasses.h"
#include "logic/platform/social/VKConnector.h"
#include "screens/social/SocialStrategyOAuth.h"
#include "support/ViewTest.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

class SocialStrategyTest : public ViewTest {
protected:
    SocialStrategyTest() {
        // One string stands for the whole web view: the strategy writes its address there, and a
        // test overwrites it to act as the provider's redirect.
        java().defineInstance(javaClass::kWebViewHelper, "getUrl", [this] { return address_; });
        java().defineInstance(javaClass::kWebViewHelper, "updateUrl",
                              [this](const std::string& url) { address_ = url; });
    }

    template <class Strategy>
    engine::Ref<Strategy> make() {
        auto strategy = engine::makeRef<Strategy>();
        strategy->setTarget(scene_);
        strategy->setLoginCallback({scene_.get(), [this](int code, const std::string& id, const std::string& token) {
                                        // The callback's code is the index here, so it must be 0,
                                        // 1 or 2. Id and token are joined without a separator,
                                        // which is why tests pass an id such as "id," to keep the
                                        // two apart.
                                        constexpr const char* kCodes[] = {"success ", "error", "closed"};
                                        outcomes_.push_back(kCodes[code] + id + token);
                                    }});
        return strategy;
    }

    // Outcomes may arrive a little after the call that caused them, so time is advanced first.
    std::vector<std::string> takeOutcomes() {
        advance(0.2);
        return std::exchange(outcomes_, {});
    }

    std::string address_;
    std::vector<std::string> outcomes_;
};

TEST_F(SocialStrategyTest, TheWebSignInReadsItsResultByExactName) {
    // An error wins over a code, even when it stands in the fragment. The last address yields
    // nothing: its code=1 belongs to the path, error_code is not error, and code=2 is part of the
    // value of next.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"http://host/blank.html#access_token=abc&expires_in=0", {"success abc", "closed"}},
        {"http://host/?state=1&code=xyz#rest", {"success xyz", "closed"}},
        {"http://host/?error=denied&error_code=4", {"error", "closed"}},
        {"http://host/?code=xyz#error=late", {"error", "closed"}},
        {"http://host/code=1?error_code=4&next=/?code=2", {}},
    };
    auto strategy = make<SocialStrategyOAuth>();
    strategy->setProvider(go::AP_VK);
    for (const auto& [redirect, expected] : cases) {
        strategy->Login();
        EXPECT_THAT(address_, HasSubstr("/authorize?client_id=sandbox-vk&scope=notify&redirect_uri="));
        address_ = redirect;
        strategy->webViewDidFinishLoad();
        EXPECT_EQ(takeOutcomes(), expected) << redirect;
        // Without a result the window stays open, so the player can go on signing in.
        EXPECT_EQ(driver_.shows("AdvancedWindow"), expected.empty()) << redirect;
    }

    // The last case left its window open. Releasing the strategy takes the window away and still
    // reports "closed".
    strategy = nullptr;
    EXPECT_THAT(takeOutcomes(), ElementsAre("closed"));
    EXPECT_FALSE(driver_.shows("AdvancedWindow"));
}

TEST_F(SocialStrategyTest, VKGivesUpAtTheEleventhAttemptAndThenStartsOver) {
    // A device whose connects never answer, unlike the desktop's, which answers each with a disconnection.
    java().define(javaClass::kPlayUtils, "connectToVK", [] {});
    const auto strategy = make<SocialStrategyVK>();
    for (int attempt = 0; attempt < 10; ++attempt) {
        strategy->Login();
    }
    EXPECT_THAT(takeOutcomes(), IsEmpty());
    // The eleventh login reports the error without connecting and resets the count, so the twelfth
    // connects again. That makes 10 + 1 = 11 connects for twelve logins.
    strategy->Login();
    strategy->Login();
    EXPECT_THAT(takeOutcomes(), ElementsAre("error"));
    EXPECT_EQ(java().callsTo(javaClass::kPlayUtils, "connectToVK").size(), 11u);

    VKConnector::getInstance()->setUserIDandAccessToken("id,", "token");
    VKConnector::getInstance()->onServerTime(0);
    EXPECT_THAT(takeOutcomes(), ElementsAre("success id,token"));
}

TEST_F(SocialStrategyTest, TheGameServicesAnswerOnce) {
    // The request does nothing by itself, so the outcome can come only from the tokenReceived call
    // below.
    java().define(javaClass::kPlayUtils, "requestGetToken", [] {});
    const auto strategy = make<SocialStrategyGP>();
    strategy->Login();
    EXPECT_THAT(takeOutcomes(), IsEmpty());
    native::tokenReceived("id,", "token");
    EXPECT_THAT(takeOutcomes(), ElementsAre("success id,token"));
}

}  // namespace
