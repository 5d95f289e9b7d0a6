# Read by ctest after the discovered tests are defined. The preset's limit is the default for every other test.
set_tests_properties(LiveObjects.FiftyTripsThroughTheMapAReportTheClanAndTheMailLeaveNoneBehind PROPERTIES TIMEOUT 900)
