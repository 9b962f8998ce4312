# cmake -DINPUT=file -DOUTPUT=file.cpp -DFUNCTION=name -DHEADER=path -P EmbedBytes.cmake
# Writes a source file whose function returns INPUT's bytes, so that a program
# carries a file built beside it instead of looking for it at run time.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.part "// Generated from ${INPUT}.\n#include \"${HEADER}\"\n\nnamespace {\nconst uint8_t bytes[${size}] = {\n${bytes}\n};\n} // namespace\n\nstd::span<const uint8_t> ${FUNCTION}()\n{\n    return bytes;\n}\n")
file(RENAME ${OUTPUT}.part ${OUTPUT})
