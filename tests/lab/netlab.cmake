# The network lab's own check: it needs root for namespaces and exits 77
# (skipped) without it. Its labs take half a minute on an idle machine and more
# than twice that on a busy one.
add_test(NAME lab_netlab_selftest
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/netlab-selftest.sh ${CMAKE_SOURCE_DIR}/tools/netlab)
set_tests_properties(lab_netlab_selftest PROPERTIES LABELS lab TIMEOUT 180 SKIP_RETURN_CODE 77)
