/*
 * Keeps the results of recent placement searches, so that an identical request is answered without
 * running HintPlacer again. The stored inputs are compared one by one with those asked for; on a
 * miss the search runs, and its inputs and result go to the front of the deque. Any further input
 * that the search comes to read has to join both the record and the comparison, or a stale place
 * would be returned.
 */
#include "screens/tutorial/HintPlaces.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

using engine::Rect;

namespace {

/// Bit for bit, so that no zero of the other sign or other rounding hides a difference.
template <class T>
bool same(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <class T>
bool same(const std::vector<T>& a, const std::vector<T>& b) {
    // The empty case is set apart because data() may be null there, which memcmp does not allow
    // even for a length of zero.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool same(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    return a.has_value() == b.has_value() && (!a || same(*a, *b));
}

}  // namespace

Rect HintPlaces::place(const Rect& screen, float step, const HintPlacer::Surroundings& around, const Rect& asked,
                       const HintPlacer::Papers& papers, const std::optional<Rect>& current) {
    const auto found = std::find_if(searches_.begin(), searches_.end(), [&](const Search& search) {
        return same(search.screen, screen) && same(search.step, step) && same(search.asked, asked) &&
               same(search.current, current) && same(search.around.subject, around.subject) &&
               search.papers.layoutPapers == papers.layoutPapers && same(search.papers.sizes, papers.sizes) &&
               same(search.papers.lines, papers.lines) &&
               std::equal(std::begin(search.around.areas), std::end(search.around.areas), std::begin(around.areas),
                          [](const std::vector<Rect>& a, const std::vector<Rect>& b) { return same(a, b); });
    });
    if (found != searches_.end()) {
        return found->place;
    }
    const Rect place = HintPlacer(screen, step).place(around, asked, papers, current);
    searches_.push_front({screen, step, around, asked, papers, current, place});
    // A hit does not move its entry, so the oldest search leaves first, however often it was used:
    // the 65th new one brings the size to 65 and drops the first.
    if (searches_.size() > kKept) {
        searches_.pop_back();
    }
    return place;
}

HintPlaces& HintPlaces::shared() {
    static HintPlaces places;
    return places;
}
