# The web build: the game's program body on the page backend, built with Emscripten into one
# page: index.html, page.js and page.css (web/), ptpn98.js and ptpn98.wasm, and ptpn98.data,
# the preloaded files (the bitmap fonts at their desktop paths, the first part of the Mincho
# face, the help file). The page fetches the whole Mincho face and Unifont (fonts/) after its
# first picture, to their desktop paths. FreeType comes from scripts/build-freetype-web;
# `make web` passes its paths.
set(Z1O0_QT OFF)
set(Z1O0_TESTS OFF)

find_package(Freetype REQUIRED)
find_package(Threads REQUIRED)

include(GNUInstallDirs)
set(ptpn98_component_dir ${CMAKE_INSTALL_LIBDIR}/ptpn98)

# The end path is a C++ exception; the page build must catch it, not abort. (WebAssembly's own
# exceptions measure no faster here, and Asyncify cannot take them.)
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Optimised across files, as the desktop's game is, and with vector instructions: the
# statements' fills and copies take about half the time with them.
add_compile_options(-flto -msimd128)
add_link_options(-flto -msimd128)
# What the page's C library lacks, declared for the platform's sources (platform/web/compat.h).
add_compile_options(-include ${PROJECT_SOURCE_DIR}/platform/web/compat.h)

add_subdirectory(platform)
add_subdirectory(runtime)
add_subdirectory(game)

# The process entry of a program in a browser tab.
add_library(z1o0_runtime_web STATIC ${PROJECT_SOURCE_DIR}/runtime/entry/web_entry.cpp)
target_include_directories(z1o0_runtime_web PRIVATE ${PROJECT_SOURCE_DIR}/runtime/include)
target_link_libraries(z1o0_runtime_web PUBLIC z1o0_runtime z1o0_platform_web)

# The desktop's fonts for the page (the outline fonts cut to the CP932 repertoire, and the
# Mincho face again cut to the characters of the game's texts).
set(ptpn98_web_fonts ${CMAKE_BINARY_DIR}/fonts)
set(ptpn98_font_files 8x16rk.pcf jiskan16.pcf unifont_jp.otf ipam.ttf ipam-first.ttf)
list(TRANSFORM ptpn98_font_files PREPEND ${ptpn98_web_fonts}/ OUTPUT_VARIABLE ptpn98_font_paths)
file(GLOB ptpn98_text_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/game/texts*.h)
add_custom_command(OUTPUT ${ptpn98_font_paths}
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/subset-web-fonts ${ptpn98_web_fonts}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/subset-web-fonts ${PROJECT_SOURCE_DIR}/scripts/make-cp932-table
          ${PROJECT_SOURCE_DIR}/scripts/game-text-characters ${ptpn98_text_sources}
  COMMENT "The page's fonts")
add_custom_target(ptpn98_web_fonts DEPENDS ${ptpn98_font_paths})

set(ptpn98_help_file ${PROJECT_SOURCE_DIR}/runtime/errmsg/Z1O0REF.HLP)
# What the first picture needs; the page's later files (web/page.js) stand beside them in
# fonts/, and page.js names the stand-in's path. The bitmap fonts, unpacked, take the desktop's
# names of the packed ones.
set(ptpn98_preload
  "SHELL:--preload-file ${ptpn98_web_fonts}/8x16rk.pcf@/usr/share/fonts/X11/misc/8x16rk.pcf.gz"
  "SHELL:--preload-file ${ptpn98_web_fonts}/jiskan16.pcf@/usr/share/fonts/X11/misc/jiskan16.pcf.gz"
  "SHELL:--preload-file ${ptpn98_web_fonts}/ipam-first.ttf@/app/fonts/ipam-first.ttf"
  "SHELL:--preload-file ${ptpn98_help_file}@/app/lib/Z1O0REF.HLP")

# A program of the page: its main, the message library linked in (the page's loader finds it
# by its file name), the program body and the page entry; NAME.js, NAME.wasm and NAME.data.
# A program runs in a worker of the page, where it sleeps on an atomic wait; with IN_PAGE it
# runs in the page itself and sleeps by giving the browser its turn (Asyncify), for a page that
# cannot have a worker that shares memory with it.
function(ptpn98_web_program name main)
  cmake_parse_arguments(PARSE_ARGV 2 program "IN_PAGE" "" "")
  add_executable(${name} ${program_UNPARSED_ARGUMENTS} ${main} ${PROJECT_SOURCE_DIR}/runtime/errmsg/error_messages.cpp)
  target_link_libraries(${name} PRIVATE ptpn98_game z1o0_runtime_web)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/runtime/include)
  z1o0_include_root(${name} PRIVATE ${PROJECT_SOURCE_DIR}/platform/base/sjis.h platform/base/sjis.h)
  target_compile_definitions(${name} PRIVATE PTPN98_VERSION="${PROJECT_VERSION}")
  add_dependencies(${name} ptpn98_web_fonts)
  set_target_properties(${name} PROPERTIES
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    LINK_DEPENDS "${ptpn98_font_paths};${ptpn98_help_file}")
  if(program_IN_PAGE)
    target_link_options(${name} PRIVATE
      -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['page_wait','page_wait_file']" -sASYNCIFY_STACK_SIZE=131072
      -sENVIRONMENT=web)
  else()
    target_link_options(${name} PRIVATE -sENVIRONMENT=worker)
  endif()
  target_link_options(${name} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sEXIT_RUNTIME=0
    -sINVOKE_RUN=1 "-sEXPORTED_RUNTIME_METHODS=['FS','ENV']"
    # The preloaded files go as they are: the deploy folder's brotli makes them smaller than
    # LZ4 inside it would (3.4 MB against 3.8 MB).
    ${ptpn98_preload})
