# The installed program and its Debian package (`cpack -G DEB` in the build
# folder): dorvane and dorvane-doc in bin, the page's core in
# lib/dorvane/extensao (where the program looks for it from its bin folder),
# the desktop entry, the AppStream metainfo and the icon in the hicolor theme.
# The package's dependencies come from dpkg-shlibdeps.
set(DORVANE_DADOS ${PROJECT_SOURCE_DIR}/dados)
install(TARGETS dorvane dorvane-doc RUNTIME DESTINATION bin)
install(TARGETS dorvane_extensao LIBRARY DESTINATION lib/dorvane/extensao)
install(FILES ${DORVANE_DADOS}/br.com.tavorin.dorvane.desktop DESTINATION share/applications)
install(FILES ${DORVANE_DADOS}/br.com.tavorin.dorvane.metainfo.xml DESTINATION share/metainfo)
install(FILES ${DORVANE_DADOS}/icones/br.com.tavorin.dorvane.svg
        DESTINATION share/icons/hicolor/scalable/apps)
# The PNGs are drawn from the SVG by scripts/icones.sh.
foreach(lado 16 24 32 48 64 128 256)
  install(FILES ${DORVANE_DADOS}/icones/${lado}.png
          DESTINATION share/icons/hicolor/${lado}x${lado}/apps RENAME br.com.tavorin.dorvane.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dorvane)
set(CPACK_PACKAGE_VENDOR Tavorin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "visualizador de XML fiscal (DANFE, DANFE NFC-e, DACTE)")
set(CPACK_PACKAGE_DESCRIPTION
    "Mostra o XML de uma NF-e, NFC-e, CT-e ou CT-e OS como o seu documento impresso oficial, imprime e salva em PDF.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tavorin <contato@tavorin.com.br>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tavorin.com.br)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A character the forms' own fonts lack prints in a system font: an emoji in
# the additional data needs a font that has it, or it vanishes from the print.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-color-emoji")
include(CPack)
