#include "app/native/Natives.h"
#include "desktop/java/Classes.h"
#include "logic/ports/Popups.h"

namespace desktop::java {

/// Always signed out, of VK and of the game services. What others wait for is answered, with nothing.
void definePlayUtils(engine::JavaTable& table, const JavaSideOptions&) {
    using javaClass::kPlayUtils;
    using Text = const std::string&;

    // A connect is answered as a disconnect, so that no one waits for it.
    table.define(kPlayUtils, "connectToVK", [] {
        Popups::get().showMessage(noSignInText("VK"), engine::kWhite);
        native::setVKDisconnected();
    });
    table.define(kPlayUtils, "disconnectFromVK", native::setVKDisconnected);
    table.define(kPlayUtils, "requestFriendsVK", native::finaliseVKFriends);
    table.define(kPlayUtils, "inviteFriendVK", [](Text) { native::inviteVKFriendFinished(false); });

    table.define(kPlayUtils, "isSignedIn", [] { return false; });
    const auto sayUnavailable = [] { Popups::get().showMessage(noSignInText("Google"), engine::kWhite); };
    table.define(kPlayUtils, "beginUserInitiatedSignIn", [=](bool userInitiated, Text) {
        if (userInitiated) {
            sayUnavailable();
        }
        native::signInFailed();
    });
    table.define(kPlayUtils, "unlockAchievement", [](Text) {});
    // Only a player who links the account asks for a token.
    table.define(kPlayUtils, "requestGetToken", [=] {
        sayUnavailable();
        native::tokenFailed();
    });
    table.define(kPlayUtils, "requestFriends", native::friendListEnd);

    for (const char* method : {"requestUserIDVK", "requestIsVKClubMember", "joinToTheVKClub", "signOut"}) {
        table.define(kPlayUtils, method, [] {});
    }
}

}  // namespace desktop::java
