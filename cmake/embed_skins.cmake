# Turns every picture in one folder into a C++ source defining SKIN_PICTURES:
# one entry per file, in name order, with the key (the file name without its
# extension), the content type the extension stands for, the bytes and their
# count.
# Usage: cmake -DINPUT=folder -DOUTPUT=file.cpp -P embed_skins.cmake
include(${CMAKE_CURRENT_LIST_DIR}/asset_bytes.cmake)
file(GLOB pictures RELATIVE "${INPUT}" "${INPUT}/*.svg" "${INPUT}/*.jpg")
list(SORT pictures)
set(arrays "")
set(entries "")
set(index 0)
foreach(name IN LISTS pictures)
  string(REGEX REPLACE "\\.[a-z]+$" "" key "${name}")
  if(name MATCHES "\\.svg$")
    set(type "image/svg+xml")
  else()
    set(type "image/jpeg")
  endif()
  asset_bytes("${INPUT}/${name}" bytes)
  file(SIZE "${INPUT}/${name}" size)
  string(APPEND arrays "const unsigned char picture_${index}[] = {\n${bytes}};\n")
  string(APPEND entries "    {\"${key}\", \"${type}\", picture_${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp"
"// Generated from the pictures in ${INPUT}; do not edit.\n"
"#include \"asset_store.h\"\n\n"
"namespace {\n${arrays}}  // namespace\n\n"
"const skin_picture SKIN_PICTURES[] = {\n${entries}};\n"
"const std::size_t SKIN_PICTURE_COUNT = ${index};\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
