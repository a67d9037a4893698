# The page foundation: the undo path on a core of the test's own.
zq_add_qtest(tst_editpath
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_editpath.cpp
  LIBS zq_widgets
  LABELS pages)

# What a page gets from its base.
zq_add_qtest(tst_pagebase
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_pagebase.cpp
  LIBS zq_widgets
  LABELS pages
  OFFSCREEN)
