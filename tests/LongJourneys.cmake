# Read by ctest after the discovered tests are defined. The preset's limit is the default for every other test.
set_tests_properties(LiveObjects.FiftyTripsThroughTheMapAReportTheClanAndTheMailLeaveNoneBehind PROPERTIES TIMEOUT 900)
# Each seed of the wandering player walks a hundred steps with restarts and long pauses; the range is its seeds.
foreach(seed RANGE 1 30)
    set_tests_properties(Seeds/WanderingPlayerJourney.LosesNothingLocksNoArmyAndAgreesWithTheSaveAfterEveryRestart/${seed}
        PROPERTIES TIMEOUT 900)
endforeach()
# A reader who dwells 40 s on every step of the lesson line, at each of eighteen shapes.
foreach(shape 1024x768 1280x720 1560x720 1680x720 2000x900 1440x1080 1152x864 1800x810 1920x1080 1600x1200 2560x1080
        1366x768 1280x1024 2400x1080 1440x900 1536x864 1600x900 1920x1200)
    set_tests_properties(
        "Shapes/LessonHintJourney.EveryStepPointsAtItsTargetAloneAndItsHintLeavesClearWhatItSpeaksOfForAReader/${shape}  # GetParam() = ${shape}"
        PROPERTIES TIMEOUT 900)
endforeach()
# The same reader at each of the twenty-four shapes drawn at random in a run.
foreach(slot RANGE 0 23)
    set_tests_properties(
        "RandomShapes/LessonHintAtDrawnShape.EveryStepPointsAtItsTargetAloneAndItsHintLeavesClearWhatItSpeaksOfForAReader/random shape ${slot}"
        PROPERTIES TIMEOUT 900)
endforeach()
# A player who quits and starts again before every step of a stretch of the lesson line, the game reopened at each of
# four shapes in turn at every step: twenty shapes in groups of four.
set(restartGroups "1024x768 1280x720 2000x900 1680x720" "1600x720 1280x960 2340x1080 2400x1080"
    "960x720 1600x1200 2560x1080 1366x768" "1440x900 1536x864 1600x900 1920x1200" "1400x650 2280x1080 1136x640 2532x1170")
foreach(stretch FirstFiveLessons ResearchAndTraining LastLessons)
    set(test "LessonRestartArrowJourney.AfterARestartAtAnyStepOfThe${stretch}TheArrowPointsAtItsTargetAlone")
    foreach(group IN LISTS restartGroups)
        string(REPLACE " " "_" name "${group}")
        set_tests_properties("Shapes/${test}/${name}  # GetParam() = ${group}" PROPERTIES TIMEOUT 1800)
    endforeach()
endforeach()
# The windows over the city at four shapes drawn at random in a run, the game reopened at each.
foreach(first RANGE 0 20 4)
    math(EXPR last "${first} + 3")
    set(group "")
    foreach(slot RANGE ${first} ${last})
        list(APPEND group "random shape ${slot}")
    endforeach()
    list(JOIN group " " group)
    set_tests_properties(
        "RandomShapes/HudClearanceAtShapes.AWindowLeavesTheCountersInSightAndStandsOverTheBottomBarOnlyWhereTheScreenIsTooShort/random_shapes_${first}_to_${last}  # GetParam() = ${group}"
        PROPERTIES TIMEOUT 900)
endforeach()
# The storehouse's proposed place is tried from ten camera positions, each from a fresh lesson line.
set_tests_properties(WideLessonArmyJourney.TheStorehousesProposedPlaceIsNotHiddenBehindABuildingWhereverTheCameraStands
    PROPERTIES TIMEOUT 900)
# A line quit and started again in the middle of every lesson, from the first to the last.
set_tests_properties(LessonLineJourney.ALineQuitInEveryLessonEndsAsAnUndisturbedOneWouldAndPaysNothingTwice
    PROPERTIES TIMEOUT 900)
