# Version information, manifest and icon of the Windows programs, written from the project's version.

# The maker's name as the About window gives it.
set(HUESWAY_MAKER "Velmar")
# The copyright line both programs' version information carries.
set(HUESWAY_COPYRIGHT "Copyright (C) 2026 ${HUESWAY_MAKER}")

# huesway_windows_resources(<target> DESCRIPTION <text> MANIFEST <template> [ICON <file>])
# Configures <target>'s version information and its manifest into the build tree and compiles
# them into <target>. ICON adds the program's icon, for programs whose own resources lack it.
function(huesway_windows_resources target)
  cmake_parse_arguments(R "" "DESCRIPTION;MANIFEST;ICON" "" ${ARGN})
  set(HUESWAY_FILE_NAME "${target}${CMAKE_EXECUTABLE_SUFFIX}")
  set(HUESWAY_INTERNAL_NAME "${target}")
  set(HUESWAY_FILE_DESCRIPTION "${R_DESCRIPTION}")
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}-resources")
  set(manifest "${out}/${HUESWAY_FILE_NAME}.manifest")
  configure_file("${R_MANIFEST}" "${manifest}" @ONLY)

  set(HUESWAY_RC_LINES "")
  set(depends "${manifest}")
  if(R_ICON)
    string(APPEND HUESWAY_RC_LINES "1 ICON \"${R_ICON}\"\n")
    list(APPEND depends "${R_ICON}")
  endif()
  if(MSVC)
    # The MSVC linker embeds a manifest of its own; CMake has the manifest tool merge this one in.
    target_sources(${target} PRIVATE "${manifest}")
  else()
    string(APPEND HUESWAY_RC_LINES "CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${manifest}\"\n")
  endif()
  set(rc "${out}/${target}.rc")
  configure_file("${PROJECT_SOURCE_DIR}/src/windows/res/VersionInfo.rc.in" "${rc}" @ONLY)
  # The script names these files without including them, so the resource compiler's dependency
  # scan does not see them.
  set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${depends}")
  target_sources(${target} PRIVATE "${rc}")
endfunction()

# Moves a mingw program's DWARF debug information out of its image into PROGRAM.debug beside it,
# found by debuggers through the image's .gnu_debuglink, as MSVC keeps it in a PDB. In the image,
# Wine has it resident from the start: 11.6 MB of huesway.exe's working set.
function(huesway_split_debug_info target)
  if(NOT MINGW OR NOT CMAKE_OBJCOPY)
    return()
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_OBJCOPY}" --only-keep-debug "$<TARGET_FILE:${target}>" "$<TARGET_FILE:${target}>.debug"
    COMMAND "${CMAKE_OBJCOPY}" --strip-debug "--add-gnu-debuglink=$<TARGET_FILE:${target}>.debug"
            "$<TARGET_FILE:${target}>"
    VERBATIM)
endfunction()
