#pragma once

#include <cstdint>
#include <map>

#include "static.pb.h"

#include "logic/rules/StaticData.h"

/// What a building's new level gives, by kind: of two steps for the level the last counts, and of two prizes of one
/// kind the first. Prizes for the social networks are left out.
std::map<StaticData::ObjectKey, int64_t> levelPrizesOf(const go::UpdateObject& levelUp);
