# The programs that make the data at build time run on the build machine: in the browser build
# they are compiled with the build machine's own compiler, not to WebAssembly.
#   sorvane_build_tool(NAME SOURCE [LINK TARGET...] [HOST_LINK LIBRARY...]) sets
#   SORVANE_TOOL_<NAME> to what a custom command names as its COMMAND and in its DEPENDS; LINK
#   names the imported targets of the desktop build, HOST_LINK the same libraries for -l.
if(EMSCRIPTEN)
  find_program(SORVANE_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
  set(SORVANE_HOST_TOOLS ${CMAKE_BINARY_DIR}/host-tools)
  file(MAKE_DIRECTORY ${SORVANE_HOST_TOOLS})
endif()

function(sorvane_build_tool name source)
  cmake_parse_arguments(PARSE_ARGV 2 TOOL "" "" "LINK;HOST_LINK")
  if(EMSCRIPTEN)
    set(libraries)
    foreach(library ${TOOL_HOST_LINK})
      list(APPEND libraries -l${library})
    endforeach()
    set(tool ${SORVANE_HOST_TOOLS}/${name})
    add_custom_command(OUTPUT ${tool}
      COMMAND ${SORVANE_HOST_CXX} -std=c++20 -O2 ${SORVANE_WARNINGS} -o ${tool}
        ${CMAKE_SOURCE_DIR}/${source} ${libraries}
      DEPENDS ${CMAKE_SOURCE_DIR}/${source}
      COMMENT "Building ${name} for the build machine")
  else()
    add_executable(${name} ${source})
    target_compile_options(${name} PRIVATE ${SORVANE_WARNINGS})
    target_link_libraries(${name} PRIVATE ${TOOL_LINK})
    set(tool ${name})
  endif()
  set(SORVANE_TOOL_${name} ${tool} PARENT_SCOPE)
endfunction()
