# The arithmetic of the layout canvas and of the output panel, as tables:
# conversions, grab regions, drag steps with bounds and snapping, fit, drop,
# captions, arrangements, timing corrections and the page's mode rules. The
# output panel's edits without a widget.

set(layout_unit_tests
  tst_layoutgeometry
  tst_outputrules
  tst_layoutrules
  tst_outputedits
)

foreach(t ${layout_unit_tests})
  zq_add_qtest(${t}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}.cpp
    LIBS zq_pages
    LABELS unit)
endforeach()
