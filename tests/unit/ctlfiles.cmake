# zq770ctl's commands that read project files only: no processor, no network.
zq_add_qtest(tst_ctl_files
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ctl_files.cpp
  LIBS zq_project Qt5::Core
  LABELS unit)
add_dependencies(tst_ctl_files zq770ctl)
target_compile_definitions(tst_ctl_files PRIVATE ZQ_CTL_PATH="$<TARGET_FILE:zq770ctl>")
