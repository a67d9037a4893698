# Offline mode: the core's state in which the record is a project's and the
# requests that describe it are held, with the undo path and the comparison
# that counts what is not yet sent. No windows, no sockets.
zq_add_qtest(tst_offline
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_offline.cpp
  LIBS zq_widgets zq_project
  LABELS unit)
