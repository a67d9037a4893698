# The comparison of a project with a processor's state.
zq_add_qtest(tst_projectdiff
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_projectdiff.cpp
  LIBS zq_project Qt5::Core
  LABELS unit)
