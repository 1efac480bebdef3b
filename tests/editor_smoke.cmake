# The editor's smoke test: its window on a virtual X display (label "smoke",
# left out of the sanitizer run).
if(TARGET vantrelo)
  find_package(X11 REQUIRED)
  find_package(PNG REQUIRED)
  add_executable(window_probe "${CMAKE_CURRENT_LIST_DIR}/smoke/window_probe.cpp")
  target_link_libraries(window_probe PRIVATE X11::X11 PNG::PNG)
  target_compile_options(window_probe PRIVATE -Wall -Wextra)
  find_program(VANTRELO_XVFB_RUN xvfb-run)
  if(VANTRELO_XVFB_RUN)
    add_test(NAME editor_smoke
      COMMAND "${CMAKE_CURRENT_LIST_DIR}/smoke/editor_smoke.sh" $<TARGET_FILE:vantrelo> $<TARGET_FILE:window_probe>
              "${PROJECT_BINARY_DIR}/test-output/editor_smoke")
    set_tests_properties(editor_smoke PROPERTIES LABELS smoke TIMEOUT 120)
  else()
    message(WARNING "xvfb-run not found (scripts/setup installs it): the editor smoke test is not registered")
  endif()
endif()
