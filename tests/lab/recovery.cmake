# The real program killed after edits, and the recovery its next start offers.
if(TARGET zq_app)
  zq_add_lab_test(lab_recovery PREFIX lr
    HOSTS pc:a=192.168.1.7/24 sim1:a=192.168.1.5/24
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lab_recovery.cpp
    LIBS zq_app zq_link zq_sim
    OFFSCREEN)
  add_dependencies(lab_recovery zq770)
  target_compile_definitions(lab_recovery PRIVATE ZQ_APP_PATH="$<TARGET_FILE:zq770>")
endif()
