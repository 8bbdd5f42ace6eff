# WIRE.GLY and BOLD.GLY, converted at build time from the Hershey stroke fonts of Debian's
# hershey-fonts-data package: the single-stroke sans for font A, the double-stroke sans for B.
set(HERSHEY_FONTS /usr/share/hershey-fonts)
sorvane_build_tool(hershey_gly scripts/fontgen/hershey_gly.cpp)
set(SORVANE_GLYPH_OUTPUTS ${SORVANE_DATA_OUT}/SV3/WIRE.GLY ${SORVANE_DATA_OUT}/SV3/BOLD.GLY)
add_custom_command(
  OUTPUT ${SORVANE_GLYPH_OUTPUTS}
  COMMAND ${SORVANE_TOOL_hershey_gly} ${HERSHEY_FONTS}/futural.jhf ${SORVANE_DATA_OUT}/SV3/WIRE.GLY
  COMMAND ${SORVANE_TOOL_hershey_gly} ${HERSHEY_FONTS}/futuram.jhf ${SORVANE_DATA_OUT}/SV3/BOLD.GLY
  DEPENDS ${SORVANE_TOOL_hershey_gly} ${HERSHEY_FONTS}/futural.jhf ${HERSHEY_FONTS}/futuram.jhf
  COMMENT "Converting Hershey fonts to stroke font files")
