# Turns one asset file into a C++ source defining NAME (the bytes) and
# NAME_SIZE (their count, taken from the file).
# Usage: cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=SYMBOL -P embed_asset.cmake
file(READ "${INPUT}" hex HEX)
file(SIZE "${INPUT}" size)
string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
# 32 bytes a line keeps the generated file readable by editors and compilers.
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT}; do not edit.\n"
"#include \"asset_store.h\"\n\n"
"// A zero byte follows the asset; it is not counted in the size.\n"
"const unsigned char ${NAME}[] = {\n${bytes}0x00};\n"
"const std::size_t ${NAME}_SIZE = ${size};\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
