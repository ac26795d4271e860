# Turns one asset file into a C++ source defining NAME (the bytes) and
# NAME_SIZE (their count, taken from the file).
# Usage: cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=SYMBOL -P embed_asset.cmake
include(${CMAKE_CURRENT_LIST_DIR}/asset_bytes.cmake)
asset_bytes("${INPUT}" bytes)
file(SIZE "${INPUT}" size)
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT}; do not edit.\n"
"#include \"asset_store.h\"\n\n"
"// A zero byte follows the asset; it is not counted in the size.\n"
"const unsigned char ${NAME}[] = {\n${bytes}0x00};\n"
"const std::size_t ${NAME}_SIZE = ${size};\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
