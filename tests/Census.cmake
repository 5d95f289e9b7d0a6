# Read by ctest after the discovered tests are defined. The census of buttons reads the presses that every other test
# wrote down, so in a run of them all it waits for them; run alone, it reads what their last runs wrote.
set(census ButtonCensus.EveryButtonOfTheLayoutsIsPressedAndEveryPressAnswers)
set(pressers ${vorn-tests_TESTS})
list(REMOVE_ITEM pressers ${census})
set_tests_properties(${census} PROPERTIES DEPENDS "${pressers}")
