# Runs the layer check on small sources written for the purpose and fails when
# it lets a crossing include through or refuses a sound one. The cases mirror
# the real layers' rules (see each folder's CMakeLists.txt).

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/case")

# name | folder the source is in | folders it may include | forbidden headers | the include | should pass
set(cases
  "engine_uses_platform|core|platform|SDL|platform/physics.h|1"
  "engine_includes_a_game_kind|core|platform|SDL|sim/stars.h|0"
  "engine_includes_the_camera|core|platform|SDL|controls/camera_gestures.h|0"
  "sim_includes_the_director|sim|core,platform|SDL|director/runtime_data_manager.h|0"
  "game_includes_sdl|hud|core,platform|SDL,box2d|SDL.h|0"
  "game_includes_box2d|sim|core,platform|SDL,box2d|box2d/box2d.h|0"
  "game_includes_a_test_backend|menu|core,platform|SDL|platform/headless/recording.h|0"
  "game_includes_the_window_backend|menu|core,platform|SDL|platform/sdl/sdl_platform.h|0"
  "windowless_platform_includes_sdl|platform|platform/headless|SDL,gtest|SDL.h|0"
  "scenes_include_every_game_folder|scenes|director,hud,menu,sim,controls,core,platform|SDL|menu/menu_button.h|1"
  "headless_game_includes_the_recorders|assembly|scenes,core,platform/headless,platform|SDL|platform/headless/recording.h|1"
  "headless_game_includes_the_window_backend|assembly|scenes,core,platform/headless,platform|SDL|platform/sdl/sdl_platform.h|0"
)

set(wrong "")
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 folder)
  list(GET parts 2 allowed)
  list(GET parts 3 forbidden)
  list(GET parts 4 header)
  list(GET parts 5 should_pass)
  string(REPLACE "," ";" allowed "${allowed}")
  string(REPLACE "," ";" forbidden "${forbidden}")
  file(MAKE_DIRECTORY "${WORK}/${folder}")
  file(WRITE "${WORK}/${folder}/${name}.cpp" "#include \"${header}\"\nint main() { return 0; }\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DLAYER=${name} -DROOT=${WORK} "-DALLOWED=${folder};${allowed}"
                          "-DFORBIDDEN=${forbidden}" "-DSOURCES=${folder}/${name}.cpp" -P ${CHECKER}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(result EQUAL 0)
    set(passed 1)
  else()
    set(passed 0)
  endif()
  if(NOT passed EQUAL should_pass)
    list(APPEND wrong "${name} (check ${passed}, expected ${should_pass})")
  endif()
endforeach()

if(wrong)
  message(FATAL_ERROR "layer check wrong on: ${wrong}")
endif()
message(STATUS "layer check right on every case")
