# README.DOC, SETUP.DOC and ORDER.FRM are shipped in the data directory beside SV3.
set(SORVANE_DOC_FILES README.DOC SETUP.DOC ORDER.FRM)
set(SORVANE_DOC_OUTPUTS)
foreach(f ${SORVANE_DOC_FILES})
  add_custom_command(OUTPUT ${SORVANE_DATA_OUT}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/${f} ${SORVANE_DATA_OUT}/${f}
    DEPENDS ${CMAKE_SOURCE_DIR}/data/${f})
  list(APPEND SORVANE_DOC_OUTPUTS ${SORVANE_DATA_OUT}/${f})
endforeach()
add_custom_target(sorvane_data ALL DEPENDS ${SORVANE_DOC_OUTPUTS} ${SORVANE_GLYPH_OUTPUTS})

# The pictures of the README are made by the desktop program.
if(EMSCRIPTEN)
  return()
endif()

# The pictures of the README are made by the program from key scripts, in build/docs; the
# copies in docs/ are these files, committed (the docs_pictures test compares them).
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/docs)
set(SORVANE_DOC_PICTURES)
# docs/NAME.png: the headless run of docs/NAME.keys written by OUTPUT (--screen, or --view for
# what the window shows).
function(sorvane_doc_picture name output)
  set(picture ${CMAKE_BINARY_DIR}/docs/${name}.png)
  add_custom_command(OUTPUT ${picture}
    COMMAND $<TARGET_FILE:sorvane> --headless --keys ${CMAKE_SOURCE_DIR}/docs/${name}.keys
      ${output} ${picture}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/docs
    DEPENDS sorvane ${CMAKE_SOURCE_DIR}/docs/${name}.keys
    COMMENT "Drawing docs/${name}.keys")
  set(SORVANE_DOC_PICTURES ${SORVANE_DOC_PICTURES} ${picture} PARENT_SCOPE)
endfunction()
sorvane_doc_picture(stroke-fonts --screen)  # the screen at the end
sorvane_doc_picture(magnifier --view)  # a block being marked, the magnifier on

# docs/print-preview.png: the print of docs/print-preview.keys on the virtual
# printer, the same corner of its two pages side by side (needs ImageMagick).
find_program(SORVANE_MAGICK_CONVERT convert)
if(SORVANE_MAGICK_CONVERT)
  set(preview ${CMAKE_BINARY_DIR}/docs/print-preview.png)
  add_custom_command(OUTPUT ${preview}
    COMMAND $<TARGET_FILE:sorvane> --headless --keys ${CMAKE_SOURCE_DIR}/docs/print-preview.keys
      --printer png:pages.png
    COMMAND ${SORVANE_MAGICK_CONVERT} pages.png pages-2.png -crop 640x600+80+0 +repage
      -bordercolor white -border 10 +append -bordercolor grey70 -border 1
      -define png:exclude-chunks=date,time ${preview}
    COMMAND ${CMAKE_COMMAND} -E rm -f pages.png pages-2.png
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/docs
    DEPENDS sorvane ${CMAKE_SOURCE_DIR}/docs/print-preview.keys
    COMMENT "Printing docs/print-preview.keys on the virtual printer")
  list(APPEND SORVANE_DOC_PICTURES ${preview})
endif()
add_custom_target(sorvane_docs ALL DEPENDS ${SORVANE_DOC_PICTURES})
