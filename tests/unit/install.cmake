# What an installation needs: the application's files beside the program or in
# the user's folders, the udev rule of the USB control keyboard, the Debian
# package's build dependencies and installation script, and its contents (when
# tools/make-deb has built one).
zq_add_qtest(tst_programdirectory
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_programdirectory.cpp
  LIBS zq_project Qt5::Core
  LABELS unit)

add_test(NAME udev_keypad_rule
  COMMAND ${CMAKE_SOURCE_DIR}/tools/check-udev-rule ${CMAKE_SOURCE_DIR}/res/linux/70-zq770-keypad.rules
          ${CMAKE_CURRENT_LIST_DIR}/udev-keypad-cases.txt)
set_tests_properties(udev_keypad_rule PROPERTIES LABELS unit TIMEOUT 30)

# debian/control's Build-Depends hold every package the build looks for (a
# clean chroot would otherwise fail to configure, or build something else).
add_test(NAME deb_build_depends COMMAND ${CMAKE_SOURCE_DIR}/tools/check-build-depends ${CMAKE_SOURCE_DIR})
set_tests_properties(deb_build_depends PROPERTIES LABELS unit TIMEOUT 60)

# The package's postinst applies the keypad rule to a keypad already plugged in.
add_test(NAME deb_postinst_keypad COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-keypad-postinst.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(deb_postinst_keypad PROPERTIES LABELS unit TIMEOUT 30 SKIP_RETURN_CODE 77)

add_test(NAME deb_package_contents COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-deb-contents.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(deb_package_contents PROPERTIES LABELS unit TIMEOUT 60 SKIP_RETURN_CODE 77)

# --version answers with the program's name and the configured version, also
# without a display (the output is what is checked).
foreach(program zq770 zq770ctl zq770-sim)
  if(TARGET ${program})
    add_test(NAME version_${program} COMMAND $<TARGET_FILE:${program}> --version)
    zq_sanitizer_env(sanitizer_env OFF)
    set_tests_properties(version_${program} PROPERTIES LABELS unit TIMEOUT 30
      ENVIRONMENT "${sanitizer_env};QT_QPA_PLATFORM=;DISPLAY="
      PASS_REGULAR_EXPRESSION "^${program} ${zq_version_text}\n$")
  endif()
endforeach()
