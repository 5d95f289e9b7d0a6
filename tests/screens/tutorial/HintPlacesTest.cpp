/*
 * Checks that one HintPlaces, asked again and again, answers just as a fresh HintPlacer would. A
 * Search holds one set of inputs and can run them both ways; the test takes turns between the
 * first search and copies that differ in one input, so a place kept for the wrong inputs shows up.
 */
#include <gtest/gtest.h>

#include "screens/tutorial/HintPlaces.h"

namespace {

using engine::Rect;

/// One search's inputs: what a kept place must match in full before it stands for a new search.
struct Search {
    const char* change;
    Rect screen{0, 0, 1000, 600};
    float step = 10;
    HintPlacer::Concern concern = HintPlacer::kTargetConcern;
    Rect target{450, 50, 100, 60};
    Rect asked{350, 0, 300, 100};
    HintPlacer::Papers papers{{{300, 100}}, 1, {2}};
    std::optional<Rect> current;
    std::optional<Rect> subject;

    HintPlacer::Surroundings around() const {
        HintPlacer::Surroundings around;
        around.add(concern, target);
        around.subject = subject;
        return around;
    }
    Rect searched() const { return HintPlacer(screen, step).place(around(), asked, papers, current); }
    Rect kept(HintPlaces& places) const { return places.place(screen, step, around(), asked, papers, current); }
};

TEST(HintPlacesTest, AKeptPlaceStandsOnlyForASearchOfTheSameScreenStepSurroundingsPapersAndPlace) {
    HintPlaces places;
    const Search first{"nothing"};
    const Rect place = first.kept(places);
    ASSERT_EQ(place, first.searched());

    // Labels pair by index with the edits below; an entry left unedited would fail the ASSERT_NE.
    Search changed[] = {{"the target's height"}, {"the target's concern"}, {"the step"},
                        {"the screen"},          {"the place asked for"},  {"the paper"},
                        {"the place read"},      {"what it speaks of"}};
    changed[0].target.size.height = 80;
    changed[1].concern = HintPlacer::kOtherConcern;
    changed[2].step = 7;
    // The target ends at 110, so a hint 100 high no longer fits above it.
    changed[3].screen.size.height = 150;
    changed[4].asked.origin.y = 400;
    changed[5].papers.sizes[0].width = 200;
    changed[6].current = Rect{350, 150, 300, 100};
    changed[7].subject = Rect{850, 450, 100, 100};
    for (const Search& search : changed) {
        const Rect searched = search.searched();
        ASSERT_NE(searched, place) << search.change << " moves no hint, so the case shows nothing";
        EXPECT_EQ(search.kept(places), searched) << search.change;
        // Asking for the first search again shows that the changed one has not left its own place
        // standing for it.
        EXPECT_EQ(first.kept(places), place) << "after " << search.change;
    }
}

}  // namespace
