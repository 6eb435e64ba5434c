# Writes the installed form of the public headers into OUTPUT_DIR (run with
# cmake -P). A header of include/ keeps its path below include/; a header of
# src/ goes below tipsmith/. Each quoted include of another public header
# becomes <tipsmith/...>, so an installed header never names a generic path
# ("platform/...") that a host's own headers could answer. A quoted include
# of a header that is not public stops the build: the public headers must
# need nothing else.
#   -DSOURCE_DIR=<repository> -DOUTPUT_DIR=<dir> -DHEADERS=<paths below SOURCE_DIR>
cmake_minimum_required(VERSION 3.25)

function(installed_name path out)
  if(path MATCHES "^include/(.*)$")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(path MATCHES "^src/(.*)$")
    set(${out} "tipsmith/${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    message(FATAL_ERROR "public header outside include/ and src/: ${path}")
  endif()
endfunction()

# What a quoted include resolves to in the build (src/ and include/ are both
# on the include path), mapped to its installed name.
foreach(header IN LISTS HEADERS)
  installed_name(${header} name)
  if(header MATCHES "^src/(.*)$")
    set(public_${CMAKE_MATCH_1} ${name})
  else()
    string(REGEX REPLACE "^include/" "" quoted ${header})
    set(public_${quoted} ${name})
  endif()
endforeach()

foreach(header IN LISTS HEADERS)
  installed_name(${header} name)
  file(READ ${SOURCE_DIR}/${header} text)
  string(REGEX MATCHALL "#include \"[^\"]+\"" includes "${text}")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "#include \"([^\"]+)\"" "\\1" target "${include}")
    if(NOT DEFINED public_${target})
      message(FATAL_ERROR "${header} includes \"${target}\", which is not a public header "
                          "(cmake/packaging.cmake lists them)")
    endif()
    string(REPLACE "${include}" "#include <${public_${target}}>" text "${text}")
  endforeach()
  set(out ${OUTPUT_DIR}/${name})
  # Unchanged files keep their time, so hosts built from the tree do not rebuild.
  if(EXISTS ${out})
    file(READ ${out} old)
    if(old STREQUAL text)
      continue()
    endif()
  endif()
  file(WRITE ${out} "${text}")
endforeach()
