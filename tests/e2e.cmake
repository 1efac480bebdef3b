# The editor used end to end as a person would, in its real window on a
# private virtual display (label "gui", left out of the sanitizer run), with a
# file dropped on it by our own XDND sender.
if(TARGET vantrelo)
  find_package(X11 REQUIRED)
  add_executable(xdnd_drop "${CMAKE_CURRENT_LIST_DIR}/e2e/xdnd_drop.cpp")
  target_link_libraries(xdnd_drop PRIVATE X11::X11)
  target_compile_options(xdnd_drop PRIVATE -Wall -Wextra)
  find_program(VANTRELO_XVFB Xvfb)
  find_program(VANTRELO_XDOTOOL xdotool)
  find_package(Python3 COMPONENTS Interpreter)
  if(VANTRELO_XVFB AND VANTRELO_XDOTOOL AND Python3_Interpreter_FOUND)
    add_test(NAME editor_e2e
      COMMAND Python3::Interpreter "${CMAKE_CURRENT_LIST_DIR}/e2e/e2e.py" $<TARGET_FILE:vantrelo>
              $<TARGET_FILE:xdnd_drop> $<TARGET_FILE:window_probe> "${PROJECT_BINARY_DIR}/test-output/e2e")
    set_tests_properties(editor_e2e PROPERTIES LABELS gui TIMEOUT 300 RESOURCE_LOCK x_display)
  else()
    message(WARNING "Xvfb, xdotool or python3 not found (scripts/setup installs them): editor_e2e is not registered")
  endif()
endif()
