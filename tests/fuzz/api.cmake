# API message fuzzing. The seed corpus is replayed through the target in every
# build; the libFuzzer binary needs clang and ZQ_FUZZ (bench/fuzz runs it):
#   fuzz_api_request -max_len=4096 <corpus copy>
if(TARGET zq_api)
  zq_add_fuzz_target(fuzz_api_request REPLAY fuzz_api_replay
    SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_api_request.cpp
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/api
    LIBS zq_api)
endif()
