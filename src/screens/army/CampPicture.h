#pragma once

namespace engine {
class Sprite;
}
namespace go {
class TowerType;
}

/// The picture of a camp or cave type as the attack window and the replay show it: its own picture, or, for a type
/// that the map draws from its parts, the ground and walls of its level with their front laid over them as the map
/// lays it. Null where neither exists.
engine::Sprite* campPicture(const go::TowerType& camp);
