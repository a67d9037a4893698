# The input, picture and preset pages on the offscreen platform, each with a
# core of its own whose sender is stopped: the frames a page queues are read
# from the rings; nothing reaches a network.

foreach(t tst_inputsrcsetdlg tst_picsetdlg tst_presetdlg)
  zq_add_qtest(${t}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}.cpp ${CMAKE_CURRENT_LIST_DIR}/PageFixture.h
    LIBS zq_pages
    LABELS pages
    OFFSCREEN)
endforeach()
