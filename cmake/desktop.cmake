# What a desktop installs besides the program and its data: the .desktop entry, the mime entry of
# drawing files (which the entry names, so that a double click opens one), the icon in the
# sizes of the hicolor theme, the AppStream metainfo and the manual page. The icon is drawn by
# the program itself from a key script, in the 32 x 32 pixels at the top-left of the screen,
# and magnified by whole factors so that every size keeps its pixels sharp.
find_program(PANDOC_EXECUTABLE pandoc REQUIRED)  # scripts/setup installs it

add_executable(icon_png scripts/icon/icon_png.cpp)
target_compile_options(icon_png PRIVATE ${SORVANE_WARNINGS})
target_link_libraries(icon_png PRIVATE sorvane_platform)

set(SORVANE_ICON_SIDE 32)
set(SORVANE_ICON_FACTORS 1 2 4 8)
set(SORVANE_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(icon_arguments)
set(SORVANE_ICON_OUTPUTS)
foreach(factor ${SORVANE_ICON_FACTORS})
  math(EXPR size "${SORVANE_ICON_SIDE} * ${factor}")
  set(png ${SORVANE_ICON_DIR}/${size}x${size}/apps/sorvane.png)
  file(MAKE_DIRECTORY ${SORVANE_ICON_DIR}/${size}x${size}/apps)
  list(APPEND icon_arguments ${png} ${factor})
  list(APPEND SORVANE_ICON_OUTPUTS ${png})
endforeach()
add_custom_command(OUTPUT ${SORVANE_ICON_OUTPUTS}
  COMMAND sorvane --headless --keys ${CMAKE_SOURCE_DIR}/data/sorvane-icon.keys
    --screen ${SORVANE_GEN}/icon-screen.pbm
  COMMAND icon_png ${SORVANE_GEN}/icon-screen.pbm 0 0 ${SORVANE_ICON_SIDE} ${icon_arguments}
  DEPENDS sorvane icon_png ${CMAKE_SOURCE_DIR}/data/sorvane-icon.keys
  WORKING_DIRECTORY ${SORVANE_GEN}
  COMMENT "Drawing the icon")

# The manual page: a name and a synopsis, then the README sections for the installed program.
set(SORVANE_MAN_PAGE ${SORVANE_GEN}/sorvane.1)
add_custom_command(OUTPUT ${SORVANE_MAN_PAGE}
  COMMAND awk -f ${CMAKE_SOURCE_DIR}/cmake/man_source.awk ${CMAKE_SOURCE_DIR}/README.md
    > ${SORVANE_GEN}/sorvane.1.md
  COMMAND ${PANDOC_EXECUTABLE} --standalone --from markdown-smart --to man
    --metadata title=SORVANE --metadata section=1 --metadata "header=User Commands"
    --metadata "footer=sorvane ${PROJECT_VERSION}" ${SORVANE_GEN}/sorvane.1.md
    --output ${SORVANE_MAN_PAGE}
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/man_source.awk ${CMAKE_SOURCE_DIR}/README.md
  COMMENT "Writing the manual page")

add_custom_target(sorvane_desktop ALL DEPENDS ${SORVANE_ICON_OUTPUTS} ${SORVANE_MAN_PAGE})

install(FILES data/sorvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/sorvane-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME sorvane.xml)
install(FILES data/io.github.sorvane.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${SORVANE_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${SORVANE_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
