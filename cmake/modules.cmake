# The modules of src/platform/modules.h: window.so with SDL, pdf.so with cairo. Each is built
# from an object library, which the tests of those sources link instead; a module leaves the
# program's own functions to be found in the program, so it links only its library. The build
# tree keeps them in modules/ beside the program, an install in the library directory.
function(sorvane_module name library)
  add_library(sorvane_${name}_code OBJECT ${ARGN})
  set_target_properties(sorvane_${name}_code PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(sorvane_${name}_code PUBLIC ${SORVANE_INCLUDE}/platform)
  target_compile_options(sorvane_${name}_code PRIVATE ${SORVANE_WARNINGS})
  target_link_libraries(sorvane_${name}_code PUBLIC ${library})
  add_library(sorvane_${name} MODULE)
  target_link_libraries(sorvane_${name} PRIVATE sorvane_${name}_code)
  set_target_properties(sorvane_${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules)
  add_dependencies(sorvane sorvane_${name})
  install(TARGETS sorvane_${name} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/sorvane)
endfunction()

sorvane_module(window PkgConfig::SDL2 ${SORVANE_WINDOW_SOURCES})
sorvane_module(pdf PkgConfig::CAIRO ${SORVANE_PDF_SOURCES})
