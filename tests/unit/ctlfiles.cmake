# zq770ctl: the commands that read project files only (no processor), and the
# checks that refuse a file or a number before anything goes out (loopback).
zq_add_qtest(tst_ctl_files
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ctl_files.cpp
  LIBS zq_project Qt5::Core Qt5::Network
  LABELS unit)
add_dependencies(tst_ctl_files zq770ctl)
target_compile_definitions(tst_ctl_files PRIVATE ZQ_CTL_PATH="$<TARGET_FILE:zq770ctl>")
