# zq770ctl against two simulated processors: read-back against the processor's
# own state, and a project saved from one and sent to the other.
if(TARGET zq_project AND TARGET zq770ctl)
  zq_add_lab_test(lab_roundtrip PREFIX lr
    HOSTS pc:a=192.168.1.7/24 sim1:a=192.168.1.5/24 sim2:a=192.168.1.6/24
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lab_roundtrip.cpp
    LIBS zq_sim zq_project zq_protocol)
endif()
