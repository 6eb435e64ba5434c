# For the package tests (cmake -P), which use the build as an integrator
# would: installs the build (BUILD_DIR) into a fresh prefix below WORK_DIR,
# named by `prefix`. WORK_DIR is emptied first.
#
# run(COMMAND ARGS...) runs a command and stops the test with its output
# when it fails; its standard output is left in `last_output`.
# use_installed_pc(NAME) finds NAME.pc below the prefix and points
# PKG_CONFIG_PATH at its folder; a missing file stops the test.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

function(use_installed_pc name)
  file(GLOB pc_file ${prefix}/*/pkgconfig/${name}.pc ${prefix}/*/*/pkgconfig/${name}.pc)
  if(NOT pc_file)
    message(FATAL_ERROR "${name}.pc not installed")
  endif()
  get_filename_component(pc_dir ${pc_file} DIRECTORY)
  set(ENV{PKG_CONFIG_PATH} ${pc_dir})
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
