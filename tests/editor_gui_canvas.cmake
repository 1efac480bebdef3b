# The canvas driven in its real window (label "gui"); see tests/gui.
if(TARGET vantrelo AND VANTRELO_PYTHON3 AND VANTRELO_XDOTOOL AND VANTRELO_XVFB)
  add_test(NAME editor_gui_canvas
    COMMAND "${VANTRELO_PYTHON3}" "${CMAKE_CURRENT_LIST_DIR}/gui/test_canvas.py" $<TARGET_FILE:vantrelo>
            "${PROJECT_BINARY_DIR}/test-output")
  set_tests_properties(editor_gui_canvas PROPERTIES LABELS gui TIMEOUT 180)
endif()
