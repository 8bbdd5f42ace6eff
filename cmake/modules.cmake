# The modules of src/platform/modules.h: window.so with SDL, pdf.so with cairo. Each is built
# from an object library, which the tests of those sources link instead; a module leaves the
# program's own functions to be found in the program, so it links only its library, and the
# program exports what the modules take from it. The build tree keeps them in modules/ beside
# the program, an install in the library directory.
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

set(SORVANE_MODULE_IMPORTS ${SORVANE_GEN}/module_imports.list)
add_custom_command(OUTPUT ${SORVANE_MODULE_IMPORTS}
  COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/module_imports.sh ${CMAKE_NM} ${SORVANE_MODULE_IMPORTS}
    $<TARGET_OBJECTS:sorvane_window_code> $<TARGET_OBJECTS:sorvane_pdf_code>
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/module_imports.sh sorvane_window_code sorvane_pdf_code
    $<TARGET_OBJECTS:sorvane_window_code> $<TARGET_OBJECTS:sorvane_pdf_code>
  COMMAND_EXPAND_LISTS
  COMMENT "Listing what the modules take from the program")
add_custom_target(sorvane_module_imports DEPENDS ${SORVANE_MODULE_IMPORTS})
add_dependencies(sorvane sorvane_module_imports)
target_link_options(sorvane PRIVATE -Wl,--dynamic-list=${SORVANE_MODULE_IMPORTS})
set_property(TARGET sorvane APPEND PROPERTY LINK_DEPENDS ${SORVANE_MODULE_IMPORTS})
