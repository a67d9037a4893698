# The network video window offscreen, with the sender stopped (frames are read
# from the rings) and the streams aimed at loopback.
zq_add_qtest(tst_showvideodlg
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_showvideodlg.cpp
  LIBS zq_pages
  LABELS pages
  OFFSCREEN)
