# One static library per folder ("layer"). What a layer links is what it may
# include: its own folder (and the folders of its own sources), and the
# folders of the layers it USES, nothing else. Each is checked, at every
# build where its sources change, for includes across that rule
# (cmake/check_layers.cmake). A layer is declared after those it uses.
#
#   whirligo_layer(NAME sim FOLDER sim SOURCES a.cpp ...
#                  USES core platform      # layers it links and may include
#                  FORBID SDL box2d gtest) # outside headers it must not include

# The layers' folders, bottom up (each one's CMakeLists lists its sources),
# for the desktop build (CMakeLists.txt) and the browser build
# (web/CMakeLists.txt) alike.
set(WHIRLIGO_LAYER_FOLDERS platform core sim controls director hud menu sandbox deflector scenes assembly replay)

set(WHIRLIGO_GAME_FORBIDDEN "SDL" "box2d" "gtest" "gmock" "SimpleIni")

function(whirligo_layer)
  cmake_parse_arguments(L "" "NAME;FOLDER" "SOURCES;USES;FORBID;PRIVATE_LIBS" ${ARGN})
  if(L_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "whirligo_layer(${L_NAME}): unknown arguments ${L_UNPARSED_ARGUMENTS}")
  endif()
  set(target whirligo_${L_NAME})
  set_property(GLOBAL PROPERTY WHIRLIGO_LAYER_FOLDER_${L_NAME} ${L_FOLDER})
  set(sources "")  # relative to the project, for the check
  set(paths "")
  set(allowed ${L_FOLDER})
  foreach(source ${L_SOURCES})
    list(APPEND sources "${L_FOLDER}/${source}")
    list(APPEND paths "${PROJECT_SOURCE_DIR}/${L_FOLDER}/${source}")
    get_filename_component(dir "${L_FOLDER}/${source}" DIRECTORY)
    list(APPEND allowed ${dir})
  endforeach()
  set(uses "")
  foreach(use ${L_USES})
    get_property(folder GLOBAL PROPERTY WHIRLIGO_LAYER_FOLDER_${use})
    if(NOT folder)
      message(FATAL_ERROR "whirligo_layer(${L_NAME}) uses ${use}, which is not declared before it")
    endif()
    list(APPEND allowed ${folder})
    list(APPEND uses whirligo_${use})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  file(GLOB headers RELATIVE "${PROJECT_SOURCE_DIR}" CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${L_FOLDER}/*.h")
  list(TRANSFORM headers PREPEND "${PROJECT_SOURCE_DIR}/" OUTPUT_VARIABLE header_paths)
  add_library(${target} STATIC ${paths})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  whirligo_warnings(${target})
  target_link_libraries(${target} PUBLIC ${uses} PRIVATE ${L_PRIVATE_LIBS})

  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/layer_${L_NAME}.checked")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -DLAYER=${L_NAME} -DROOT=${PROJECT_SOURCE_DIR}
            "-DALLOWED=${allowed}" "-DFORBIDDEN=${L_FORBID}"
            "-DSOURCES=${sources};${headers}" -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    DEPENDS ${paths} ${header_paths} ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    COMMENT "Checking the includes of layer ${L_NAME}" VERBATIM)
  add_custom_target(${target}_layer_check DEPENDS "${stamp}")
  add_dependencies(${target} ${target}_layer_check)
endfunction()
