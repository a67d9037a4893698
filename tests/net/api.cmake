# The automation API's server on loopback, hostile clients included.
if(TARGET zq_api)
  zq_add_qtest(tst_api_server
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_api_server.cpp
    LIBS zq_api
    LABELS net)
endif()
