# The destination browser on the offscreen platform: the tiles, and the browser
# driven through MiddleHandler's signals with the sender stopped, so that the
# frames it queues are read from the rings and nothing reaches a network.

set(destination_page_tests
  tst_machinecell
  tst_destinationdlg
)

foreach(t ${destination_page_tests})
  zq_add_qtest(${t}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}.cpp
    LIBS zq_pages zq_link
    LABELS pages
    OFFSCREEN)
endforeach()
