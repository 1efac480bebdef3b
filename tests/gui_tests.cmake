# The inspector driven in the editor's real window with xdotool on a private
# Xvfb (label "gui", left out of the sanitizer run). The other scripts of
# tests/gui register themselves beside it (editor_gui*.cmake, gui_windows.cmake).
if(TARGET vantrelo)
  find_program(VANTRELO_XDOTOOL xdotool)
  find_program(VANTRELO_XVFB Xvfb)
  find_package(Python3 COMPONENTS Interpreter)
  if(VANTRELO_XDOTOOL AND VANTRELO_XVFB AND Python3_Interpreter_FOUND)
    add_test(NAME gui_test_inspector
      COMMAND "${Python3_EXECUTABLE}" "${CMAKE_CURRENT_LIST_DIR}/gui/test_inspector.py" $<TARGET_FILE:vantrelo>)
    set_tests_properties(gui_test_inspector PROPERTIES LABELS "gui;smoke" TIMEOUT 180)
  else()
    message(WARNING "xdotool, Xvfb or python3 not found (scripts/setup installs them): the GUI tests are not registered")
  endif()
endif()
