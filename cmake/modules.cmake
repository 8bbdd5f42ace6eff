# The module of src/platform/modules.h: window.so with SDL. It is built from an object library,
# which the tests of those sources link instead; the module leaves the program's own functions to
# be found in the program, so it links only SDL, and the program exports what the module takes
# from it. The build tree keeps it in modules/ beside the program, an install in the library
# directory.
add_library(sorvane_window_code OBJECT ${SORVANE_WINDOW_SOURCES})
set_target_properties(sorvane_window_code PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(sorvane_window_code PUBLIC ${SORVANE_INCLUDE}/platform)
target_compile_options(sorvane_window_code PRIVATE ${SORVANE_WARNINGS})
target_link_libraries(sorvane_window_code PUBLIC PkgConfig::SDL2)
add_library(sorvane_window MODULE)
target_link_libraries(sorvane_window PRIVATE sorvane_window_code)
set_target_properties(sorvane_window PROPERTIES PREFIX "" OUTPUT_NAME window
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules)
add_dependencies(sorvane sorvane_window)
install(TARGETS sorvane_window LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/sorvane)

set(SORVANE_MODULE_IMPORTS ${SORVANE_GEN}/module_imports.list)
add_custom_command(OUTPUT ${SORVANE_MODULE_IMPORTS}
  COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/module_imports.sh ${CMAKE_NM} ${SORVANE_MODULE_IMPORTS}
    $<TARGET_OBJECTS:sorvane_window_code>
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/module_imports.sh sorvane_window_code
    $<TARGET_OBJECTS:sorvane_window_code>
  COMMAND_EXPAND_LISTS
  COMMENT "Listing what the window module takes from the program")
add_custom_target(sorvane_module_imports DEPENDS ${SORVANE_MODULE_IMPORTS})
add_dependencies(sorvane sorvane_module_imports)
target_link_options(sorvane PRIVATE -Wl,--dynamic-list=${SORVANE_MODULE_IMPORTS})
set_property(TARGET sorvane APPEND PROPERTY LINK_DEPENDS ${SORVANE_MODULE_IMPORTS})
