# The system page and its logo and status sub-pages on the offscreen platform,
# with the sender stopped: what they send is read from the send rings.
foreach(t tst_miscdlg tst_systemsubpages)
  zq_add_qtest(${t}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}.cpp ${CMAKE_CURRENT_LIST_DIR}/SystemPageFixture.h
    LIBS zq_pages zq_project
    LABELS pages
    OFFSCREEN)
endforeach()
