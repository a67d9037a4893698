# The video board upgrade: the bytes of each attempt against a fake link, the
# archive check, the worker thread.
zq_add_qtest(tst_upgrade
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_upgrade.cpp
  LIBS zq_pages
  LABELS unit)
