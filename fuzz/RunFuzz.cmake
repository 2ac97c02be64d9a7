# Runs one fuzz target for a bounded time: builds it when needed, then fuzzes from the checked-in
# seeds and the corpus kept in the build folder. Fails on any crash, leak, sanitizer report or
# timeout; the input that caused it is written to ARTIFACTS.
foreach(var BUILD_DIR TARGET EXE CORPUS SEEDS ARTIFACTS SECONDS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunFuzz.cmake needs -D${var}=...")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building ${TARGET} failed")
endif()

file(MAKE_DIRECTORY ${CORPUS} ${ARTIFACTS})
execute_process(COMMAND ${EXE} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
                        -max_len=4096 -print_final_stats=1 -artifact_prefix=${ARTIFACTS}/
                        ${CORPUS} ${SEEDS}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TARGET} found a failing input (exit ${rc}); see ${ARTIFACTS}")
endif()
