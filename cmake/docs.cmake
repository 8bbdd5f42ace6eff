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
