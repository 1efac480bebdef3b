# vantrelo_embed_files(<out.cpp> <base-dir> <files...>)
# Turns files into one translation unit that exposes them through
# vantrelo::embedded_file(relative path). GCC 12 has no #embed, so a small
# host tool writes the byte arrays.
function(vantrelo_embed_files out base)
  set(files ${ARGN})
  add_custom_command(
    OUTPUT "${out}"
    COMMAND vantrelo_embed_tool "${out}" "${base}" ${files}
    DEPENDS vantrelo_embed_tool ${files}
    COMMENT "Embedding ${CMAKE_CURRENT_SOURCE_DIR} assets"
    VERBATIM)
endfunction()
