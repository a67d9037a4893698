# The rules of the input, picture and preset pages: tile check, signal texts,
# crop and EDID corrections, picture records per working mode, presets and
# tasks. Pure functions; no windows, no sockets. The edits of the input,
# picture and system families, with frames read from a core's rings.

foreach(t tst_inputrules tst_picturerules tst_presetrules tst_systemedits tst_pictureedits
         tst_inputedits)
  zq_add_qtest(${t}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}.cpp
    LIBS zq_pages
    LABELS unit)
endforeach()
