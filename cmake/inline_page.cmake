# Builds the one served page from its sources. In the skeleton, a line
# <!--#include FILE--> becomes the text of FILE (the style sheets), and the
# line <!--#modules--> becomes an import map that names every ES module under
# the skeleton's folder by its path there ("core/stage.js") and holds its text
# as a data: URL, its relative imports rewritten to those names. The page so
# loads real modules and asks for nothing; a module only imported dynamically
# is parsed when first imported.
# Usage: cmake -DSKELETON=page/index.html -DOUTPUT=index.html -P inline_page.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(folder "${SKELETON}" ABSOLUTE)
get_filename_component(folder "${folder}" DIRECTORY)
file(READ "${SKELETON}" page)

string(REGEX MATCHALL "<!--#include [A-Za-z0-9_./-]+-->\n" includes "${page}")
foreach(line IN LISTS includes)
  string(REGEX REPLACE "<!--#include ([A-Za-z0-9_./-]+)-->\n" "\\1" name "${line}")
  if(NOT EXISTS "${folder}/${name}")
    message(FATAL_ERROR "${SKELETON} includes ${name}, which is not there")
  endif()
  file(READ "${folder}/${name}" part)
  string(REPLACE "${line}" "${part}" page "${page}")
endforeach()
if(page MATCHES "<!--#include")
  message(FATAL_ERROR "an include in ${SKELETON} is not on a line of its own")
endif()

# One module's text as the value of its import map entry.
function(module_entry id out)
  file(READ "${folder}/${id}" text)
  get_filename_component(dir "${folder}/${id}" DIRECTORY)
  # Static imports, and import('./x.js') for a module loaded only on first use.
  string(REGEX MATCHALL "(from +|import +|import\\()['\"]\\.\\.?/[^'\"\n]*['\"]" specifiers "${text}")
  foreach(found IN LISTS specifiers)
    string(REGEX REPLACE "^(from +|import +|import\\()['\"]([^'\"]*)['\"]$" "\\2" relative "${found}")
    cmake_path(SET target NORMALIZE "${dir}/${relative}")
    cmake_path(RELATIVE_PATH target BASE_DIRECTORY "${folder}" OUTPUT_VARIABLE name)
    if(NOT EXISTS "${target}" OR name MATCHES "^\\.\\.")
      message(FATAL_ERROR "${id} imports ${relative}, which is not a module of the page")
    endif()
    string(REGEX REPLACE "['\"][^'\"]*['\"]$" "'${name}'" named "${found}")
    string(REPLACE "${found}" "${named}" text "${text}")
  endforeach()
  # DevTools and stack traces name the file, not the data.
  string(APPEND text "//# sourceURL=${id}\n")
  # What a data: URL would read otherwise (%, #, the line breaks a URL
  # drops), what would end the script element (<), and what JSON escapes.
  string(REPLACE "%" "%25" text "${text}")
  string(REPLACE "#" "%23" text "${text}")
  string(REPLACE "\n" "%0A" text "${text}")
  string(REPLACE "\r" "%0D" text "${text}")
  string(REPLACE "\t" "%09" text "${text}")
  string(REPLACE "<" "%3C" text "${text}")
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${id}\":\"data:text/javascript,${text}\"" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE modules RELATIVE "${folder}" "${folder}/*.js")
list(SORT modules)
# Appended as text: the modules hold semicolons, which a CMake list would split at.
set(map "")
foreach(id IN LISTS modules)
  module_entry("${id}" entry)
  if(map)
    string(APPEND map ",\n")
  endif()
  string(APPEND map "${entry}")
endforeach()
string(REPLACE "<!--#modules-->\n" "{\"imports\":{\n${map}\n}}\n" page "${page}")

file(WRITE "${OUTPUT}.tmp" "${page}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
