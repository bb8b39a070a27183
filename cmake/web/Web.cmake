# The browser build: `emcmake cmake -S . -B build-web`. The same platform and game sources as
# the desktop, linked twice: the page (build-web/site/) and the headless driver for node
# (build-web/node/taptower.js, the native executable's command line on the real file system).
# The libraries come from web/deps.sh (Debian's source packages, built once into a cache).

set(TT_WEB_DIR ${CMAKE_SOURCE_DIR}/web)
set(ENV{NODE_PATH} /usr/share/nodejs)  # emscripten's own JavaScript tools require('acorn')
find_program(TT_NODE node REQUIRED)

if(NOT TT_WEB_DEPS)
  execute_process(COMMAND bash ${TT_WEB_DIR}/deps.sh OUTPUT_VARIABLE TT_WEB_DEPS
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE deps_rc)
  if(NOT deps_rc EQUAL 0)
    message(FATAL_ERROR "web/deps.sh could not build the libraries")
  endif()
endif()
set(TT_WEB_DEPS ${TT_WEB_DEPS} CACHE PATH "Prefix of the libraries built by web/deps.sh")
list(PREPEND CMAKE_FIND_ROOT_PATH ${TT_WEB_DEPS})
list(PREPEND CMAKE_PREFIX_PATH ${TT_WEB_DEPS})

find_package(SDL2 CONFIG REQUIRED)
find_package(freetype CONFIG REQUIRED)
add_library(Freetype::Freetype ALIAS freetype)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
add_library(tt_sqlite3 STATIC IMPORTED)
set_target_properties(tt_sqlite3 PROPERTIES IMPORTED_LOCATION ${TT_WEB_DEPS}/lib/libsqlite3.a
                      INTERFACE_INCLUDE_DIRECTORIES ${TT_WEB_DEPS}/include)

