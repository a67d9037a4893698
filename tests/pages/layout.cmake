# The layout family on the offscreen platform: the canvas on its own, driven
# by mouse, keys and drops; the layout page and the output panel with a core
# of their own whose sender is stopped, so that their frames are read from the
# rings.

set(layout_page_tests
  tst_paintcellctrl
  tst_orq_opsetdlg
)

foreach(t ${layout_page_tests})
  zq_add_qtest(${t}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}.cpp
    LIBS zq_pages zq_sim
    LABELS pages
    OFFSCREEN)
endforeach()

# Screenshots of the page for looking at (not run by CTest).
add_executable(shot_layout ${CMAKE_CURRENT_LIST_DIR}/shot_layout.cpp)
target_link_libraries(shot_layout PRIVATE zq_pages zq_sim zq_warnings)
target_include_directories(shot_layout PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
