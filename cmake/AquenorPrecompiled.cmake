# Precompiled headers. Most of a unit's compile time went into parsing the
# same third-party and standard headers again: GoogleTest in every test file,
# luabind and Boost in every binding file, tinyxml2 and the standard library
# everywhere. Each set is now parsed once per build.
#
# Units whose compile flags agree share one precompiled header: a small host
# target makes it and the others take it with REUSE_FROM. GCC ignores a
# precompiled header made with other macros or flags and says so
# (-Winvalid-pch, which CMake passes), so a target whose flags differ needs a
# host of its own; the warning shows a wrong pairing at once.
#
# Only headers from outside the repository go in: a change to our own headers
# never rebuilds a precompiled header, and the header text is the same in
# every clone, so a second clone finds the precompiled headers in the cache.
#
# -DAQN_PRECOMPILED_HEADERS=OFF builds every unit from its own includes, which
# shows an include that a file forgot.
option(AQN_PRECOMPILED_HEADERS "Precompile the heavy third-party and standard headers" ON)

set(AQN_STANDARD_HEADERS
    <algorithm> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <functional>
    <map> <memory> <string> <utility> <vector>)

# aqn_precompiled_host(<name> HEADERS <headers...> [DEPS <targets...>] [OPTIONS <options...>])
# A target that only makes a precompiled header of <headers...>, compiled with
# the flags that <targets...> and <options...> bring, for the targets that use it.
function(aqn_precompiled_host name)
    cmake_parse_arguments(ARG "" "" "HEADERS;DEPS;OPTIONS" ${ARGN})
    if(NOT AQN_PRECOMPILED_HEADERS)
        return()
    endif()
    set(source "${CMAKE_BINARY_DIR}/precompiled/${name}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "// Only the precompiled header of this target is used.\n")
    add_library(${name} OBJECT "${source}")
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    target_compile_options(${name} PRIVATE ${ARG_OPTIONS})
    target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

# aqn_use_precompiled(<target> <host>)
function(aqn_use_precompiled target host)
    if(AQN_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} REUSE_FROM ${host})
    endif()
endfunction()

# The engine and the game's libraries: tinyxml2 comes with engine_core.
aqn_precompiled_host(aqn_precompiled_engine
    HEADERS ${AQN_STANDARD_HEADERS} <tinyxml2.h>
    DEPS tinyxml2::tinyxml2)

# Libraries below the engine or beside it (the platform layer, the content
# generator, the screensaver launcher), built without tinyxml2's macros.
aqn_precompiled_host(aqn_precompiled_system
    HEADERS ${AQN_STANDARD_HEADERS})

if(AQN_TESTS)
    # Every test file includes GoogleTest; the test tree's macros differ per
    # test binary (data folders, program paths), but none of them appears in
    # these headers, so one header serves all tests.
    aqn_precompiled_host(aqn_precompiled_test
        HEADERS ${AQN_STANDARD_HEADERS} <filesystem> <gtest/gtest.h> <gmock/gmock.h>
        DEPS GTest::gtest GTest::gmock
        OPTIONS ${AQN_TEST_COMPILE_OPTIONS})
endif()
