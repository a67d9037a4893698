# Project loader fuzzing. The seed corpus is replayed through the fuzz target in
# every build; the libFuzzer binary itself needs clang and ZQ_FUZZ. Run it on a
# copy of the corpus, with the element names as dictionary:
#   fuzz_project_load -dict=tests/fuzz/project.dict -max_len=8192 <corpus copy>
set(project_fuzz_source ${CMAKE_CURRENT_LIST_DIR}/fuzz_project_load.cpp)
set(project_fuzz_corpus ${CMAKE_CURRENT_LIST_DIR}/corpus/project)
set(project_fuzz_includes ${CMAKE_CURRENT_LIST_DIR}/../unit)

add_executable(fuzz_project_replay ${project_fuzz_source} ${CMAKE_CURRENT_LIST_DIR}/fuzz_project_replay.cpp)
target_include_directories(fuzz_project_replay PRIVATE ${project_fuzz_includes})
target_link_libraries(fuzz_project_replay PRIVATE zq_project zq_warnings)
add_test(NAME fuzz_project_replay COMMAND fuzz_project_replay ${project_fuzz_corpus})
zq_sanitizer_env(sanitizer_env OFF)
set_tests_properties(fuzz_project_replay PROPERTIES LABELS unit TIMEOUT 60 ENVIRONMENT "${sanitizer_env}")

if(ZQ_FUZZ)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # The loader's own sources are compiled in again so that libFuzzer's
    # coverage and the sanitizers see inside them, not only the harness.
    get_target_property(project_lib_dir zq_project SOURCE_DIR)
    get_target_property(project_lib_sources zq_project SOURCES)
    list(FILTER project_lib_sources INCLUDE REGEX "\\.cpp$")
    list(TRANSFORM project_lib_sources PREPEND ${project_lib_dir}/)
    add_executable(fuzz_project_load ${project_fuzz_source} ${project_lib_sources})
    target_include_directories(fuzz_project_load PRIVATE ${project_fuzz_includes} ${project_lib_dir})
    target_compile_options(fuzz_project_load PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
    target_link_options(fuzz_project_load PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(fuzz_project_load PRIVATE zq_protocol Qt5::Core zq_warnings)
  else()
    message(STATUS "fuzz_project_load needs clang; not built with ${CMAKE_CXX_COMPILER_ID}")
  endif()
endif()
