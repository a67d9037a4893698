# The shared widgets on the offscreen platform: slider with field, resizable
# preview rectangle, progress with time-out, message box, title bar, and the
# compiled-in images, style sheets and UI font.

set(widget_page_tests
  tst_neoslidercomb
  tst_resizeshowcomponent
  tst_progresswithtimeout
  tst_custommsgbox
  tst_titlebar
  tst_widgetlook
  tst_palette
)

foreach(t ${widget_page_tests})
  zq_add_qtest(${t}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}.cpp
    LIBS zq_widgets
    LABELS pages
    OFFSCREEN)
endforeach()
