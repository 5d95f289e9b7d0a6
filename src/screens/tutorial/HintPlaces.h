#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "screens/tutorial/HintPlacer.h"

/// The places that hints were given lately, by everything that their search read: a hint whose surroundings come back
/// as they were (the same step after a restart, a window that opens again) takes the place that the search gave then,
/// which is the place that it would give now.
class HintPlaces {
public:
    /// The place that `HintPlacer(screen, step).place(around, asked, papers, current)` gives.
    engine::Rect place(const engine::Rect& screen, float step, const HintPlacer::Surroundings& around,
                       const engine::Rect& asked, const HintPlacer::Papers& papers,
                       const std::optional<engine::Rect>& current);

    /// The places that the process has found so far, for all hints.
    static HintPlaces& shared();

private:
    static constexpr std::size_t kKept = 64;

    struct Search {
        engine::Rect screen;
        float step = 0;
        HintPlacer::Surroundings around;
        engine::Rect asked;
        HintPlacer::Papers papers;
        std::optional<engine::Rect> current;
        engine::Rect place;
    };

    std::deque<Search> searches_;
};
