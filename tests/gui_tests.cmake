# Tests that drive the editor's real window with xdotool on a private Xvfb
# (label "gui", left out of the sanitizer run like the smoke test).
if(TARGET vantrelo)
  find_program(VANTRELO_XDOTOOL xdotool)
  find_program(VANTRELO_XVFB Xvfb)
  find_package(Python3 COMPONENTS Interpreter)
  if(VANTRELO_XDOTOOL AND VANTRELO_XVFB AND Python3_Interpreter_FOUND)
    set(out "${PROJECT_BINARY_DIR}/test-output")
    set(gui "${CMAKE_CURRENT_LIST_DIR}/gui")
    add_test(NAME gui_shell COMMAND Python3::Interpreter "${gui}/test_shell.py" $<TARGET_FILE:vantrelo> "${out}")
    add_test(NAME gui_canvas COMMAND Python3::Interpreter "${gui}/test_canvas.py" $<TARGET_FILE:vantrelo> "${out}")
    add_test(NAME gui_inspector COMMAND Python3::Interpreter "${gui}/test_inspector.py" $<TARGET_FILE:vantrelo>)
    set(gui_tests gui_shell gui_canvas gui_inspector)
    if(TARGET window_probe)
      add_test(NAME gui_windows COMMAND Python3::Interpreter "${gui}/test_windows.py" $<TARGET_FILE:vantrelo>
                                        $<TARGET_FILE:window_probe> "${out}/gui_windows")
      list(APPEND gui_tests gui_windows)
    endif()
    # One at a time: each starts its own display, and the dialogs want the pointer undisturbed.
    set_tests_properties(${gui_tests} PROPERTIES LABELS gui TIMEOUT 300 RESOURCE_LOCK x_display)
  else()
    message(WARNING "xdotool, Xvfb or python3 not found (scripts/setup installs them): the GUI tests are not registered")
  endif()
endif()
