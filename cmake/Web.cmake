# The browser build: the same engine, game and content compiled to WebAssembly with Emscripten,
# against the C libraries scripts/setup-web builds from Debian's sources. Configure with
#   emcmake cmake -S . -B build-web -DCMAKE_PREFIX_PATH=<setup-web prefix>
# (scripts/build-web does all of it). The service, the embedded SQLite board, the tests and the
# benchmarks are native only: the page talks to partyline-server over fetch.

set(PARTYLINE_WEB_PREFIX "" CACHE PATH "The prefix scripts/setup-web installed the libraries in")

if(NOT PARTYLINE_WEB_PREFIX)
  message(FATAL_ERROR "PARTYLINE_WEB_PREFIX: the folder scripts/setup-web built the libraries in")
endif()
# Only our own builds: Emscripten's sysroot has package files of its own (SDL2's asks for the
# SDL port, which downloads its sources).
set(web_cmake_dirs PATHS ${PARTYLINE_WEB_PREFIX}/lib/cmake ${PARTYLINE_WEB_PREFIX}/share/cmake
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
# SDL2_ttf's package file looks for FreeType with CMake's own module: point it at ours.
set(FREETYPE_INCLUDE_DIRS ${PARTYLINE_WEB_PREFIX}/include/freetype2)
set(FREETYPE_INCLUDE_DIR_ft2build ${PARTYLINE_WEB_PREFIX}/include/freetype2)
set(FREETYPE_INCLUDE_DIR_freetype2 ${PARTYLINE_WEB_PREFIX}/include/freetype2)
set(FREETYPE_LIBRARY ${PARTYLINE_WEB_PREFIX}/lib/libfreetype.a)
find_package(SDL2 REQUIRED CONFIG ${web_cmake_dirs})
find_package(SDL2_ttf REQUIRED CONFIG ${web_cmake_dirs})
find_package(SDL2_mixer REQUIRED CONFIG ${web_cmake_dirs})
find_package(box2d 2.4 REQUIRED CONFIG ${web_cmake_dirs})
find_package(nlohmann_json 3.11 REQUIRED CONFIG ${web_cmake_dirs})
find_library(PARTYLINE_WEB_ZLIB NAMES z PATHS ${PARTYLINE_WEB_PREFIX}/lib NO_DEFAULT_PATH
             NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION ${PARTYLINE_WEB_ZLIB}
                      INTERFACE_INCLUDE_DIRECTORIES ${PARTYLINE_WEB_PREFIX}/include)

# Same numbers in every build type and on every platform: replays made natively play the same
# run in the browser. Threads (the backend client's calls, the music synthesis) need the page to
# be cross-origin isolated, which partyline-server --web sees to.
add_compile_options(-ffp-contract=off -pthread)
add_link_options(-pthread)

add_library(partyline_log STATIC engine/core/Log.cpp engine/core/CharConv.cpp)
target_include_directories(partyline_log PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

partyline_sources(NET_SOURCES engine/net)
partyline_web_sources(NET_WEB_SOURCES engine/net)
# The page's calls travel over fetch (apps/partyline-web), not the native HTTP client.
list(FILTER NET_SOURCES EXCLUDE REGEX "/HttpBackendClient\\.cpp$")
add_library(partyline_net STATIC ${NET_SOURCES} ${NET_WEB_SOURCES})
target_include_directories(partyline_net PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(partyline_net PUBLIC partyline_log PRIVATE nlohmann_json::nlohmann_json)

partyline_sources(ENGINE_SOURCES engine/core engine/physics engine/anim engine/render engine/ui
                  engine/audio engine/fx engine/platform)
partyline_web_sources(ENGINE_WEB_SOURCES engine/platform engine/render engine/audio)
list(REMOVE_ITEM ENGINE_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine/core/Log.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/engine/core/CharConv.cpp)
partyline_simulation_version(SIM_VERSION_CPP)
add_library(partyline_engine STATIC ${ENGINE_SOURCES} ${ENGINE_WEB_SOURCES} ${SIM_VERSION_CPP})
target_include_directories(partyline_engine PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(partyline_engine
  PUBLIC partyline_net
  PRIVATE SDL2::SDL2-static SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static box2d::box2d
          ZLIB::ZLIB nlohmann_json::nlohmann_json)

partyline_sources(GAME_SOURCES game)
add_library(partyline_game STATIC ${GAME_SOURCES})
target_include_directories(partyline_game PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(partyline_game PUBLIC partyline_engine PRIVATE ZLIB::ZLIB nlohmann_json::nlohmann_json)

partyline_sources(CONTENT_SOURCES content)
add_library(partyline_content OBJECT ${CONTENT_SOURCES})
target_include_directories(partyline_content PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(partyline_content PUBLIC partyline_game nlohmann_json::nlohmann_json)

# The CJK face cut down to what the game's texts use (about 0.3 MB instead of 16 MB a weight).
find_program(PARTYLINE_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
file(GLOB_RECURSE PARTYLINE_TEXT_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_SOURCE_DIR}/content/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/content/*.h
     ${CMAKE_CURRENT_SOURCE_DIR}/game/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/game/*.h)
set(PARTYLINE_WEB_FONT_DIR ${CMAKE_CURRENT_BINARY_DIR}/fonts)
add_custom_command(
  OUTPUT ${PARTYLINE_WEB_FONT_DIR}/regular.otf ${PARTYLINE_WEB_FONT_DIR}/bold.otf
  COMMAND ${PARTYLINE_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web-font-subset
          ${PARTYLINE_WEB_FONT_DIR}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web-font-subset ${PARTYLINE_TEXT_SOURCES}
  COMMENT "Cutting the game's font down to its texts' glyphs")
add_custom_target(partyline_web_fonts
  DEPENDS ${PARTYLINE_WEB_FONT_DIR}/regular.otf ${PARTYLINE_WEB_FONT_DIR}/bold.otf)

partyline_sources(WEB_APP_SOURCES apps/partyline-web)
add_executable(partyline-web ${WEB_APP_SOURCES})
target_link_libraries(partyline-web PRIVATE partyline_content partyline_game partyline_engine
                      nlohmann_json::nlohmann_json)
add_dependencies(partyline-web partyline_web_fonts)
set(PARTYLINE_WEB_OUT ${CMAKE_CURRENT_BINARY_DIR}/site)
set_target_properties(partyline-web PROPERTIES OUTPUT_NAME partyline SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${PARTYLINE_WEB_OUT})
# The page itself, copied whenever it changes (a change of the page alone links nothing).
add_custom_command(
  OUTPUT ${PARTYLINE_WEB_OUT}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/apps/partyline-web/index.html
          ${PARTYLINE_WEB_OUT}/index.html
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/apps/partyline-web/index.html)
add_custom_target(partyline_web_page ALL DEPENDS ${PARTYLINE_WEB_OUT}/index.html)
target_link_options(partyline-web PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=256MB -sPTHREAD_POOL_SIZE=6 -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString
  "--js-library=${CMAKE_CURRENT_SOURCE_DIR}/apps/partyline-web/library.js" -sEXPORTED_FUNCTIONS=_main,_partyline_state_json,_partyline_input,_partyline_start,_partyline_replay
  "--preload-file=${PARTYLINE_WEB_FONT_DIR}@/fonts"
  "--pre-js=${CMAKE_CURRENT_SOURCE_DIR}/apps/partyline-web/boot.js")
set_property(TARGET partyline-web APPEND PROPERTY LINK_DEPENDS
             ${CMAKE_CURRENT_SOURCE_DIR}/apps/partyline-web/boot.js
             ${CMAKE_CURRENT_SOURCE_DIR}/apps/partyline-web/library.js)
