# The USB keyboard link and the hot-plug layer. There is no USB bus on the
# test machines: the link is driven through a stand-in for libusb
# (FakeUsbBackend.h); only the "real library" cases call libusb itself.
set(usb_tests
  "usbport|zq_link"
  "usbhotplug|zq_link"
  # MiddleHandler's keyboard operations and the path from link to key reports.
  "usbhandler|zq_protocol"
)
foreach(entry ${usb_tests})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 t)
  list(GET parts 1 lib)
  zq_add_qtest(tst_${t}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_${t}.cpp ${CMAKE_CURRENT_LIST_DIR}/FakeUsbBackend.h
    LIBS ${lib} zq_link
    LABELS unit)
  if(ZQ_SANITIZE STREQUAL "thread")
    set_property(TEST tst_${t} APPEND PROPERTY ENVIRONMENT
      "TSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/../support/tsan.supp halt_on_error=1 second_deadlock_stack=1")
  endif()
endforeach()
