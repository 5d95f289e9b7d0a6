/*
 * Helpers that fill the labels and plates of the map: text colours by the owner's relation to the
 * player, the avatar with its frame, and the rank icon. They keep no state and work on nodes
 * passed in by the caller. An avatar layer first gets the spinner, which placeAvatar later
 * replaces with the picture.
 */
#include "screens/map/location/MapLabels.h"

#include "engine/input/Layer.h"
#include "engine/render/Sprite.h"
#include "logic/model/Client.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/rules/StaticData.h"
#include "screens/map/location/MapLocationView.h"
#include "ui/widget/progress/SpinnerComponent.h"

namespace mapLabel {

namespace {

constexpr Colours kFriendly{{130, 255, 39}, {13, 149, 0}};
constexpr Colours kOther{{255, 0, 0}, {209, 34, 0}};
constexpr char kAvatarFrame[] = "avatar_bg.png";
// The frame is wider than the avatar's room by this factor: 115 for a room of 100.
constexpr float kFrameOverhang = 1.15f;

}  // namespace

bool isFriendly(const cm::ShortUserData& owner) {
    Client* client = Client::sharedInstance();
    if (owner.id() == client->getUser().id()) {
        return true;
    }
    // HasGuild is tested before the ids are compared, so a player without a clan is friendly only
    // to himself.
    const MyGuild* guild = client->getMyGuild();
    return guild->HasGuild() && guild->getGuild().guild().id() == owner.guildid();
}

Colours coloursFor(const cm::ShortUserData& owner) {
    return isFriendly(owner) ? kFriendly : kOther;
}

void showSpinner(engine::Layer& avatarLayer) {
    auto* spinner = SpinnerComponent::Load();
    spinner->setPosition(avatarLayer.contentSize().center());
    avatarLayer.addChild(spinner);
    spinner->playAnimation();
}

void placeAvatar(engine::Layer& avatarLayer, engine::Sprite* picture) {
    // Without a usable picture the layer is left untouched, so a spinner keeps showing. The size
    // test also prevents a division by zero below.
    if (!picture) {
        return;
    }
    const auto [width, height] = picture->contentSize();
    if (width <= 0 || height <= 0) {
        return;
    }
    const engine::Size room = avatarLayer.contentSize();
    const engine::Rect rect = picture->textureRect();
    // Cuts the longer side down to a centred square and scales by the shorter one. A picture of
    // 100 by 160 in a room of 50 by 50 loses 30 at either end and is drawn at scale 0.5.
    if (width < height) {
        picture->setScale(room.width / width);
        picture->setTextureRect({rect.origin.x, rect.origin.y + (height - width) / 2, width, width});
    } else if (width > height) {
        picture->setScale(room.height / height);
        picture->setTextureRect({rect.origin.x + (width - height) / 2, rect.origin.y, height, height});
    } else {
        picture->setScale(room.height / height);
    }
    picture->setPosition(room.center());
    // Takes away the spinner or an earlier avatar with its frame.
    avatarLayer.removeAllChildren();
    avatarLayer.addChild(picture);
    if (engine::Sprite* frame = MapLocationTouchView::pictureIfAny(kAvatarFrame)) {
        frame->setScale(room.width * kFrameOverhang / frame->contentSize().width);
        frame->setPosition(room.center());
        avatarLayer.addChild(frame);
    }
}

void showRank(engine::Node& rankNode, int rank) {
    const go::RankLevel* level = StaticData::find(StaticData::current().getRankMap(), rank);
    // A rank without a record or picture name adds nothing. Older icons are not removed here, so
    // the caller empties the node first.
    if (!level || level->baseresourcename().empty()) {
        return;
    }
    if (engine::Sprite* icon = MapLocationTouchView::pictureIfAny(level->baseresourcename() + ".png")) {
        rankNode.addChild(icon);
    }
}

}  // namespace mapLabel
