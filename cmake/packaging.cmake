# Installation and release packages. The version comes from project().
include(GNUInstallDirs)

# The licence's copyright line names the authors: the Debian copyright file,
# the maintainer and the Windows version resource take them from there.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE ORBALIX_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\([cC]\\) " "" ORBALIX_COPYRIGHT "${ORBALIX_COPYRIGHT}")
string(REGEX REPLACE "^[0-9, -]+ " "" ORBALIX_AUTHORS "${ORBALIX_COPYRIGHT}")
# A no-reply address in the reserved .invalid domain, which no one can own.
set(ORBALIX_MAINTAINER "${ORBALIX_AUTHORS} <no-reply@${PROJECT_NAME}.invalid>")

if(WIN32)
  include(cmake/windows_resources.cmake)
  # A Windows download is one folder: the program beside its README and licence.
  install(TARGETS orbalix-sports RUNTIME DESTINATION .)
  install(FILES README.md LICENSE DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x64)
else()
  include(cmake/debian_files.cmake)
  install(TARGETS orbalix-sports RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_SYSTEM_NAME linux-${CMAKE_SYSTEM_PROCESSOR})
endif()

set(CPACK_PACKAGE_NAME orbalix-sports)
set(CPACK_PACKAGE_VENDOR "${ORBALIX_AUTHORS}")
set(CPACK_PACKAGE_CONTACT "${ORBALIX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sports Replay: a self-contained launcher for a browser-based replay player")
set(CPACK_PACKAGE_DESCRIPTION [[
One small console program that holds the whole Sports Replay player page and
a capture of it. It serves the page on 127.0.0.1, opens the default browser
there and keeps serving until it is stopped; nothing else is installed and no
file is read at run time.

In the browser: a demo clip, clips by address, YouTube link or local file,
slow replay, a telestrator for drawing over the picture, 20 colour themes,
an equalizer display with a play clock, and keyboard shortcuts. Video
decoding is the browser's own.]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORBALIX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

include(CPack)
