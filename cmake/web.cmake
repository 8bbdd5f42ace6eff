# The browser build: the whole program as one static folder, site/, that any web server serves
# (index.html, the page's script and style, sorvane.js and sorvane.wasm, sorvane.data holding the
# data directory, the manifest and the service worker). Included by CMakeLists.txt under
# Emscripten's toolchain (cmake --preset web) before the layers' libraries; sorvane_web_page()
# then makes the page in place of the desktop targets.
set(SORVANE_SITE ${CMAKE_BINARY_DIR}/site)
file(MAKE_DIRECTORY ${SORVANE_SITE})

# What only the desktop has besides the window's module (SORVANE_WINDOW_SOURCES): libpng, zlib,
# the command line, and the paper destinations (the page shows the sheets of LPT1.PRN itself).
set(SORVANE_OTHER_BUILD_SOURCES)
foreach(source platform/png_reader platform/png_writer platform/paper_files platform/paper_pdf
    platform/paper_printer platform/snapshot app/convert_command app/print_command)
  list(APPEND SORVANE_OTHER_BUILD_SOURCES ${CMAKE_SOURCE_DIR}/src/${source}.cpp)
endforeach()

# The program waits for keys in loops of its own: Asyncify lets such a wait hand the page's
# thread back to the browser. Exceptions are emscripten's JavaScript ones; Asyncify does not go
# with native WebAssembly exceptions in this emscripten.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The page: the program linked for the browser, the page copied beside it, the browser tests.
macro(sorvane_web_page)
  # The functions the page calls.
  set(SORVANE_WEB_EXPORTS _main _malloc _free _sorvane_key _sorvane_key_buffer _sorvane_unsaved
    _sorvane_title
    _sorvane_rescue _sorvane_open_picture _sorvane_answer _sorvane_open_drawing
    _sorvane_drawing_area _sorvane_print_sheets _sorvane_sheet _sorvane_sheet_width
    _sorvane_sheet_height)
  list(JOIN SORVANE_WEB_EXPORTS "," exports)
  # The Asyncify stack holds what a wait for a key unwinds; the deepest dialogues fill under 300
  # bytes of it (bench/web/page_figures.py), and the size leaves a wide margin.
  set(SORVANE_ASYNCIFY_STACK 16384)

  add_executable(sorvane src/app/web_main.cpp)
  target_compile_options(sorvane PRIVATE ${SORVANE_WARNINGS})
  target_link_libraries(sorvane PRIVATE sorvane_app)
  set_target_properties(sorvane PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${SORVANE_SITE})
  target_link_options(sorvane PRIVATE
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=${SORVANE_ASYNCIFY_STACK}
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXPORTED_FUNCTIONS=${exports}
    -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,stringToUTF8,lengthBytesUTF8,addRunDependency,removeRunDependency
    "SHELL:--preload-file ${SORVANE_DATA_OUT}@/data")
  set_property(TARGET sorvane APPEND PROPERTY LINK_DEPENDS ${SORVANE_DOC_OUTPUTS}
    ${SORVANE_GLYPH_OUTPUTS})
  add_dependencies(sorvane sorvane_data)

  # The page itself, copied beside the program.
  file(GLOB SORVANE_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
  set(page_outputs)
  foreach(file ${SORVANE_PAGE_FILES})
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${SORVANE_SITE}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${file} ${SORVANE_SITE}/${name}
      DEPENDS ${file})
    list(APPEND page_outputs ${SORVANE_SITE}/${name})
  endforeach()
  add_custom_target(sorvane_page ALL DEPENDS ${page_outputs})

  # The browser tests compare the page with the desktop program built in build/.
  if(SORVANE_TESTS)
    enable_testing()
    set(SORVANE_NATIVE_PROGRAM ${CMAKE_SOURCE_DIR}/build/sorvane CACHE FILEPATH
      "the desktop program whose --headless pictures the page must equal")
    # Debian's python3, which has python3-websocket.
    find_program(SORVANE_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
    add_test(NAME web_page COMMAND ${SORVANE_SYSTEM_PYTHON} ${CMAKE_SOURCE_DIR}/tests/web/run_tests.py
      --site ${SORVANE_SITE} --source ${CMAKE_SOURCE_DIR} --native ${SORVANE_NATIVE_PROGRAM})
    set_tests_properties(web_page PROPERTIES LABELS web TIMEOUT 1200)
  endif()
endmacro()
