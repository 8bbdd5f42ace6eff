# The 8x8 drawing-screen font and the 8x16 text-screen font, converted from the console fonts of
# Debian's console-data package into C++ tables.
set(CONSOLE_FONTS /usr/share/consolefonts)
sorvane_build_tool(psf_table scripts/fontgen/psf_table.cpp LINK ZLIB::ZLIB HOST_LINK z)
add_custom_command(
  OUTPUT ${SORVANE_GEN}/screen_font_data.cpp
  COMMAND ${SORVANE_TOOL_psf_table} ${CONSOLE_FONTS}/cp865-8x8.psf.gz ${CONSOLE_FONTS}/cp850-8x8.psf.gz
          ${CONSOLE_FONTS}/default8x16.psf.gz ${SORVANE_GEN}/screen_font_data.cpp
  DEPENDS ${SORVANE_TOOL_psf_table}
  COMMENT "Converting console fonts to screen font tables")
