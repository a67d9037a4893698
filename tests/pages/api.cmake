# The automation API inside the application: the edit path and the status
# bar's switch.
if(TARGET zq_api)
  zq_add_qtest(tst_apihost
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_apihost.cpp
    LIBS zq_app
    LABELS pages
    OFFSCREEN)
endif()

# The status bar with the API on, in each language, for looking at (not run by
# CTest): shot_api OUTDIR.
if(TARGET zq_api)
  add_executable(shot_api ${CMAKE_CURRENT_LIST_DIR}/shot_api.cpp)
  target_link_libraries(shot_api PRIVATE zq_app zq_link zq_sim zq_warnings)
  target_include_directories(shot_api PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  add_dependencies(shot_api zq770_translations)
  target_compile_definitions(shot_api PRIVATE ZQ_QM_DIR="$<TARGET_FILE_DIR:zq770>/Language")
endif()
