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

# Texts that fit in each language, with the simulator's data; pictures on
# request (ZQ_SHOT_DIR).
zq_add_qtest(tst_inputlook
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_inputlook.cpp ${CMAKE_CURRENT_LIST_DIR}/PageFixture.h
  LIBS zq_pages zq_sim
  LABELS pages
  OFFSCREEN)
add_dependencies(tst_inputlook zq770_translations)
target_compile_definitions(tst_inputlook PRIVATE ZQ_QM_DIR="$<TARGET_FILE_DIR:zq770>/Language")
