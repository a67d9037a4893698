# The protocol core against simulated processors: the PC at 192.168.1.7/24, two
# processors in its subnet and one outside it.
zq_add_lab_test(lab_core PREFIX lc
  HOSTS pc:a=192.168.1.7/24 sim1:a=192.168.1.5/24 sim2:a=192.168.1.6/24 sim3:a=10.0.0.5/24
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lab_core.cpp
  LIBS zq_protocol zq_link)
