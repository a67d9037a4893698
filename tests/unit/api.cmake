# The automation API without sockets: the parser, one connection over a core
# whose sender is stopped, and the examples of docs/api.md.
if(TARGET zq_api)
  zq_add_qtest(tst_api_protocol
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_api_protocol.cpp
    LIBS zq_api
    LABELS unit)
  zq_add_qtest(tst_api_session
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_api_session.cpp
    LIBS zq_api
    LABELS unit)
  target_compile_definitions(tst_api_session PRIVATE ZQ_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
