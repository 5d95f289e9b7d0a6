/*
 * Changes the player's nickname and avatar, and serves the pictures of default avatars. A default
 * avatar is stored as a full address built on this run's base address, so refreshAvatar has to
 * rebuild it when that base changes; an avatar from elsewhere is kept as given.
 */
#include "sandbox/features/Profile.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/People.h"

namespace sandbox {
namespace {

const std::string kAvatarFolder = "/defavas/";
constexpr int kMostDoublings = 24;

void wear(Realm& realm, const std::string& file) {
    realm.user().mutable_sud_()->set_avatarurl(avatarAddress(realm, file));
}

// The first change is free, then the price doubles after every `step` changes. With price 100 and
// step 2, the second and third change cost 100, the fourth and fifth 200. A step of 0 or less
// keeps the price flat.
std::int64_t priceOfNewName(Realm& realm) {
    const auto& constants = realm.world().data.globalconstants(0);
    const int changes = realm.user().changenickcount();
    const std::int64_t step = constants.changenickpricestep();
    const auto doublings = step <= 0 ? 0 : std::min<std::int64_t>((changes - 1) / step, kMostDoublings);
    // Zero changes must be caught before the shift, as `doublings` can be -1 then.
    return changes <= 0 ? 0 : std::int64_t{constants.changenickprice()} << doublings;
}

void rename(Realm& realm, const std::string& name, proto::Update& update) {
    if (name.empty()) {
        throw Refusal{cm::INCORRECTNICK};
    }
    for (const auto& other : people(realm).locations()) {
        if (other.sud_().nickname() == name) {
            throw Refusal{cm::DUPLICATE};
        }
    }
    // The checks above come before the payment, so a name they refuse costs nothing, and the price
    // is worked out before the count rises.
    pay(realm, {{cm::DIAMOND, priceOfNewName(realm)}}, update);
    realm.user().set_nickname(name);
    realm.user().set_changenickcount(realm.user().changenickcount() + 1);
}

void changeNick(Realm& realm, const proto::ChangeNick_in& request, proto::ChangeNick_out& reply) {
    // Looked up before the rename, so an unknown avatar id is refused before diamonds are spent.
    const auto* avatar = findById(realm.world().data.defaultavatars(), request.avatarid());
    if (request.has_avatarid() && !avatar) {
        throw Refusal{cm::INCORRECTDATA};
    }
    go::User& user = realm.user();
    if (request.newnick() != user.nickname()) {
        rename(realm, request.newnick(), *reply.mutable_update());
    }
    if (avatar) {
        wear(realm, avatar->avatarurl());
    } else if (request.has_socialavatarurl()) {
        user.mutable_sud_()->set_avatarurl(request.socialavatarurl());
    }
    *user.mutable_sud_() = realm.profile();
    *reply.mutable_update()->mutable_user() = user;
}

// Only the last part of the path picks the file, and one that cannot be opened gives a 404.
HttpReply avatarPicture(Realm&, const HttpRequest& request) {
    std::ifstream file(VORN_ASSETS / std::filesystem::path(request.path).filename(), std::ios::binary);
    return file ? HttpReply{.body = {std::istreambuf_iterator<char>(file), {}}} : HttpReply{.status = 404};
}

}  // namespace

std::string avatarAddress(Realm& realm, const std::string& file) {
    return realm.config().dlurl() + kAvatarFolder + file;
}

void refreshAvatar(Realm& realm) {
    const std::string address = realm.user().sud_().avatarurl();
    const auto& avatars = realm.world().data.defaultavatars();
    // Keeps what follows the folder, such as avatar_3.png, and puts this run's address before it.
    if (const auto folder = address.find(kAvatarFolder); folder != std::string::npos) {
        wear(realm, address.substr(folder + kAvatarFolder.size()));
    } else if (address.empty() && !avatars.empty()) {
        wear(realm, avatars[0].avatarurl());
    }
}

void addProfile(Handlers& handlers) {
    handlers.on(changeNick);
    handlers.onHttp("/gdata" + kAvatarFolder + R"(avatar_\w+\.png)", avatarPicture);
}

}  // namespace sandbox
