# Datagram fuzzing: arbitrary bytes through the frame scanner into the reply
# dispatch and discovery. The seed corpus (written by make-datagram-seeds.py)
# is replayed in every build; the libFuzzer binary needs clang and ZQ_FUZZ:
#   fuzz_datagram -max_len=4096 <corpus copy>      (bench/fuzz runs it)
zq_add_fuzz_target(fuzz_datagram REPLAY fuzz_datagram_replay
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_datagram.cpp
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/datagram
  LIBS zq_protocol)
