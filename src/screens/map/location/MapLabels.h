#pragma once

#include "common.pb.h"

#include "engine/base/Color.h"

namespace engine {
class Layer;
class Node;
class Sprite;
}  // namespace engine

/// What the labels over cities and camps share: who counts as a friend, and how an avatar and a rank are shown.
namespace mapLabel {

struct Colours {
    engine::Color nick;
    engine::Color clan;
};

/// The player and the player's clan mates are friends.
bool isFriendly(const cm::ShortUserData& owner);
Colours coloursFor(const cm::ShortUserData& owner);

/// A turning wheel in the middle of the layer, until the avatar comes.
void showSpinner(engine::Layer& avatarLayer);
/// Cuts the middle square of the picture, fills the layer with it and frames it. Null changes nothing.
void placeAvatar(engine::Layer& avatarLayer, engine::Sprite* picture);
/// The rank's icon, when the rank has one.
void showRank(engine::Node& rankNode, int rank);

}  // namespace mapLabel
