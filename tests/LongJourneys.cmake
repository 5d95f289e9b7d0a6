# Read by ctest after the discovered tests are defined. The preset's limit is the default for every other test.
set_tests_properties(LiveObjects.FiftyTripsThroughTheMapAReportTheClanAndTheMailLeaveNoneBehind PROPERTIES TIMEOUT 900)
# Each seed of the wandering player walks a hundred steps with restarts and long pauses; the range is its seeds.
foreach(seed RANGE 1 30)
    set_tests_properties(Seeds/WanderingPlayerJourney.LosesNothingLocksNoArmyAndAgreesWithTheSaveAfterEveryRestart/${seed}
        PROPERTIES TIMEOUT 900)
endforeach()
