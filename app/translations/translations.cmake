# The program's own French catalogue (kwo_fr.ts), compiled by lrelease and
# built in as the resource :/translations/kwo_fr.qm. An object library: its
# resource registers itself in whatever program links it (kwo, app_tests).
find_program(KWO_LRELEASE NAMES lrelease lrelease-qt6
  HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" /usr/lib/qt6/bin REQUIRED)
set(kwo_qm ${CMAKE_CURRENT_BINARY_DIR}/translations/kwo_fr.qm)
add_custom_command(OUTPUT ${kwo_qm}
  COMMAND ${KWO_LRELEASE} -silent ${CMAKE_CURRENT_LIST_DIR}/kwo_fr.ts -qm ${kwo_qm}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/kwo_fr.ts
  VERBATIM)
add_library(kwo_translations OBJECT)
target_link_libraries(kwo_translations PRIVATE Qt6::Core)
qt_add_resources(kwo_translations kwo_translations PREFIX / BASE ${CMAKE_CURRENT_BINARY_DIR} FILES ${kwo_qm})
