/*
 * Checks that the avatar manager fetches a picture once for several views and notifies the views
 * that are still interested. The sandbox serves one image for each address under /faces/. Each
 * Portrait records what it is handed, so a test asks, settles and then reads the lists.
 */
#include <gmock/gmock.h>

#include "engine/render/Sprite.h"
#include "logic/content/AvatarContentManager.h"
#include "logic/content/DeliveryWorker.h"
#include "logic/core/Base64.h"
#include "logic/model/Client.h"
#include "sandbox/Sandbox.h"
#include "support/LogicTest.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr const char* kOnePixelPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ_pLvAAAAAElFTkSuQmCC";

struct Portrait : engine::Object {
    void onAvatar(engine::Sprite* sprite) {
        // The sprite's user object holds the address as the view asked for it, which shows which
        // request was answered.
        shown.push_back(sprite ? engine::unbox<std::string>(sprite->userObject()) : "no picture");
        // Runs in the middle of the notification, so a test can change the set of listeners at
        // that point.
        if (reaction) {
            reaction();
        }
    }

    std::vector<std::string> shown;
    std::function<void()> reaction;
};

class AvatarContentManagerTest : public LogicTest {
protected:
    AvatarContentManagerTest() {
        server_.onHttp("/faces/.*", sandbox::HttpReply{.body = base_64::base64_decode(kOnePixelPng)});
        go::StartUpInfo config;
        config.set_avatarurl(base_);
        Client::sharedInstance()->setConfig(config);
    }

    engine::Ref<Portrait> ask(const std::string& url) {
        auto view = engine::makeRef<Portrait>();
        avatars_->getAvatarFromUrl(url, view.get(), &Portrait::onAvatar);
        return view;
    }

    bool settle() {
        return runUntil([] { return !DeliveryWorker::hasRequestsInFlight(); });
    }

    sandbox::Sandbox server_;
    // Built from server_, which therefore has to be declared first.
    const std::string base_ = server_.baseUrl() + "/faces/";
    AvatarContentManager* avatars_ = Client::sharedInstance()->getAvatarContentManager();
};

}  // namespace

TEST_F(AvatarContentManagerTest, FetchesOnceForRelativeAndAbsoluteAddresses) {
    const auto relative = ask("12/34.png"), absolute = ask(base_ + "12/34.png");
    ASSERT_TRUE(settle());
    EXPECT_THAT(relative->shown, ElementsAre("12/34.png"));
    EXPECT_THAT(absolute->shown, ElementsAre(base_ + "12/34.png"));

    // The picture is known by now, so this view is served before ask returns. The first view is
    // still registered and hears of it a second time.
    EXPECT_THAT(ask("12/34.png")->shown, ElementsAre("12/34.png"));
    EXPECT_EQ(relative->shown.size(), 2u);
    EXPECT_EQ(server_.httpRequests().size(), 1u);
    // An address not yet fetched shows nothing right away.
    EXPECT_THAT(ask("56/34.png")->shown, IsEmpty());
}

TEST_F(AvatarContentManagerTest, SkipsViewsThatLeaveOrDieMeanwhile) {
    auto first = ask("a.png"), removed = ask("a.png"), dying = ask("a.png"), last = ask("a.png");
    // Removes itself and a later view, and lets go of a third, while the manager is still going
    // through its listeners. The last view must be reached all the same.
    first->reaction = [&] {
        avatars_->removeListener(first);
        avatars_->removeListener(removed);
        dying.reset();
    };
    ASSERT_TRUE(settle());
    EXPECT_THAT(removed->shown, IsEmpty());
    EXPECT_THAT(last->shown, ElementsAre("a.png"));
}
