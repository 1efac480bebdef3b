# The editor driven in its real window on a private virtual display with
# xdotool (label "gui", left out of the sanitizer run like the smoke test).
if(TARGET vantrelo)
  find_program(VANTRELO_PYTHON3 python3)
  find_program(VANTRELO_XDOTOOL xdotool)
  find_program(VANTRELO_XVFB Xvfb)
  if(VANTRELO_PYTHON3 AND VANTRELO_XDOTOOL AND VANTRELO_XVFB)
    add_test(NAME editor_gui_shell
      COMMAND "${VANTRELO_PYTHON3}" "${CMAKE_CURRENT_LIST_DIR}/gui/test_shell.py" $<TARGET_FILE:vantrelo>
              "${PROJECT_BINARY_DIR}/test-output")
    set_tests_properties(editor_gui_shell PROPERTIES LABELS gui TIMEOUT 180)
  else()
    message(WARNING "python3, xdotool or Xvfb missing (scripts/setup installs them): the GUI tests are not registered")
  endif()
endif()
