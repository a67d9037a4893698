# Report decoding (pure decoder and the refresh signals of MiddleHandler) and
# discovery with its address check and listing pass. No sockets: MiddleHandler
# creates its links but binds none (tests look at where they are aimed), and
# Discovery runs on capturing hooks.

foreach(t tst_decoder tst_discovery)
  zq_add_qtest(${t}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}.cpp
    LIBS zq_protocol zq_link
    LABELS unit)
endforeach()
