# The protocol core: frame codec, send rings and sender thread, frame scanner,
# machine list, and the MiddleHandler paths that carry acknowledgements and key
# reports. No sockets: the sender is driven with explicit time points or a
# capturing transmit function.

set(core_unit_tests
  tst_framecodec
  tst_sendrings
  tst_framesender
  tst_framescanner
  tst_machinelist
  tst_core_facade
  tst_health
  tst_datagram_inbox
  tst_pacedsender
  tst_stallmeter
  tst_sendslink
  tst_recordevents
)

foreach(t ${core_unit_tests})
  zq_add_qtest(${t}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}.cpp
    LIBS zq_protocol
    LABELS unit)
endforeach()
