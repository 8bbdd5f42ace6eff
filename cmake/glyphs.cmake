# WIRE.GLY and BOLD.GLY, generated at build time into the data directory's SV3 folder.
add_executable(gly_placeholder scripts/fontgen/gly_placeholder.cpp)
set(SORVANE_GLYPH_OUTPUTS ${SORVANE_DATA_OUT}/SV3/WIRE.GLY ${SORVANE_DATA_OUT}/SV3/BOLD.GLY)
add_custom_command(
  OUTPUT ${SORVANE_GLYPH_OUTPUTS}
  COMMAND gly_placeholder ${SORVANE_DATA_OUT}/SV3/WIRE.GLY
  COMMAND gly_placeholder ${SORVANE_DATA_OUT}/SV3/BOLD.GLY
  DEPENDS gly_placeholder
  COMMENT "Writing stroke font files")
