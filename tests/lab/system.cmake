# The system page against zq770-sim: "Send Data To Destination" with its
# comparison, on a core whose sender really sends.
if(TARGET zq_pages AND TARGET zq_project)
  zq_add_lab_test(lab_system PREFIX ls
    HOSTS pc:a=192.168.1.7/24 sim1:a=192.168.1.5/24
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lab_system.cpp
    LIBS zq_pages zq_project zq_protocol Qt5::Widgets)
endif()
