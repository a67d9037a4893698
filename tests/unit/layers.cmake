# The layer panel's rules as tables: resource rules, parking, rotation
# permission, zoom fields, chroma quick sets and fade bytes. No widgets.

zq_add_qtest(tst_layerrules
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_layerrules.cpp
  LIBS zq_pages
  LABELS unit)

# The layer panel's edits without a widget: the frames of a change, its undo
# and redo, gestures, refusals and the acts (take, fades, freeze).
zq_add_qtest(tst_layeredits
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_layeredits.cpp
  LIBS zq_pages
  LABELS unit)

# The merge keys of every gesture of every family never meet.
zq_add_qtest(tst_mergekeys
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_mergekeys.cpp
  LIBS zq_pages
  LABELS unit)

# Whether the wall still has what the screen shows: the background comparison.
zq_add_qtest(tst_driftwatch
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_driftwatch.cpp
  LIBS zq_show
  LABELS unit)
