# The layer panel's rules as tables: resource rules, parking, rotation
# permission, zoom fields, chroma quick sets and fade bytes. No widgets.

zq_add_qtest(tst_layerrules
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_layerrules.cpp
  LIBS zq_pages
  LABELS unit)
