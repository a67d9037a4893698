# The simulated processor, driven as a process over UDP. The test moves itself
# into a network namespace of its own (loopback only) before it sends anything.
zq_add_qtest(tst_sim
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sim.cpp
  LIBS zq_protocol Qt5::Network
  LABELS net
  TIMEOUT 120)
add_dependencies(tst_sim zq770-sim)
target_compile_definitions(tst_sim PRIVATE ZQ_SIM_BINARY="$<TARGET_FILE:zq770-sim>")
if(TARGET zq_project)
  target_link_libraries(tst_sim PRIVATE zq_project)
  target_compile_definitions(tst_sim PRIVATE ZQ_SIM_WITH_PROJECT)
endif()
