# cmake -DINPUT=<text file> -DOUTPUT=<.cpp> -DHEADER=<include> -DSYMBOL=<qualified name> -P EmbedText.cmake
# Writes a source file that defines `const std::string_view SYMBOL` holding the file's text unchanged.
file(READ "${INPUT}" text)
set(delimiter "brickmor_text")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the raw string delimiter")
endif()
file(WRITE "${OUTPUT}.tmp" "// Made from ${INPUT} by cmake/EmbedText.cmake; do not edit.\n#include \"${HEADER}\"\n\nconst std::string_view ${SYMBOL} = R\"${delimiter}(${text})${delimiter}\";\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
