# The Debian packages, one per install component, made by cpack -G DEB from a
# tree configured with the prefix /usr (scripts/package does so).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kwo)
set(CPACK_PACKAGE_VERSION ${kwo_package_version})
set(CPACK_PACKAGE_CONTACT "Les auteurs de KWO <kwo@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://kwo.example.org/")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${components})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies from the libraries the files link; ZORVEL itself is built here,
# so it is named below and dpkg-shlibdeps is only shown where it lies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/engine)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

set(CPACK_DEBIAN_LIBZORVEL1_PACKAGE_NAME libzorvel1)
set(CPACK_DEBIAN_LIBZORVEL1_PACKAGE_SECTION libs)
# The loader's cache is refreshed by a trigger, as Debian asks of libraries;
# the symbols file, made from the version script, gives each export the
# version that brought it, for the packages built against ZORVEL.
file(READ ${PROJECT_SOURCE_DIR}/engine/zorvel.map zorvel_map)
string(REPLACE ";" " " zorvel_map "${zorvel_map}")  # not CMake's list separator
string(REGEX MATCHALL "ZORVEL_[0-9.]+ {[^}]*}" zorvel_nodes "${zorvel_map}")
set(zorvel_symbols "libzorvel.so.1 libzorvel1 #MINVER#\n* Build-Depends-Package: libzorvel-dev\n")
foreach(node IN LISTS zorvel_nodes)
  string(REGEX MATCH "^ZORVEL_[0-9.]+" node_name "${node}")
  # 1.2.0 is the version whose exports first carried ZORVEL_1; a later node
  # is named after the version that brought it.
  string(REGEX REPLACE "^ZORVEL_" "" node_version "${node_name}")
  if(node_version STREQUAL "1")
    set(node_version 1.2)
  endif()
  string(APPEND zorvel_symbols " ${node_name}@${node_name} ${node_version}.0\n")
  string(REGEX REPLACE ".*global:([^}]*)" "\\1" node_exports "${node}")
  string(REGEX REPLACE "local:.*" "" node_exports "${node_exports}")
  string(REGEX MATCHALL "[A-Z]+" node_exports "${node_exports}")
  foreach(name IN LISTS node_exports)
    string(APPEND zorvel_symbols " ${name}@${node_name} ${node_version}.0\n")
  endforeach()
endforeach()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/symbols "${zorvel_symbols}")
set(CPACK_DEBIAN_LIBZORVEL1_PACKAGE_CONTROL_EXTRA
  ${CMAKE_CURRENT_SOURCE_DIR}/triggers ${CMAKE_CURRENT_BINARY_DIR}/symbols)
set(CPACK_COMPONENT_LIBZORVEL1_DESCRIPTION "moteur de formules en français sur des réels de 6 octets
ZORVEL compile des formules écrites avec des noms de fonctions français
(RAC, CAR, SIN, ARGSH, LN, LOG...) et les calcule sur des réels de 6 octets
(Real48), avec des messages d'erreur en français. C'est le moteur de KWO.
.
Ce paquet contient la bibliothèque partagée.")

set(CPACK_DEBIAN_LIBZORVEL-DEV_PACKAGE_NAME libzorvel-dev)
set(CPACK_DEBIAN_LIBZORVEL-DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_LIBZORVEL-DEV_PACKAGE_DEPENDS "libzorvel1 (= ${kwo_package_version})")
set(CPACK_COMPONENT_LIBZORVEL-DEV_DESCRIPTION "moteur de formules ZORVEL - fichiers de développement
ZORVEL compile des formules écrites avec des noms de fonctions français
et les calcule sur des réels de 6 octets (Real48).
.
Ce paquet contient l'en-tête zorvel.h, le fichier pkg-config zorvel.pc,
le paquet CMake zorvel (cible zorvel::zorvel) et la page de manuel zorvel(3).")

set(CPACK_DEBIAN_ZORVEL-CALC_PACKAGE_NAME zorvel-calc)
set(CPACK_DEBIAN_ZORVEL-CALC_PACKAGE_SECTION math)
set(CPACK_DEBIAN_ZORVEL-CALC_PACKAGE_DEPENDS "libzorvel1 (>= ${kwo_package_version})")
set(CPACK_COMPONENT_ZORVEL-CALC_DESCRIPTION "calculatrice en ligne de commande du moteur ZORVEL
zorvel-calc calcule une formule donnée en argument, ou une formule par
ligne lue sur l'entrée standard, avec le moteur ZORVEL, et écrit les
valeurs comme KWO les affiche.")

set(CPACK_DEBIAN_KWO_PACKAGE_NAME kwo)
set(CPACK_DEBIAN_KWO_PACKAGE_SECTION math)
# The French texts of Qt's own dialogs and the fonts of the pictures are
# loaded at run time: no link shows them.
set(CPACK_DEBIAN_KWO_PACKAGE_DEPENDS
  "libzorvel1 (= ${kwo_package_version}), qt6-translations-l10n, fonts-liberation")
set(CPACK_COMPONENT_KWO_DESCRIPTION "étude de courbes y=f(x), tracés et tableaux de valeurs
KWO trace jusqu'à quatre courbes données par des formules en X, écrites
avec des noms de fonctions français, sur des axes gradués avec une grille
de points ou de lignes, ou les montre en tableau de valeurs. Ses documents
gardent les formules et les réglages ; l'image peut être copiée ou écrite
en PNG sans fenêtre.")

include(CPack)
