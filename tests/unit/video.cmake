# The video board upgrade: the bytes of each attempt against a fake link, the
# archive check, the worker thread.
zq_add_qtest(tst_upgrade
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_upgrade.cpp
  LIBS zq_pages
  LABELS unit)

# The simulated video board's time stamp and upgrade record.
zq_add_qtest(tst_simvideo
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_simvideo.cpp
  LIBS zq_sim
  LABELS unit)
