# The Debian package that scripts/package makes with CPack: what `cmake --install` puts under
# the prefix /usr, as sorvane_VERSION_ARCH.deb, its Depends found by dpkg-shlibdeps from the
# libraries the program links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_CONTACT "${SORVANE_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "keyboard-driven drawing program for one monochrome 640x480 screen")
# The long description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "SORVANE is a drawing program steered from the keyboard alone, on one
screen of 640 by 480 pixels in two colours. Sketch with the cursor keys;
draw circles, ellipses, arcs and lines; fill areas with ten patterns; move,
copy, mirror and turn blocks; write text in enlarged screen-font styles and
in two scalable stroke fonts; save and retrieve drawings and blocks; print
on a 9-pin ESC/P dot-matrix printer, or on paper as PDF or PNG pages. Every
question is asked and answered on the status line at the bottom of the
screen.

Without a window, a key-script runner draws from a script and writes the
screen as a picture. The subcommands convert drawings to PNG or PBM
pictures and pictures to drawings, and print saved printer streams.")
include(CPack)
