# A cross build with Debian's cross compilers and its multiarch libraries
# (GoogleTest and MPFR of the target installed as package:ARCH), the test
# programs run under qemu-user. The target is KWO_CROSS_TRIPLET, for example
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/debian-cross.cmake -DKWO_CROSS_TRIPLET=aarch64-linux-gnu
# (aarch64-linux-gnu, arm-linux-gnueabihf, i686-linux-gnu). tests/cross/cross_test.sh
# builds and tests it.
set(KWO_CROSS_TRIPLET aarch64-linux-gnu CACHE STRING "the target's GNU triplet")
set(processor_of_aarch64-linux-gnu aarch64)
set(processor_of_arm-linux-gnueabihf arm)
set(processor_of_i686-linux-gnu i686)
set(qemu_of_aarch64-linux-gnu qemu-aarch64)
set(qemu_of_arm-linux-gnueabihf qemu-arm)
set(qemu_of_i686-linux-gnu qemu-i386)
if(NOT DEFINED processor_of_${KWO_CROSS_TRIPLET})
  message(FATAL_ERROR "KWO_CROSS_TRIPLET ${KWO_CROSS_TRIPLET}: not a target of this file (aarch64-linux-gnu, "
                      "arm-linux-gnueabihf or i686-linux-gnu)")
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${processor_of_${KWO_CROSS_TRIPLET}})
set(CMAKE_C_COMPILER ${KWO_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${KWO_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${KWO_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH /usr/${KWO_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# The multiarch packages are under /usr itself, beside the host's.
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# Cached, so that scripts run the build's programs as its tests do.
set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu_of_${KWO_CROSS_TRIPLET}} -L /usr/${KWO_CROSS_TRIPLET} CACHE STRING
  "runs the target's programs")
