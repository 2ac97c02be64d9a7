# Writes OUT (a .cpp) defining the simulation version: a hash over the sources that decide how a
# run plays (the engine, the game, its content and the game's mains), their paths relative to
# the source tree, and the physics library's version. The build type and the build folder do not
# enter it, so Release and sanitizer builds of one source tree name the same version.
#   cmake -DSRC=<source dir> -DOUT=<file> -DBOX2D=<version> -P SimulationVersion.cmake
set(files "")
foreach(dir engine game content apps/partyline apps/partyline-verify)
  file(GLOB_RECURSE found RELATIVE "${SRC}" "${SRC}/${dir}/*.cpp" "${SRC}/${dir}/*.h")
  list(APPEND files ${found})
endforeach()
list(SORT files)
set(text "box2d ${BOX2D}\n")
foreach(f IN LISTS files)
  file(SHA256 "${SRC}/${f}" h)
  string(APPEND text "${f} ${h}\n")
endforeach()
string(SHA256 whole "${text}")
string(SUBSTRING "${whole}" 0 16 version)
set(code "// Generated at build time from the sources; see cmake/SimulationVersion.cmake.\n#include \"engine/platform/BuildInfo.h\"\n\nnamespace eng {\nconst char* simulationVersion() {\n    return \"${version}\";\n}\n} // namespace eng\n")
# Written only when it changes, so an unchanged version rebuilds nothing.
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL code)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${code}")
