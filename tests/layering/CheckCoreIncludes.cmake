# Fails when a file of the engine core includes a header of a higher engine folder: the
# core knows objects, time and scenes as data; loaders, subsystems and the drive language
# register themselves with it from above.
file(GLOB_RECURSE core_files "${SOURCE_DIR}/src/engine/core/*.h" "${SOURCE_DIR}/src/engine/core/*.cpp")
set(bad "")
foreach(f IN LISTS core_files)
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]engine/")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "[\"<]engine/core/")
      file(RELATIVE_PATH rel "${SOURCE_DIR}" "${f}")
      string(APPEND bad "  ${rel}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "src/engine/core includes higher engine folders:\n${bad}")
endif()
list(LENGTH core_files n)
message(STATUS "${n} core files include only the core and the platform")
