# API message fuzzing. The seed corpus is replayed through the target in every
# build; the libFuzzer binary needs clang and ZQ_FUZZ:
#   fuzz_api_request -max_len=4096 <corpus copy>
if(TARGET zq_api)
  set(api_fuzz_source ${CMAKE_CURRENT_LIST_DIR}/fuzz_api_request.cpp)
  add_executable(fuzz_api_replay ${api_fuzz_source} ${CMAKE_CURRENT_LIST_DIR}/fuzz_project_replay.cpp)
  target_link_libraries(fuzz_api_replay PRIVATE zq_api zq_warnings)
  target_include_directories(fuzz_api_replay PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  add_test(NAME fuzz_api_replay COMMAND fuzz_api_replay ${CMAKE_CURRENT_LIST_DIR}/corpus/api)
  zq_sanitizer_env(sanitizer_env OFF)
  set_tests_properties(fuzz_api_replay PROPERTIES LABELS unit TIMEOUT 60 ENVIRONMENT "${sanitizer_env}")

  if(ZQ_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(fuzz_api_request ${api_fuzz_source})
    target_include_directories(fuzz_api_request PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
    target_compile_options(fuzz_api_request PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
    target_link_options(fuzz_api_request PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(fuzz_api_request PRIVATE zq_api)
  endif()
endif()
