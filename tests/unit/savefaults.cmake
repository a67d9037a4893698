# Saving and autosaving on media that fail: a full disk (a small tmpfs), a
# read-only folder and a folder removed under the program.
zq_add_qtest(tst_savefaults
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_savefaults.cpp
  LIBS zq_project Qt5::Core
  LABELS unit)
add_test(NAME tst_savefaults_media
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/with-small-disks.sh $<TARGET_FILE:tst_savefaults>)
zq_sanitizer_env(sanitizer_env OFF)
set_tests_properties(tst_savefaults_media PROPERTIES LABELS unit SKIP_RETURN_CODE 77 TIMEOUT 120
  ENVIRONMENT "${sanitizer_env};QT_LOGGING_RULES=default.debug=true;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config/tst_savefaults_media")
