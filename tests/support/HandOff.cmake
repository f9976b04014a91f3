# The headless build, copied beside a stand-in for the full program that only says how it was started:
# a command that wants a window must reach the stand-in with its arguments; a headless one must not.
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
file(COPY ${HEADLESS} DESTINATION ${DIR})
get_filename_component(headless_name ${HEADLESS} NAME)
file(WRITE ${DIR}/${FULL_NAME} "#!/bin/sh\necho \"full program started with $*\"\n")
file(CHMOD ${DIR}/${FULL_NAME} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{DABBLY_ASSETS} ${ASSETS})

execute_process(COMMAND ${DIR}/${headless_name} --seconds 0 --mute
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "full program started with --seconds 0 --mute")
  message(FATAL_ERROR "a window command was not handed on (exit ${rc}): ${out}${err}")
endif()

execute_process(COMMAND ${DIR}/${headless_name} --headless --fast --seconds 0.1
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR out MATCHES "full program started")
  message(FATAL_ERROR "a headless command did not run in the headless build (exit ${rc}): ${out}${err}")
endif()
