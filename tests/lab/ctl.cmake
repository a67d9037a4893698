# zq770ctl as integrators use it: quiet unless asked, exit codes, a project
# refused before anything is sent, the comparison, and a processor that does
# not take the address it was given.
if(TARGET zq_project AND TARGET zq770ctl)
  zq_add_lab_test(lab_ctl PREFIX lc
    HOSTS pc:a=192.168.1.7/24 sim1:a=192.168.1.5/24 sim2:a=10.0.0.5/24
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lab_ctl.cpp
    LIBS zq_project zq_protocol)
endif()
