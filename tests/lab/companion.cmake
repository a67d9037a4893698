# The Companion module: its own tests without a server (unit), and against
# zq770ctl serve and zq770-sim in a lab. Node and the module's packages come
# from tools/install-deps.
find_program(ZQ_NODE node)
if(ZQ_NODE AND TARGET zq770ctl AND EXISTS ${CMAKE_SOURCE_DIR}/integrations/companion/node_modules)
  set(companion_dir ${CMAKE_SOURCE_DIR}/integrations/companion)
  add_test(NAME companion_unit COMMAND ${ZQ_NODE} --test test/unit/ WORKING_DIRECTORY ${companion_dir})
  set_tests_properties(companion_unit PROPERTIES LABELS unit TIMEOUT 60)
  add_test(NAME lab_companion
    COMMAND ${CMAKE_SOURCE_DIR}/tests/lab/run-in-lab.sh ${CMAKE_SOURCE_DIR}/tools/netlab lcp
            pc:a=192.168.1.7/24 sim1:a=192.168.1.5/24 -- ${ZQ_NODE} --test test/lab.test.js
    WORKING_DIRECTORY ${companion_dir})
  set_tests_properties(lab_companion PROPERTIES
    LABELS lab
    SKIP_RETURN_CODE 77
    TIMEOUT 120
    ENVIRONMENT "ZQ_SIM=$<TARGET_FILE:zq770-sim>;ZQ_CTL=${CMAKE_CURRENT_LIST_DIR}/ctl-tokenless.sh;ZQ_CTL_REAL=$<TARGET_FILE:zq770ctl>")
endif()
