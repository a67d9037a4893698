# The network video window offscreen (and a board on loopback that accepts a
# stream and never answers), with the sender stopped (frames are read
# from the rings) and the streams aimed at loopback.
zq_add_qtest(tst_showvideodlg
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_showvideodlg.cpp
  LIBS zq_pages Qt5::Network
  LABELS pages
  OFFSCREEN)

# The video board's upgrade on the system page: its progress, a second click,
# the result's timing and leaving while it runs, against a fake board.
zq_add_qtest(tst_ethupgrade
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ethupgrade.cpp ${CMAKE_CURRENT_LIST_DIR}/SystemPageFixture.h
  LIBS zq_pages zq_project
  LABELS pages
  OFFSCREEN)
