# The suites on Windows, run under wine: the same tests less those that need what only POSIX has
# (FIFOs, signals, file modes).
set(posix_only_tests
  platform/regular_file_test.cpp data/asset_tool_test.cpp data/tool_output_test.cpp
  play/broken_data_test.cpp)
foreach(suite ${glimmer_suites})
  list(REMOVE_ITEM suite_sources_${suite} ${posix_only_tests})
endforeach()
# The asset tool's lock tests preload a library into Linux's programs.
list(REMOVE_ITEM glimmer_suites assets)

# Tests of Linux's own conventions, which Windows does otherwise by design: its file system
# ignores letter case, so a name is found as given and two names differing only in case cannot
# both exist; and the paths it joins come back with its own separator ("dir\glimmerbrand.tsx").
# And the tests that hold the runner to a memory limit with Linux's prlimit and read its peak
# memory as Linux reports it.
file(WRITE ${PROJECT_BINARY_DIR}/CTestCustom.cmake "set(CTEST_CUSTOM_TESTS_IGNORE
  GamePathsTest.NamesMatchWithoutRegardToCase
  GamePathsTest.ExactNameWinsThenTheFirstInByteOrder
  GamePathsTest.ChangeDirectoryIntoAndBack
  TiledImport.RefusesWhatTheGameCannotTakeInBothFormats
  ReplayProgram.ALongRecordingPlaysInMemoryThatDoesNotGrowWithIt
  LargeData.AStringTheMemoryCannotHoldEndsInTheOutOfMemoryReport
  Files/LargeData.PlaysInMemoryThatDoesNotGrowWithTheFile/0
  Files/LargeData.PlaysInMemoryThatDoesNotGrowWithTheFile/1
  Files/LargeData.PlaysInMemoryThatDoesNotGrowWithTheFile/2
  Files/LargeData.PlaysInMemoryThatDoesNotGrowWithTheFile/3)
")
