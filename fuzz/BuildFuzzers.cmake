# Builds the fuzz targets in their own clang build of the source tree (fuzz/CMakeLists.txt),
# configuring it on first use. Only what the targets link is compiled.
foreach(var SOURCE_DIR FUZZ_BUILD CXX CC GENERATOR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "BuildFuzzers.cmake needs -D${var}=...")
  endif()
endforeach()

if(NOT EXISTS ${FUZZ_BUILD}/CMakeCache.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${FUZZ_BUILD} -G ${GENERATOR}
                          -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_C_COMPILER=${CC}
                          -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARTYLINE_FUZZ=ON
                          -DPARTYLINE_TESTS=OFF -DPARTYLINE_BENCH=OFF
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    file(REMOVE ${FUZZ_BUILD}/CMakeCache.txt)
    message(FATAL_ERROR "configuring the fuzz build in ${FUZZ_BUILD} failed")
  endif()
endif()

if(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  set(cores $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
else()
  include(ProcessorCount)
  ProcessorCount(cores)
  if(cores EQUAL 0)
    set(cores 2)
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${FUZZ_BUILD} --target fuzzers --parallel ${cores}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building the fuzz targets failed")
endif()
