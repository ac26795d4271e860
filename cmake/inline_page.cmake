# Builds the one served page from its sources: every line of the skeleton
# that reads <!--#include FILE--> becomes the text of FILE beside it.
# Usage: cmake -DSKELETON=page/index.html -DOUTPUT=index.html -P inline_page.cmake
get_filename_component(folder "${SKELETON}" DIRECTORY)
file(READ "${SKELETON}" page)
string(REGEX MATCHALL "<!--#include [A-Za-z0-9_.-]+-->\n" includes "${page}")
foreach(line IN LISTS includes)
  string(REGEX REPLACE "<!--#include ([A-Za-z0-9_.-]+)-->\n" "\\1" name "${line}")
  if(NOT EXISTS "${folder}/${name}")
    message(FATAL_ERROR "${SKELETON} includes ${name}, which is not there")
  endif()
  file(READ "${folder}/${name}" part)
  string(REPLACE "${line}" "${part}" page "${page}")
endforeach()
if(page MATCHES "<!--#include")
  message(FATAL_ERROR "an include in ${SKELETON} is not on a line of its own")
endif()
file(WRITE "${OUTPUT}.tmp" "${page}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
