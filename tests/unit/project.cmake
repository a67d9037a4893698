# Project file: save, load and the settings file.
set(project_test_libs zq_project Qt5::Core)

zq_add_qtest(tst_project
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_project.cpp ${CMAKE_CURRENT_LIST_DIR}/project_fields.h
  LIBS ${project_test_libs}
  LABELS unit)

zq_add_qtest(tst_project_load
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_project_load.cpp ${CMAKE_CURRENT_LIST_DIR}/project_fields.h
  LIBS ${project_test_libs}
  LABELS unit)

zq_add_qtest(tst_project_save
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_project_save.cpp ${CMAKE_CURRENT_LIST_DIR}/project_fields.h
  LIBS ${project_test_libs}
  LABELS unit)
target_compile_definitions(tst_project_load PRIVATE
  PROJECT_CORPUS_DIR="${CMAKE_CURRENT_LIST_DIR}/../fuzz/corpus/project")

# The versions a project keeps beside itself.
zq_add_qtest(tst_history
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_history.cpp
  LIBS ${project_test_libs}
  LABELS unit)

# Unsaved changes written for recovery, and found again by the next session.
zq_add_qtest(tst_projectkeeper
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_projectkeeper.cpp
  LIBS ${project_test_libs}
  LABELS unit)
