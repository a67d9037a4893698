# How the pages are wired: every form slot connected in code.
zq_add_qtest(tst_formslots
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_formslots.cpp
  LIBS zq_pages zq_link
  LABELS pages
  OFFSCREEN)
