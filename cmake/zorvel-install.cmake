# Installs ZORVEL in three parts: the library (libzorvel1); what a C or C++
# program builds against (libzorvel-dev: the header, zorvel.pc, the CMake
# package and the .so link); the calculator (zorvel-calc). The installed tree
# can be moved as a whole: zorvel.pc and the CMake package find the prefix
# from where they lie, zorvel-calc finds the library through $ORIGIN.
# Installed only when ZORVEL_INSTALL is on (the default at the top level).
# Included from engine/CMakeLists.txt, where the targets are defined.
include(CMakePackageConfigHelpers)

# An installed program finds ZORVEL from where it lies, in any prefix; in a
# folder the system searches anyway (/usr), it needs no RUNPATH.
function(zorvel_find_library_from target)
  if(NOT "${CMAKE_INSTALL_FULL_LIBDIR}" IN_LIST CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES)
    file(RELATIVE_PATH bin_to_lib "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_LIBDIR}")
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")
  endif()
endfunction()
zorvel_find_library_from(zorvel-calc)

install(TARGETS zorvel EXPORT zorvelTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT libzorvel1 NAMELINK_COMPONENT libzorvel-dev
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT libzorvel-dev
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT libzorvel-dev)
install(TARGETS zorvel-calc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT zorvel-calc)
# zorvel.pc is written for the prefix given to the install (cmake --install
# --prefix), which the configuration does not know.
get_target_property(zorvel_version zorvel VERSION)
install(CODE "
  set(zorvel_pc_template \"${CMAKE_CURRENT_SOURCE_DIR}/zorvel.pc.in\")
  set(zorvel_pc \"${CMAKE_CURRENT_BINARY_DIR}/zorvel.pc\")
  set(zorvel_libdir \"${CMAKE_INSTALL_LIBDIR}\")
  set(zorvel_includedir \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(zorvel_version ${zorvel_version})
  include(\"${CMAKE_CURRENT_LIST_DIR}/zorvel-pc.cmake\")" COMPONENT libzorvel-dev)

set(zorvel_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/zorvel)
install(EXPORT zorvelTargets NAMESPACE zorvel:: DESTINATION ${zorvel_cmake_dir} COMPONENT libzorvel-dev)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/zorvelConfig.cmake.in zorvelConfig.cmake
  INSTALL_DESTINATION ${zorvel_cmake_dir})
write_basic_package_version_file(zorvelConfigVersion.cmake
  VERSION ${zorvel_version} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zorvelConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/zorvelConfigVersion.cmake
  DESTINATION ${zorvel_cmake_dir} COMPONENT libzorvel-dev)
