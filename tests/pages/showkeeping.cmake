# The history dialog and the start-up recovery offer, on the main window in a
# program directory of the test's own; pictures on request (ZQ_SHOT_DIR).
zq_add_qtest(tst_showkeeping
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_showkeeping.cpp
  LIBS zq_app zq_link
  LABELS pages
  OFFSCREEN)
add_dependencies(tst_showkeeping zq770_translations)
target_compile_definitions(tst_showkeeping PRIVATE ZQ_QM_DIR="$<TARGET_FILE_DIR:zq770>/Language")
