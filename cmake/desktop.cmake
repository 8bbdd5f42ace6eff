# What a desktop installs besides the program and its data: the .desktop entry, the mime entry
# of drawing files (which the entry names, so that a double click opens one), the icon in the
# sizes of the hicolor theme, the AppStream metainfo, the manual page, and the copyright and
# changelog. The icon is drawn by the program itself from a
# key script, in the 32 x 32 pixels at the top-left of the screen, and magnified by whole
# factors so that every size keeps its pixels sharp.
find_program(PANDOC_EXECUTABLE pandoc REQUIRED)  # scripts/setup installs it

# The release: its version, date and maintainer are those of the changelog's top entry.
file(STRINGS ${CMAKE_SOURCE_DIR}/data/changelog changelog)
list(GET changelog 0 changelogTop)
if(NOT changelogTop MATCHES "^sorvane \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/changelog does not begin with version ${PROJECT_VERSION}")
endif()
list(FILTER changelog INCLUDE REGEX "^ -- ")
list(GET changelog 0 changelogTrailer)
if(NOT changelogTrailer MATCHES "^ -- (.+>)  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
  message(FATAL_ERROR "data/changelog: no maintainer and date in \"${changelogTrailer}\"")
endif()
set(SORVANE_MAINTAINER "${CMAKE_MATCH_1}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${CMAKE_MATCH_3}" month)
math(EXPR month "101 + ${month}")
math(EXPR day "100 + ${CMAKE_MATCH_2}")
string(SUBSTRING ${month} 1 2 month)
string(SUBSTRING ${day} 1 2 day)
set(SORVANE_RELEASE_DATE "${CMAKE_MATCH_4}-${month}-${day}")
set(SORVANE_METAINFO ${SORVANE_GEN}/io.github.sorvane.metainfo.xml)
configure_file(data/io.github.sorvane.metainfo.xml.in ${SORVANE_METAINFO} @ONLY)

add_executable(icon_png scripts/icon/icon_png.cpp)
target_compile_options(icon_png PRIVATE ${SORVANE_WARNINGS})
target_link_libraries(icon_png PRIVATE sorvane_platform)

set(SORVANE_ICON_SIDE 32)
set(SORVANE_ICON_FACTORS 1 2 4 8)
set(SORVANE_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(icon_arguments)
set(icon_directories)
set(icon_sizes)
set(SORVANE_ICON_OUTPUTS)
foreach(factor ${SORVANE_ICON_FACTORS})
  math(EXPR size "${SORVANE_ICON_SIDE} * ${factor}")
  set(png ${SORVANE_ICON_DIR}/${size}x${size}/apps/sorvane.png)
  list(APPEND icon_arguments ${png} ${factor})
  list(APPEND icon_directories ${SORVANE_ICON_DIR}/${size}x${size}/apps)
  list(APPEND SORVANE_ICON_OUTPUTS ${png})
  list(APPEND icon_sizes ${size}x${size})
endforeach()
add_custom_command(OUTPUT ${SORVANE_ICON_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_directories}
  COMMAND sorvane --headless --keys ${CMAKE_SOURCE_DIR}/data/sorvane-icon.keys
    --screen ${SORVANE_GEN}/icon-screen.pbm
  COMMAND icon_png ${SORVANE_GEN}/icon-screen.pbm 0 0 ${SORVANE_ICON_SIDE} ${icon_arguments}
  DEPENDS sorvane icon_png ${CMAKE_SOURCE_DIR}/data/sorvane-icon.keys
  WORKING_DIRECTORY ${SORVANE_GEN}
  COMMENT "Drawing the icon")

# The manual page: a name and a synopsis, then the README sections for the installed program;
# compressed, as manual pages are installed.
set(SORVANE_MAN_PAGE ${SORVANE_GEN}/sorvane.1.gz)
add_custom_command(OUTPUT ${SORVANE_MAN_PAGE}
  COMMAND awk -f ${CMAKE_SOURCE_DIR}/cmake/man_source.awk ${CMAKE_SOURCE_DIR}/README.md
    > ${SORVANE_GEN}/sorvane.1.md
  COMMAND ${PANDOC_EXECUTABLE} --standalone --from markdown-smart --to man
    --metadata title=SORVANE --metadata section=1 --metadata "header=User Commands"
    --metadata "footer=sorvane ${PROJECT_VERSION}" ${SORVANE_GEN}/sorvane.1.md
    --output ${SORVANE_GEN}/sorvane.1
  COMMAND gzip -9nf ${SORVANE_GEN}/sorvane.1
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/man_source.awk ${CMAKE_SOURCE_DIR}/README.md
  COMMENT "Writing the manual page")
set(SORVANE_CHANGELOG ${SORVANE_GEN}/changelog.gz)
add_custom_command(OUTPUT ${SORVANE_CHANGELOG}
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/data/changelog > ${SORVANE_CHANGELOG}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/changelog)

set(SORVANE_DESKTOP_OUTPUTS ${SORVANE_ICON_OUTPUTS} ${SORVANE_MAN_PAGE} ${SORVANE_CHANGELOG})
add_custom_target(sorvane_desktop ALL DEPENDS ${SORVANE_DESKTOP_OUTPUTS})

# An install after a build of the program alone (as scripts/run builds) first makes what it
# lacks; after a whole build it finds everything and builds nothing.
install(CODE "
  foreach(output ${SORVANE_DESKTOP_OUTPUTS})
    if(NOT EXISTS \${output})
      execute_process(COMMAND \"${CMAKE_COMMAND}\" --build \"${CMAKE_BINARY_DIR}\"
        --target sorvane_desktop RESULT_VARIABLE built)
      if(NOT built EQUAL 0)
        message(FATAL_ERROR \"the icons and the manual page could not be built\")
      endif()
      break()
    endif()
  endforeach()")
install(FILES data/sorvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/sorvane-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME sorvane.xml)
install(FILES ${SORVANE_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(png size IN ZIP_LISTS SORVANE_ICON_OUTPUTS icon_sizes)
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()
install(FILES ${SORVANE_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES data/copyright ${SORVANE_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})