endfunction()

ptpn98_web_program(ptpn98 ${PROJECT_SOURCE_DIR}/game/main.cpp)
# The game in the page itself, where the page cannot have its worker.
ptpn98_web_program(ptpn98-in-page ${PROJECT_SOURCE_DIR}/game/main.cpp IN_PAGE)
# The game's pace in the page (index.html?program=pace), for the page's tests.
ptpn98_web_program(ptpn98-pace ${PROJECT_SOURCE_DIR}/tests/web/pace_main.cpp EXCLUDE_FROM_ALL)
# The runtime error report's demonstration (index.html?program=demo), for the page's tests.
ptpn98_web_program(z1o0-demo ${PROJECT_SOURCE_DIR}/tests/demo/demo_program.cpp EXCLUDE_FROM_ALL
  ${PROJECT_SOURCE_DIR}/tests/demo/demo_body.cpp)
target_include_directories(z1o0-demo PRIVATE ${PROJECT_SOURCE_DIR}/tests)
# The statement loops of the page's speed comparison (index.html?program=loops, bench/web/).
ptpn98_web_program(z1o0-statement-loops ${PROJECT_SOURCE_DIR}/bench/statement_loops.cpp EXCLUDE_FROM_ALL)
# A message box before any window (index.html?program=early-box), for the page's tests.
ptpn98_web_program(z1o0-early-box ${PROJECT_SOURCE_DIR}/tests/web/early_box_main.cpp EXCLUDE_FROM_ALL)
# Enlarged text in characters the first download lacks (index.html?program=rare-symbol), for
# the page's tests.
ptpn98_web_program(z1o0-rare-symbol ${PROJECT_SOURCE_DIR}/tests/web/rare_symbol_main.cpp EXCLUDE_FROM_ALL
  ${PROJECT_SOURCE_DIR}/tests/web/rare_symbol_body.cpp)
target_include_directories(z1o0-rare-symbol PRIVATE ${PROJECT_SOURCE_DIR}/tests)
# The same in the page itself (index.html?program=rare-symbol-in-page&in-page).
ptpn98_web_program(z1o0-rare-symbol-in-page ${PROJECT_SOURCE_DIR}/tests/web/rare_symbol_main.cpp EXCLUDE_FROM_ALL IN_PAGE
  ${PROJECT_SOURCE_DIR}/tests/web/rare_symbol_body.cpp)
target_include_directories(z1o0-rare-symbol-in-page PRIVATE ${PROJECT_SOURCE_DIR}/tests)

# The deploy folder, site/: the game's page and files with hashed names, precompressed, with the
# manifest, the icons and the service worker (scripts/make-web-site).
add_custom_target(ptpn98_site
  COMMAND python3 ${PROJECT_SOURCE_DIR}/scripts/make-web-site ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR}
          ${CMAKE_BINARY_DIR}/site
  COMMENT "The deploy folder site/"
  VERBATIM)
add_dependencies(ptpn98_site ptpn98 ptpn98-in-page)

foreach(page_file index.html page.js page.css program.js texts.js gamepad.js)
  configure_file(${PROJECT_SOURCE_DIR}/web/${page_file} ${CMAKE_BINARY_DIR}/${page_file} COPYONLY)
endforeach()

# The page's own texts (web/texts.js) in Japanese, from the window's Linguist source
# (scripts/make-page-texts), and the gamepad's keys (web/gamepad.js), beside page.js.
set(ptpn98_page_ts ${PROJECT_SOURCE_DIR}/platform/qt/translations/z1o0_ja.ts)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/texts_ja.js
  COMMAND python3 ${PROJECT_SOURCE_DIR}/scripts/make-page-texts ${ptpn98_page_ts} ${CMAKE_BINARY_DIR}/texts_ja.js
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/make-page-texts ${ptpn98_page_ts}
  COMMENT "The page's Japanese texts")
add_custom_target(ptpn98_page_texts ALL DEPENDS ${CMAKE_BINARY_DIR}/texts_ja.js)
add_dependencies(ptpn98 ptpn98_page_texts)
