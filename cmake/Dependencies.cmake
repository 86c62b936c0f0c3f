# Every outside library is one imported target made here, named dep::<name>.
# All of them come from Debian packages (see scripts/packages.txt).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

function(tarnwick_pkg_dep name module)
  pkg_check_modules(TW_${name} REQUIRED IMPORTED_TARGET GLOBAL ${module})
  add_library(dep::${name} ALIAS PkgConfig::TW_${name})
endfunction()

tarnwick_pkg_dep(lua lua5.1)
tarnwick_pkg_dep(pugixml pugixml)
tarnwick_pkg_dep(png libpng16)
tarnwick_pkg_dep(zlib zlib)
tarnwick_pkg_dep(jpeg libjpeg)
tarnwick_pkg_dep(tremor vorbisidec)
tarnwick_pkg_dep(lzma liblzma)
# SHA-256 with the processor's hash instructions (OpenSSL's libcrypto).
tarnwick_pkg_dep(crypto libcrypto)
tarnwick_pkg_dep(egl egl)
tarnwick_pkg_dep(gles glesv2)
tarnwick_pkg_dep(x11 x11)
tarnwick_pkg_dep(alsa alsa)

add_library(dep::threads ALIAS Threads::Threads)
# The reference Vorbis encoder, only for making Ogg fixtures (tools/audiogen).
if(TARNWICK_TESTS OR TARNWICK_BENCH)
  tarnwick_pkg_dep(vorbisenc "vorbisenc;vorbis;ogg")
endif()

if(TARNWICK_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(TARNWICK_BENCH)
  find_package(benchmark REQUIRED)
endif()
