# The destination browser against simulated processors. The PC has three
# addresses on three segments: nobody on the first, two processors (one with a
# video board) on the second, one more on the third that the search must never
# reach.
zq_add_lab_test(lab_destination PREFIX ldd
  HOSTS pc:a=10.9.0.7/24,b=192.168.1.7/24,c=172.16.0.7/24
        sim1:b=192.168.1.5/24 sim2:b=192.168.1.6/24 sim3:c=172.16.0.5/24
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lab_destination.cpp
  LIBS zq_pages zq_link
  TIMEOUT 240
  OFFSCREEN)
