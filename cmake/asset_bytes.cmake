# asset_bytes(FILE VAR): VAR becomes the file's bytes as C initialiser text,
# "0x3c,0x21,...", 32 a line, which keeps the generated files readable by
# editors and compilers.
function(asset_bytes file var)
  file(READ "${file}" hex HEX)
  string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
  set(${var} "${bytes}" PARENT_SCOPE)
endfunction()
