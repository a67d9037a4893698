# Link layer tests: real sockets on loopback addresses only (127.0.0.0/8).
foreach(t udplinks synctcpclient localaddresses)
  zq_add_qtest(tst_${t}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_${t}.cpp
    LIBS zq_link Qt5::Network
    LABELS net)
  if(ZQ_SANITIZE STREQUAL "thread")
    set_property(TEST tst_${t} APPEND PROPERTY ENVIRONMENT
      "TSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/../support/tsan.supp halt_on_error=1 second_deadlock_stack=1")
  endif()
endforeach()
