# How the client executable is linked. A start maps the executable's pages in blocks of up to
# 64 KiB wherever it touches them, so code and data that start-up uses, spread thinly over the
# file, keep most of it resident.
if(NOT TARGET corvidhall)
  return()
endif()

# What nothing references is dropped.
target_link_options(corvidhall PRIVATE -Wl,--gc-sections)

# The dynamic loader reads the executable's ~18,000 relative relocations from a packed table of
# 5 KiB instead of a 420 KiB one (glibc 2.36 and binutils 2.38 know it).
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" CH_LINKER_PACKS_RELATIVE_RELOCS)
if(CH_LINKER_PACKS_RELATIVE_RELOCS)
  target_link_options(corvidhall PRIVATE -Wl,-z,pack-relative-relocs)
endif()
