# The command catalogue and the keyboard lamps: layouts from a filled record,
# batches, and the hand-over to MiddleHandler with its sender thread stopped.
# No sockets.

foreach(t tst_commands tst_keylamps)
  zq_add_qtest(${t}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}.cpp
    LIBS zq_protocol
    LABELS unit)
endforeach()
