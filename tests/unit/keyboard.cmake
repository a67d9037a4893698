# The USB control keyboard's key handling and plugging, as tables of reports
# and notifications; no window and no USB bus.
zq_add_qtest(tst_usbkeyhandler
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_usbkeyhandler.cpp
  LIBS zq_keyboard zq_link
  LABELS unit)
