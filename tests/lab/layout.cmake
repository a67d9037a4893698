# The layout page against a simulated processor: the PC at 192.168.1.7/24 and
# one processor in its subnet.
zq_add_lab_test(lab_layout PREFIX lly
  HOSTS pc:a=192.168.1.7/24 sim1:a=192.168.1.5/24
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lab_layout.cpp
  LIBS zq_pages
  TIMEOUT 180)
