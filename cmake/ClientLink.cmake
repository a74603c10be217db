# How the client executable is linked. A start maps the executable's pages in blocks of up to
# 64 KiB wherever it touches them, so code and data that start-up uses, spread thinly over the
# file, keep most of it resident.
if(NOT TARGET corvidhall)
  return()
endif()

# What nothing references is dropped.
target_link_options(corvidhall PRIVATE -Wl,--gc-sections)

# Start-up's functions and compiled QML units side by side, in the order of
# client-startup-order.txt (made by bench/startup/startup_order.py from a profile of a start;
# symbols it does not name follow in the usual order, so a stale list costs only memory). GNU ld
# 2.40 cannot order functions; lld can, and from version 15 on it also packs the relocations below
# the way glibc requires. Without such an lld the client links as before, unordered.
find_program(CH_LLD NAMES ld.lld PATHS /usr/lib/llvm-16/bin /usr/lib/llvm-15/bin NO_DEFAULT_PATH)
if(CH_LLD)
  get_filename_component(ch_lld_dir "${CH_LLD}" DIRECTORY)
  set(CMAKE_REQUIRED_LINK_OPTIONS "-B${ch_lld_dir}" -fuse-ld=lld)
  check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" CH_LLD_PACKS_RELATIVE_RELOCS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
endif()
if(CH_LLD_PACKS_RELATIVE_RELOCS)
  set(ch_startup_order "${CMAKE_CURRENT_LIST_DIR}/client-startup-order.txt")
  target_link_options(corvidhall PRIVATE "-B${ch_lld_dir}" -fuse-ld=lld
                      "LINKER:--symbol-ordering-file=${ch_startup_order}" LINKER:--no-warn-symbol-ordering)
  set_property(TARGET corvidhall APPEND PROPERTY LINK_DEPENDS "${ch_startup_order}")
endif()

# The dynamic loader reads the executable's ~18,000 relative relocations from a packed table of
# 5 KiB instead of a 420 KiB one (glibc 2.36, binutils 2.38 and lld 15 know it).
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" CH_LINKER_PACKS_RELATIVE_RELOCS)
if(CH_LINKER_PACKS_RELATIVE_RELOCS OR CH_LLD_PACKS_RELATIVE_RELOCS)
  target_link_options(corvidhall PRIVATE -Wl,-z,pack-relative-relocs)
endif()
