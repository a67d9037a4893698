# The layer panel and its sub-dialogs on the offscreen platform, each test with
# a core of its own whose sender is stopped: frames are read from the rings.

zq_add_qtest(tst_layersettingdlg
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_layersettingdlg.cpp
  LIBS zq_pages zq_sim
  LABELS pages
  TIMEOUT 120
  OFFSCREEN)
# The selector's texts are checked in the built Chinese translation.
add_dependencies(tst_layersettingdlg zq770_translations)
target_compile_definitions(tst_layersettingdlg PRIVATE ZQ_QM_DIR="$<TARGET_FILE_DIR:zq770>/Language")

# Pictures of the layer mode of the layout page in the main window (not a
# test): shot_layers OUTDIR.
add_executable(shot_layers ${CMAKE_CURRENT_LIST_DIR}/shot_layers.cpp)
target_link_libraries(shot_layers PRIVATE zq_app zq_link zq_sim zq_warnings)
target_include_directories(shot_layers PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
add_dependencies(shot_layers zq770_translations)
target_compile_definitions(shot_layers PRIVATE ZQ_QM_DIR="$<TARGET_FILE_DIR:zq770>/Language")

# The API and the layer panel through the same show operations.
zq_add_qtest(tst_onedoor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_onedoor.cpp
  LIBS zq_pages zq_api zq_sim
  LABELS pages
  OFFSCREEN)
