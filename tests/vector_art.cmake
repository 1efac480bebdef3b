# The committed drawings of the vector library are exactly what tools/vector_art makes.
add_test(NAME vector_art_is_current COMMAND make_vector_art check "${PROJECT_SOURCE_DIR}/assets")
