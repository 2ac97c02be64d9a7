# Runs one fuzz target for a bounded time from the checked-in seeds and the corpus kept in the
# build folder. Fails on any crash, leak, sanitizer report or timeout; the input that caused it
# is written to ARTIFACTS.
foreach(var EXE CORPUS SEEDS ARTIFACTS SECONDS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunFuzz.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT EXISTS ${EXE})
  message(FATAL_ERROR "${EXE} is missing: the fuzz_build test builds it")
endif()

file(MAKE_DIRECTORY ${CORPUS} ${ARTIFACTS})
execute_process(COMMAND ${EXE} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
                        -max_len=4096 -print_final_stats=1 -artifact_prefix=${ARTIFACTS}/
                        ${CORPUS} ${SEEDS}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} found a failing input (exit ${rc}); see ${ARTIFACTS}")
endif()
