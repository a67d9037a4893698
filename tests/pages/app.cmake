# The main window on the offscreen platform. It reads the built translations
# (copied into a program directory of the test's own).
zq_add_qtest(tst_mainwindow
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_mainwindow.cpp
  LIBS zq_app zq_link
  LABELS pages
  OFFSCREEN)
add_dependencies(tst_mainwindow zq770_translations)
target_compile_definitions(tst_mainwindow PRIVATE ZQ_QM_DIR="$<TARGET_FILE_DIR:zq770>/Language")

# Fonts and fitting of the texts in each language; pictures on request.
zq_add_qtest(tst_mainwindowlook
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_mainwindowlook.cpp
  LIBS zq_app zq_link
  LABELS pages
  OFFSCREEN)
add_dependencies(tst_mainwindowlook zq770_translations)
target_compile_definitions(tst_mainwindowlook PRIVATE ZQ_QM_DIR="$<TARGET_FILE_DIR:zq770>/Language")
