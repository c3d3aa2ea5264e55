# Writes and installs zorvel.pc at install time, for the prefix then given.
# In /usr its folders are written as they are, so that pkg-config knows them
# for the system's and leaves them out; in any other prefix they are found
# from where the file lies, so that the installed tree can be moved.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(zorvel_prefix /usr)
else()
  file(RELATIVE_PATH zorvel_up "${CMAKE_INSTALL_PREFIX}/${zorvel_libdir}/pkgconfig" "${CMAKE_INSTALL_PREFIX}")
  string(REGEX REPLACE "/$" "" zorvel_up "${zorvel_up}")
  set(zorvel_prefix "\${pcfiledir}/${zorvel_up}")
endif()
configure_file("${zorvel_pc_template}" "${zorvel_pc}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${zorvel_libdir}/pkgconfig" TYPE FILE FILES "${zorvel_pc}")
