# The version the programs print with --version, fixed when the build is
# configured: `git describe` of the checkout when it is one (a tag's name, or
# the base version with the commit when there is no tag), else the version at
# the top of debian/changelog (a source package without git), else the
# project's own version.
function(zq_describe_version out)
  set(base ${PROJECT_VERSION})
  set(changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
  if(EXISTS ${changelog})
    file(STRINGS ${changelog} first LIMIT_COUNT 1)
    if(first MATCHES "^[a-z0-9][a-z0-9.+-]* \\(([^)]+)\\)")
      set(base ${CMAKE_MATCH_1})
    endif()
  endif()
  set(version ${base})
  find_package(Git QUIET)
  if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    execute_process(COMMAND ${GIT_EXECUTABLE} describe --tags
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE described OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE tagged ERROR_QUIET)
    if(tagged EQUAL 0 AND described)
      set(version ${described})
    else()
      execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short HEAD
                      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                      OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                      RESULT_VARIABLE found ERROR_QUIET)
      if(found EQUAL 0 AND commit)
        set(version "${base}-g${commit}")
      endif()
    endif()
  endif()
  set(${out} ${version} PARENT_SCOPE)
endfunction()

set(ZQ_VERSION "" CACHE STRING "Version printed by --version (empty: from git or debian/changelog)")
if(ZQ_VERSION)
  set(zq_version_text ${ZQ_VERSION})
else()
  zq_describe_version(zq_version_text)
endif()
message(STATUS "zq770 version: ${zq_version_text}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/ZqVersion.h.in ${CMAKE_BINARY_DIR}/generated/ZqVersion.h @ONLY)
add_library(zq_version INTERFACE)
target_include_directories(zq_version INTERFACE ${CMAKE_BINARY_DIR}/generated)

# Where an installed program finds its data (the translations): the data
# directory relative to the program's, so that the installation can be moved
# (/usr, /usr/local, /opt/...).
file(RELATIVE_PATH zq_data_from_program ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/zq770)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ZqInstallDirs.h.in ${CMAKE_BINARY_DIR}/generated/ZqInstallDirs.h @ONLY)
