# Fails when a source of a layer includes a folder or a library the layer may
# not use. Run as a build step of every layer (see cmake/layers.cmake):
#   cmake -DLAYER=name -DROOT=dir -DALLOWED="core;platform" -DFORBIDDEN="SDL;box2d" \
#         -DSOURCES="a.cpp;a.h" -DSTAMP=file -P check_layers.cmake
# ALLOWED lists the project folders this layer may include ("platform" allows
# platform/*.h but not platform/sdl/ or platform/headless/ unless listed).
# FORBIDDEN lists header prefixes of outside libraries it must not touch.

cmake_policy(SET CMP0057 NEW)
set(project_folders app bench controls core deflector director hud menu platform replay sandbox scenes server sim tests)
set(failed "")
foreach(source ${SOURCES})
  file(STRINGS "${ROOT}/${source}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
      set(header "${CMAKE_MATCH_1}")
      set(ok TRUE)
      if(header MATCHES "^([A-Za-z0-9_]+)/")
        set(folder "${CMAKE_MATCH_1}")
        if(folder IN_LIST project_folders)
          set(ok FALSE)
          foreach(allowed ${ALLOWED})
            string(LENGTH "${allowed}/" n)
            string(SUBSTRING "${header}" 0 ${n} head)
            if(head STREQUAL "${allowed}/")
              # platform/ alone does not open the backends' folders.
              if(NOT (allowed STREQUAL "platform" AND header MATCHES "^platform/(sdl|headless)/"))
                set(ok TRUE)
              endif()
            endif()
          endforeach()
        endif()
      endif()
      foreach(prefix ${FORBIDDEN})
        if(header MATCHES "^${prefix}")
          set(ok FALSE)
        endif()
      endforeach()
      if(NOT ok)
        list(APPEND failed "${source}: #include \"${header}\" crosses a layer (${LAYER} may use: ${ALLOWED})")
      endif()
    endif()
  endforeach()
endforeach()

if(failed)
  list(JOIN failed "\n  " message)
  message(FATAL_ERROR "layer check failed:\n  ${message}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
