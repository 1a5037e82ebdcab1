# Writes a C++ source that holds a text file as a string_view: cmake -DINPUT=... -DOUTPUT=...
# -DSYMBOL=... -P EmbedText.cmake
file(READ "${INPUT}" content)
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
     "// Made by the build from ${name}; edit that file instead.\n"
     "#include <string_view>\n\nnamespace tabulo {\n\n"
     "extern const std::string_view ${SYMBOL};\n"
     "const std::string_view ${SYMBOL} = R\"tabulo_embedded(${content})tabulo_embedded\";\n\n"
     "}  // namespace tabulo\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
