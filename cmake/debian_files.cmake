# What a Debian system expects beside a program: a machine-readable copyright
# file, the changelog and a manual page, all under /usr/share.

# The copyright file carries the licence text, indented, blank lines as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REGEX REPLACE "^.*\nCopyright [^\n]*\n\n" "" license "${license}")
string(REGEX REPLACE "\n+$" "" license "${license}")
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " license "${license}")
set(ORBALIX_LICENSE_TEXT " ${license}")
configure_file(packaging/copyright.in copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# A package built by its own authors is a native one: its changelog is changelog.gz.
set(changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/CHANGELOG.md -DOUTPUT=${changelog}
          -DPACKAGE=${PROJECT_NAME} "-DMAINTAINER=${ORBALIX_MAINTAINER}"
          -P ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.cmake
  DEPENDS CHANGELOG.md cmake/debian_changelog.cmake
  COMMENT "Writing the Debian changelog" VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual page runs the program for its texts, so it is made only where
# the program runs.
find_program(HELP2MAN help2man)
if(HELP2MAN AND NOT CMAKE_CROSSCOMPILING)
  set(man_page ${PROJECT_BINARY_DIR}/man/orbalix-sports.1.gz)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/man)
  add_custom_command(OUTPUT ${man_page}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:orbalix-sports> -DNAME=${PROJECT_NAME}
            -DHELP2MAN=${HELP2MAN} -DINCLUDE=${PROJECT_SOURCE_DIR}/packaging/orbalix-sports.h2m
            -DOUTPUT=${man_page} -P ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
    DEPENDS orbalix-sports packaging/orbalix-sports.h2m cmake/man_page.cmake
    COMMENT "Writing the manual page" VERBATIM)
  add_custom_target(man_page ALL DEPENDS ${man_page})
  install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "No manual page: it needs help2man (bash tools/test installs it)")
endif()
