# The system page and its logo and status sub-pages on the offscreen platform,
# with the sender stopped: what they send is read from the send rings.
foreach(t tst_miscdlg tst_systemsubpages)
  zq_add_qtest(${t}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}.cpp ${CMAKE_CURRENT_LIST_DIR}/SystemPageFixture.h
    LIBS zq_pages zq_project
    LABELS pages
    OFFSCREEN)
endforeach()

# The look in each language, with the built translations; pictures on request.
zq_add_qtest(tst_systemlook
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_systemlook.cpp ${CMAKE_CURRENT_LIST_DIR}/SystemPageFixture.h
  LIBS zq_pages zq_project zq_sim
  LABELS pages
  OFFSCREEN)
add_dependencies(tst_systemlook zq770_translations)
target_compile_definitions(tst_systemlook PRIVATE ZQ_QM_DIR="$<TARGET_FILE_DIR:zq770>/Language")

# Pictures of the drift notice, a change that did not reach the processor and
# going back on line (not a test): shot_show OUTDIR.
add_executable(shot_show ${CMAKE_CURRENT_LIST_DIR}/shot_show.cpp)
target_link_libraries(shot_show PRIVATE zq_app zq_link zq_sim zq_warnings)
target_include_directories(shot_show PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
add_dependencies(shot_show zq770_translations)
target_compile_definitions(shot_show PRIVATE ZQ_QM_DIR="$<TARGET_FILE_DIR:zq770>/Language")
