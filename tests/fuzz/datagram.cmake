# Datagram fuzzing: arbitrary bytes through the frame scanner into the reply
# dispatch and discovery. The seed corpus (written by make-datagram-seeds.py)
# is replayed in every build; the libFuzzer binary needs clang and ZQ_FUZZ:
#   fuzz_datagram -max_len=4096 <corpus copy>      (bench/fuzz runs it)
set(datagram_fuzz_source ${CMAKE_CURRENT_LIST_DIR}/fuzz_datagram.cpp)

add_executable(fuzz_datagram_replay ${datagram_fuzz_source} ${CMAKE_CURRENT_LIST_DIR}/fuzz_project_replay.cpp)
target_link_libraries(fuzz_datagram_replay PRIVATE zq_protocol zq_warnings)
target_include_directories(fuzz_datagram_replay PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
add_test(NAME fuzz_datagram_replay COMMAND fuzz_datagram_replay ${CMAKE_CURRENT_LIST_DIR}/corpus/datagram)
zq_sanitizer_env(sanitizer_env OFF)
set_tests_properties(fuzz_datagram_replay PROPERTIES LABELS unit TIMEOUT 60 ENVIRONMENT "${sanitizer_env}")

if(ZQ_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # The protocol and link sources are compiled in again, instrumented, so that
  # coverage and the sanitizers see inside the scanner, decoders and discovery.
  set(datagram_fuzz_sources ${datagram_fuzz_source})
  foreach(lib zq_protocol zq_link)
    get_target_property(lib_dir ${lib} SOURCE_DIR)
    get_target_property(lib_sources ${lib} SOURCES)
    list(FILTER lib_sources INCLUDE REGEX "\\.(cpp|h)$")
    foreach(src ${lib_sources})
      if(IS_ABSOLUTE ${src})
        list(APPEND datagram_fuzz_sources ${src})
      else()
        list(APPEND datagram_fuzz_sources ${lib_dir}/${src})
      endif()
    endforeach()
  endforeach()
  add_executable(fuzz_datagram ${datagram_fuzz_sources})
  target_include_directories(fuzz_datagram PRIVATE ${CMAKE_SOURCE_DIR}/src/protocol ${CMAKE_SOURCE_DIR}/src/link
                            ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_options(fuzz_datagram PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
  target_link_options(fuzz_datagram PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_datagram PRIVATE Qt5::Core Qt5::Network Boost::headers Threads::Threads
                        PkgConfig::LIBUSB)
endif()
