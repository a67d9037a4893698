# The input, picture and preset pages against a simulated processor: the PC at
# 192.168.1.7/24, the processor at 192.168.1.5.
zq_add_lab_test(lab_input PREFIX li
  HOSTS pc:a=192.168.1.7/24 sim1:a=192.168.1.5/24
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lab_input.cpp ${CMAKE_SOURCE_DIR}/tests/pages/PageFixture.h
  LIBS zq_pages zq_protocol)
target_include_directories(lab_input PRIVATE ${CMAKE_SOURCE_DIR}/tests/pages)