# nlohmann-json is Debian's header package; only its own folder is put on the path, never the
# rest of /usr/include, which belongs to the build machine's C library.
find_path(TT_JSON_HEADER nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(TT_WEB_INCLUDES ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${TT_WEB_INCLUDES})
file(CREATE_LINK ${TT_JSON_HEADER}/nlohmann ${TT_WEB_INCLUDES}/nlohmann SYMBOLIC)

# The font the desktop finds for Japanese text; the node build reads it as it is, the page a
# copy subset to the characters the game shows.
find_program(TT_FC_MATCH fc-match)
if(TT_FC_MATCH)
  execute_process(COMMAND ${TT_FC_MATCH} -f "%{file}" "sans:lang=ja" OUTPUT_VARIABLE TT_DESKTOP_FONT)
endif()
if(NOT TT_DESKTOP_FONT OR NOT EXISTS "${TT_DESKTOP_FONT}")
  set(TT_DESKTOP_FONT /usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf)
endif()
get_filename_component(TT_DESKTOP_FONT "${TT_DESKTOP_FONT}" REALPATH)
message(STATUS "Japanese font: ${TT_DESKTOP_FONT}")

# Exceptions: catching them costs every call in a function with cleanups a trip through
# JavaScript (emscripten's wasm exceptions need a C++ library this compiler does not ship), and
# made the walks three to four times slower than native. So only the files that catch are
# compiled to catch: a script line's error (the driver), a sound or JSON text that cannot be
# read. A throw still reaches them from anywhere; the frames it crosses on the way skip their
# destructors, which only matters on those error paths.
set(TT_CATCHING_SOURCES platform/app/Driver.cpp platform/audio/SoundDescription.cpp platform/content/JsonText.cpp)
add_link_options(-sDISABLE_EXCEPTION_CATCHING=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB)

set(TT_CONTENT_DIR "${CMAKE_SOURCE_DIR}/content")
file(GLOB_RECURSE TT_PLATFORM_SOURCES CONFIGURE_DEPENDS platform/*.cpp)
add_library(tt_platform STATIC ${TT_PLATFORM_SOURCES})
set_source_files_properties(${TT_CATCHING_SOURCES} PROPERTIES COMPILE_OPTIONS -sDISABLE_EXCEPTION_CATCHING=0)
set(TT_PLATFORM_ONLY ${CMAKE_BINARY_DIR}/platform-only)
file(MAKE_DIRECTORY ${TT_PLATFORM_ONLY})
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/platform ${TT_PLATFORM_ONLY}/platform SYMBOLIC)
target_include_directories(tt_platform PRIVATE ${TT_PLATFORM_ONLY} INTERFACE ${CMAKE_SOURCE_DIR})
target_include_directories(tt_platform SYSTEM PUBLIC ${TT_WEB_INCLUDES})
target_compile_definitions(tt_platform PUBLIC TT_CONTENT_DIR="${TT_CONTENT_DIR}" TT_VERSION="${PROJECT_VERSION}"
                           PRIVATE TT_WEB_DESKTOP_FONT="${TT_DESKTOP_FONT}")
target_link_libraries(tt_platform PUBLIC SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static
                      SDL2::SDL2-static tt_sqlite3)
# libunibreak's source is not to be had from the mirror: its one call is answered by a shorter
# rule set of our own (platform/render/LineBreakWeb.cpp), which only the drawing of labels uses.
target_include_directories(tt_platform PRIVATE ${CMAKE_SOURCE_DIR}/platform/render/web)

file(GLOB_RECURSE TT_GAME_SOURCES CONFIGURE_DEPENDS game/*.cpp)
add_library(tt_game STATIC ${TT_GAME_SOURCES})
target_link_libraries(tt_game PUBLIC tt_platform)
target_compile_definitions(tt_game PRIVATE TT_LISTED_CLASSES)

# --- The headless driver under node ---------------------------------------------------------
add_executable(taptower_node app/main.cpp)
target_link_libraries(taptower_node PRIVATE tt_game)
# Node has a fetch() of its own that the loader would take for a browser's: the module is
# compiled synchronously from the file instead.
target_link_options(taptower_node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0
                    --pre-js ${TT_WEB_DIR}/node-pre.js)
set_property(TARGET taptower_node APPEND PROPERTY LINK_DEPENDS ${TT_WEB_DIR}/node-pre.js)
set_target_properties(taptower_node PROPERTIES OUTPUT_NAME taptower RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node
                                               SUFFIX .js)

# The content's pictures as PNG files, for the site's icons.
add_executable(picture_png_node tools/picture_png.cpp)
target_link_libraries(picture_png_node PRIVATE tt_platform)
target_link_options(picture_png_node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
set_target_properties(picture_png_node PROPERTIES OUTPUT_NAME picture_png RUNTIME_OUTPUT_DIRECTORY
                                                  ${CMAKE_BINARY_DIR}/node SUFFIX .js)

# --- The page --------------------------------------------------------------------------------
set(TT_SITE ${CMAKE_BINARY_DIR}/site)
set(TT_STAGE ${CMAKE_BINARY_DIR}/site-files)  # what is preloaded into the page's file system
file(GLOB_RECURSE TT_CONTENT_FILES CONFIGURE_DEPENDS content/*)
file(GLOB_RECURSE TT_TEXT_SOURCES CONFIGURE_DEPENDS game/*.cpp game/*.h platform/*.cpp)
find_program(TT_PYFTSUBSET pyftsubset REQUIRED)
add_custom_command(
  OUTPUT ${TT_STAGE}/fonts/game.ttf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TT_STAGE}/fonts
  COMMAND ${TT_NODE} ${TT_WEB_DIR}/chars.js ${TT_STAGE}/chars.txt ${CMAKE_SOURCE_DIR}/content ${CMAKE_SOURCE_DIR}/game
          ${CMAKE_SOURCE_DIR}/platform
  COMMAND ${TT_PYFTSUBSET} ${TT_DESKTOP_FONT} --text-file=${TT_STAGE}/chars.txt --output-file=${TT_STAGE}/fonts/game.ttf
          --notdef-outline --name-IDs=* --name-legacy --name-languages=*
  DEPENDS ${TT_WEB_DIR}/chars.js ${TT_CONTENT_FILES} ${TT_TEXT_SOURCES}
  COMMENT "Subsetting the Japanese font to the game's characters")

file(WRITE ${CMAKE_BINARY_DIR}/sdl-js-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
add_executable(taptower_web app/main.cpp)
target_link_libraries(taptower_web PRIVATE tt_game)
target_link_options(taptower_web PRIVATE -sENVIRONMENT=web,worker -lidbfs.js -sFORCE_FILESYSTEM=1
                    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString -sEXPORTED_FUNCTIONS=_main,_tt_print,_tt_where,_tt_dialog
                    # SDL's own JavaScript calls these two (a file: make would eat the names' "$")
                    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl-js-functions.json
                    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
                    "SHELL:--preload-file ${TT_STAGE}/fonts@/fonts" "SHELL:--exclude-file *.md")
set_target_properties(taptower_web PROPERTIES OUTPUT_NAME taptower RUNTIME_OUTPUT_DIRECTORY ${TT_SITE} SUFFIX .js)
# The preloaded files are read at link time.
set_property(TARGET taptower_web APPEND PROPERTY LINK_DEPENDS ${TT_STAGE}/fonts/game.ttf ${TT_CONTENT_FILES})
add_custom_target(tt_web_font DEPENDS ${TT_STAGE}/fonts/game.ttf)
add_dependencies(taptower_web tt_web_font)

# The page around it, the manifest and icons, the service worker, and a compressed copy of
# every file for the server to send as it is.
file(GLOB TT_PAGE_FILES CONFIGURE_DEPENDS ${TT_WEB_DIR}/page/*)
add_custom_target(
  tt_site ALL
  COMMAND ${TT_NODE} ${TT_WEB_DIR}/site.js ${TT_SITE} ${TT_WEB_DIR}/page $<TARGET_FILE:picture_png_node>
          ${CMAKE_SOURCE_DIR}/content/Sprites/AppIcon.json ${PROJECT_VERSION}
  DEPENDS taptower_web picture_png_node ${TT_PAGE_FILES} ${TT_WEB_DIR}/site.js
  COMMENT "Putting the site together in ${TT_SITE}")

# --- Tests -----------------------------------------------------------------------------------
include(${CMAKE_CURRENT_LIST_DIR}/WebTests.cmake)
