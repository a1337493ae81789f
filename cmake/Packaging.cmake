# Installation layout and the Debian package. Included by the root
# CMakeLists.txt after every subdirectory, so the program targets exist here.
#
#   bin/kerrow, bin/kerrowr4, bin/krwtool
#   share/applications/kerrow.desktop, kerrowr4.desktop
#   share/mime/packages/kerrow.xml                 (*.krw, *.brd)
#   share/metainfo/org.kerrow.kerrow.metainfo.xml  (AppStream: software centres)
#   share/icons/hicolor/scalable/{apps,mimetypes}/*.svg and NxN PNG sizes
#   share/man/man1/{kerrow,kerrowr4,krwtool}.1.gz
#   share/doc/kerrow/README.md, docs/pictures/*.png (the README's pictures,
#                    beside it so its links hold), LICENSE, copyright
set(_pkg ${CMAKE_CURRENT_LIST_DIR}/../packaging)
set(_art ${CMAKE_CURRENT_LIST_DIR}/../resources)
cmake_path(NORMAL_PATH _pkg)
cmake_path(NORMAL_PATH _art)

# krwtool installs itself (apps/krwtool/CMakeLists.txt); the viewers are installed here.
foreach(program kerrow kerrowr4)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(FILES ${_pkg}/kerrow.desktop ${_pkg}/kerrowr4.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_pkg}/kerrow-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME kerrow.xml)
install(FILES ${_pkg}/org.kerrow.kerrow.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
# name in the theme, source picture without extension, theme context
set(_icon_list
  "kerrow|kerrow/kerrow|apps"
  "kerrowr4|kerrowr4/kerrowr4|apps"
  "application-x-kerrow-board|kerrow/krw-file|mimetypes"
  "application-x-kerrow-brd|kerrowr4/brd-file|mimetypes")
foreach(entry IN LISTS _icon_list)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 src)
  list(GET entry 2 context)
  install(FILES ${_art}/${src}.svg DESTINATION ${_icons}/scalable/${context} RENAME ${name}.svg)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${_art}/${src}-${size}.png
            DESTINATION ${_icons}/${size}x${size}/${context} RENAME ${name}.png)
  endforeach()
endforeach()

# Manual pages, compressed as Debian expects (-n: no time stamp, reproducible).
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(_man_gz)
foreach(page kerrow kerrowr4 krwtool)
  set(out ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${_pkg}/man/${page}.1 > ${out}
    DEPENDS ${_pkg}/man/${page}.1 VERBATIM)
  list(APPEND _man_gz ${out})
endforeach()
add_custom_target(kerrow_man ALL DEPENDS ${_man_gz})
install(FILES ${_man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/../README.md ${CMAKE_CURRENT_LIST_DIR}/../LICENSE
        ${_pkg}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kerrow)
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/../docs/pictures
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kerrow/docs FILES_MATCHING PATTERN "*.png")

# The Debian package: bash scripts/package, or cpack --config build/CPackConfig.cmake
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kerrow)
set(CPACK_PACKAGE_VENDOR "Kerrow developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewers for in-circuit-test fixture board files")
set(CPACK_PACKAGE_DESCRIPTION
  "Kerrow shows the printed circuit board of a bed-of-nails test fixture:\n\
the outline, parts with their pins and test nails, on the top or the bottom\n\
side; it finds nails, nets, parts and pins and marks them in colour.\n\
kerrow reads scrambled .krw boards, kerrowr4 (the older viewer) plain .brd\n\
boards, and krwtool makes, checks, dumps and renders them on the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kerrow developers")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
# Qt loads these at run time, so no linker dependency names them: the SVG
# image and icon-engine plugins (sharp icons) and the extra platform plugins.
set(_runtime_plugins "libqt6svg6 (>= 6.4), qt6-qpa-plugins")
# Printing and its preview.
set(_print_support "libqt6printsupport6 (>= 6.4)")
# dpkg-shlibdeps adds the libraries the programs link (Qt Core, Gui, Widgets,
# PrintSupport, the C and C++ runtime) with their minimum versions, so only
# what nothing links is named beside it (naming a linked library too listed
# it twice); without it they are listed by hand, each once.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${_runtime_plugins}")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), ${_print_support}, ${_runtime_plugins}")
endif()
include(CPack)
