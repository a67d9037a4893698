# Project loader fuzzing. The seed corpus is replayed through the fuzz target in
# every build; the libFuzzer binary itself needs clang and ZQ_FUZZ. Run it on a
# copy of the corpus, with the element names as dictionary (bench/fuzz does):
#   fuzz_project_load -dict=tests/fuzz/project.dict -max_len=8192 <corpus copy>
zq_add_fuzz_target(fuzz_project_load REPLAY fuzz_project_replay
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_project_load.cpp
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/project
  LIBS zq_project
  INCLUDES ${CMAKE_CURRENT_LIST_DIR}/../unit)
