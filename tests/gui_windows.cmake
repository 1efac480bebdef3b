# The dialog windows driven in the real editor on a virtual display (label
# "gui", left out of the sanitizer run): needs Xvfb, xdotool and python3.
if(TARGET vantrelo AND TARGET window_probe)
  find_program(VANTRELO_XVFB Xvfb)
  find_program(VANTRELO_XDOTOOL xdotool)
  find_package(Python3 COMPONENTS Interpreter)
  if(VANTRELO_XVFB AND VANTRELO_XDOTOOL AND Python3_Interpreter_FOUND)
    add_test(NAME gui_windows
      COMMAND Python3::Interpreter "${CMAKE_CURRENT_LIST_DIR}/gui/test_windows.py" $<TARGET_FILE:vantrelo>
              $<TARGET_FILE:window_probe> "${PROJECT_BINARY_DIR}/test-output/gui_windows")
    set_tests_properties(gui_windows PROPERTIES LABELS gui TIMEOUT 300)
  else()
    message(WARNING "Xvfb, xdotool or python3 not found (scripts/setup installs them): gui_windows is not registered")
  endif()
endif()
