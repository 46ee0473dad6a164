# One static library per folder ("layer"). A layer links only the layers it
# may use and is checked, at every build where its sources change, for
# includes across the layer rules (cmake/check_layers.cmake).
#
#   whirligo_layer(NAME sim FOLDER sim SOURCES a.cpp ...
#                  USES core            # layers it links (and may include)
#                  INCLUDES core platform  # folders it may include besides its own
#                  FORBID SDL box2d gtest) # outside headers it must not include

set(WHIRLIGO_GAME_FORBIDDEN "SDL" "box2d" "gtest" "gmock" "SimpleIni")

function(whirligo_layer)
  cmake_parse_arguments(L "" "NAME;FOLDER" "SOURCES;USES;INCLUDES;FORBID;PRIVATE_LIBS" ${ARGN})
  set(target whirligo_${L_NAME})
  set(sources "")  # relative to the project, for the check
  set(paths "")
  foreach(source ${L_SOURCES})
    list(APPEND sources "${L_FOLDER}/${source}")
    list(APPEND paths "${PROJECT_SOURCE_DIR}/${L_FOLDER}/${source}")
  endforeach()
  file(GLOB headers RELATIVE "${PROJECT_SOURCE_DIR}" CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${L_FOLDER}/*.h")
  list(TRANSFORM headers PREPEND "${PROJECT_SOURCE_DIR}/" OUTPUT_VARIABLE header_paths)
  add_library(${target} STATIC ${paths})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  whirligo_warnings(${target})
  set(uses "")
  foreach(use ${L_USES})
    list(APPEND uses whirligo_${use})
  endforeach()
  target_link_libraries(${target} PUBLIC ${uses} PRIVATE ${L_PRIVATE_LIBS})

  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/layer_${L_NAME}.checked")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -DLAYER=${L_NAME} -DROOT=${PROJECT_SOURCE_DIR}
            "-DALLOWED=${L_FOLDER};${L_INCLUDES}" "-DFORBIDDEN=${L_FORBID}"
            "-DSOURCES=${sources};${headers}" -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    DEPENDS ${paths} ${header_paths} ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    COMMENT "Checking the includes of layer ${L_NAME}" VERBATIM)
  add_custom_target(${target}_layer_check DEPENDS "${stamp}")
  add_dependencies(${target} ${target}_layer_check)
  set_property(GLOBAL APPEND PROPERTY WHIRLIGO_LAYERS "${L_NAME}|${L_FOLDER}|${L_INCLUDES}|${L_FORBID}")
endfunction()
