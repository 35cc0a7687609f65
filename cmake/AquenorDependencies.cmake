# Every third-party library the project uses, as imported targets.
# The packages come from scripts/install-deps.sh.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(tinyxml2 CONFIG REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED)
find_package(Freetype REQUIRED)
find_package(X11 REQUIRED)

pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.2)
pkg_check_modules(LUABIND REQUIRED IMPORTED_TARGET luabind)
# What every file that includes luabind needs: without LUABIND_USE_CXX11 it
# does not link under C++17, and its object layout trips the sanitizer's
# alignment check.
add_library(aqn_luabind INTERFACE)
target_link_libraries(aqn_luabind INTERFACE PkgConfig::LUABIND PkgConfig::LUA)
target_compile_definitions(aqn_luabind INTERFACE LUABIND_USE_CXX11 BOOST_BIND_GLOBAL_PLACEHOLDERS)
if(AQN_SANITIZE)
    target_compile_options(aqn_luabind INTERFACE -fno-sanitize=alignment)
endif()

pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)

# The outline fonts that tools/contentgen renders the bitmap fonts from.
find_path(DEJAVU_FONT_DIR DejaVuSans.ttf
    PATHS /usr/share/fonts/truetype/dejavu
    NO_DEFAULT_PATH
    REQUIRED)

if(AQN_TESTS)
    find_package(GTest REQUIRED)
    # The tests of the generated sounds decode them again.
    pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
endif()
if(AQN_BENCH)
    find_package(benchmark REQUIRED)
endif()
