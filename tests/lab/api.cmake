# The automation API served by zq770ctl serve against zq770-sim.
if(TARGET zq_api AND TARGET zq770ctl)
  zq_add_lab_test(lab_api PREFIX la
    HOSTS pc:a=192.168.1.7/24 sim1:a=192.168.1.5/24
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lab_api.cpp
    LIBS zq_api)
endif()
