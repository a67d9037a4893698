# How the pages are wired: every form slot connected in code.
zq_add_qtest(tst_formslots
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_formslots.cpp
  LIBS zq_pages zq_link
  LABELS pages
  OFFSCREEN)

# How the pages are built: nothing built is moved to another parent.
zq_add_qtest(tst_pagebuild
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_pagebuild.cpp
  LIBS zq_pages zq_link
  LABELS pages
  OFFSCREEN)

# How the pages name their widgets: by role, but for the names that stay.
zq_add_qtest(tst_widgetnames
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_widgetnames.cpp
  LIBS zq_app zq_link
  LABELS pages
  OFFSCREEN)
