/*
 * Holds the walkers' strips in one constant table and picks one for a kind, a facing and a way of
 * moving. The table lives as long as the program, so a returned pointer stays valid and can be
 * compared to tell one strip from another, as AnimationMovingView does.
 */
#include "screens/city/walker/AnimationMovingSingle.h"

#include "engine/base/Random.h"

namespace {

using enum pb::walker::WalkerKeyType;

// Walking strips have a single row for each kind and facing. Two standing rows that share all
// three keys compete by weight: a standing WKT_RANK gets its stand strip twice as often as its
// incombat one.
constexpr AnimationMovingSingle kStrips[] = {
    {WKT_WARD, "peasant_walk_top_", AMD_TOP, AMT_WALK, 12, 10},
    {WKT_WARD, "peasant_walk_down_", AMD_DOWN, AMT_WALK, 12, 10},
    {WKT_WARD, "peasant_stand_top_", AMD_TOP, AMT_STAND, 10, 8},
    {WKT_WARD, "peasant_stand_down_", AMD_DOWN, AMT_STAND, 10, 8},
    {WKT_BRIDGE, "peasant2_walk_top_", AMD_TOP, AMT_WALK, 12, 10},
    {WKT_BRIDGE, "peasant2_walk_down_", AMD_DOWN, AMT_WALK, 12, 10},
    {WKT_BRIDGE, "peasant2_stand_top_", AMD_TOP, AMT_STAND, 10, 8},
    {WKT_BRIDGE, "peasant2_stand_down_", AMD_DOWN, AMT_STAND, 10, 8},
    {WKT_CLAN, "sage_walk_top_", AMD_TOP, AMT_WALK, 9, 10},
    {WKT_CLAN, "sage_walk_down_", AMD_DOWN, AMT_WALK, 9, 10},
    {WKT_CLAN, "sage_hands_up_top_", AMD_TOP, AMT_STAND, 15, 8},
    {WKT_CLAN, "sage_hands_up_down_", AMD_DOWN, AMT_STAND, 10, 8},
    {WKT_GLORY, "girl2_walk_top_", AMD_TOP, AMT_WALK, 10, 7},
    {WKT_GLORY, "girl2_walk_down_", AMD_DOWN, AMT_WALK, 10, 7},
    {WKT_GLORY, "girl2_fall_top_", AMD_TOP, AMT_STAND, 14, 10, 1, true},
    {WKT_GLORY, "girl2_fall_down_", AMD_DOWN, AMT_STAND, 14, 10, 1, true},
    {WKT_ROAD, "girl3_walk_top_", AMD_TOP, AMT_WALK, 10, 7},
    {WKT_ROAD, "girl3_walk_down_", AMD_DOWN, AMT_WALK, 10, 7},
    {WKT_ROAD, "girl3_fall_top_", AMD_TOP, AMT_STAND, 14, 10, 1, true},
    {WKT_ROAD, "girl3_fall_down_", AMD_DOWN, AMT_STAND, 14, 10, 1, true},
    {WKT_RANK, "warder_walk_top_", AMD_TOP, AMT_WALK, 5, 3},
    {WKT_RANK, "warder_walk_down_", AMD_DOWN, AMT_WALK, 6, 3},
    {WKT_RANK, "warder_stand_top_", AMD_TOP, AMT_STAND, 5, 3, 2},
    {WKT_RANK, "warder_stand_down_", AMD_DOWN, AMT_STAND, 5, 3, 2},
    {WKT_RANK, "warder_incombat_top_", AMD_TOP, AMT_STAND, 15, 10},
    {WKT_RANK, "warder_incombat_down_", AMD_DOWN, AMT_STAND, 15, 10},
};

}  // namespace

const AnimationMovingSingle* AnimationMovingSingle::getDrawData(pb::walker::WalkerKeyType kind,
                                                                AnimationMovingDirection direction,
                                                                AnimationMovingType movingType) {
    // A single pass draws by weight without adding up the weights first: each fitting strip
    // replaces the earlier choice with the chance of its weight in the total so far. For a
    // standing WKT_RANK the first row has 2 of 2 and is taken, then the second has 1 of 3, which
    // leaves the first with two thirds.
    const AnimationMovingSingle* chosen = nullptr;
    int total = 0;
    for (const AnimationMovingSingle& strip : kStrips) {
        if (strip.kind == kind && strip.direction == direction && strip.movingType == movingType) {
            total += strip.weight;
            if (engine::Random::integer(1, total) <= strip.weight) {
                chosen = &strip;
            }
        }
    }
    return chosen;
}
