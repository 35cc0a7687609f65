# Helpers that keep the per-folder CMake files short.

# Units compiled together. Most of a unit's compile time is fixed cost: loading
# the precompiled header and generating the same template and inline code
# (the standard library's, GoogleTest's) that its neighbours generate too.
# Compiling a target's files several to a unit pays that once per group (the
# sanitizer build's steps took half the time). Each group is a small file in
# the build tree that includes its files by their path from the source root,
# so it reads the same in every clone and a second clone finds it in the
# compiler cache. A change to one file compiles its group again.
#
# Files of one target share a unit, so names at file scope must differ across
# a target's files (an unnamed namespace does not keep them apart).
# -DAQN_UNITY_BUILD=OFF builds every file as a unit of its own, which also
# shows an #include that a file forgot and its group happened to supply.
option(AQN_UNITY_BUILD "Compile a target's files together, several to a unit" ON)
set(AQN_UNITY_BATCH 8 CACHE STRING "How many files of a target share one unit (0: all)")
# A test program's files are compiled all in one unit: without optimisation,
# most of a test unit's time went into generating the same GoogleTest and
# standard library code that the program's other units generated again, and
# one unit instead of two to four took a third less time.
set(AQN_TEST_UNITY_BATCH 0 CACHE STRING "How many files of a test program share one unit (0: all)")

# aqn_unity_sources(<out_var> <target> <sources...>)
# The sources to compile for <target>: its C++ files in groups of
# AQN_UNITY_BATCH, other files as they are.
function(aqn_unity_sources out target)
    if(NOT AQN_UNITY_BUILD)
        set(${out} ${ARGN} PARENT_SCOPE)
        return()
    endif()
    set(result "")
    set(group "")
    foreach(source IN LISTS ARGN)
        get_filename_component(path "${source}" ABSOLUTE)
        file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
        if(NOT source MATCHES "\\.cpp$" OR relative MATCHES "^\\.\\.")
            list(APPEND result "${source}")
            continue()
        endif()
        list(APPEND group "${relative}")
        list(LENGTH group count)
        if(count EQUAL AQN_UNITY_BATCH)
            _aqn_unity_group(result ${target} "${group}")
            set(group "")
        endif()
    endforeach()
    if(group)
        _aqn_unity_group(result ${target} "${group}")
    endif()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# Appends to <list_var> the unit for <files> (paths from the source root): the
# file itself when it is alone, otherwise a group file that includes them.
function(_aqn_unity_group list_var target files)
    set(list ${${list_var}})
    list(LENGTH files count)
    if(count EQUAL 1)
        list(APPEND list "${PROJECT_SOURCE_DIR}/${files}")
    else()
        list(LENGTH list index)
        set(content "// Compiled as one unit; made by the build.\n")
        foreach(file IN LISTS files)
            string(APPEND content "#include \"${file}\"\n")
        endforeach()
        set(unit "${CMAKE_CURRENT_BINARY_DIR}/${target}_units/group_${index}.cpp")
        # Written only when it changes, so a configure run rebuilds nothing.
        file(CONFIGURE OUTPUT "${unit}" CONTENT "${content}")
        # GCC takes an included file for a header and warns of a class with a
        # member of a type from an unnamed namespace (in a header, the class
        # would differ from unit to unit); a group includes each file once.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            set_source_files_properties("${unit}" PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
        endif()
        list(APPEND list "${unit}")
    endif()
    set(${list_var} ${list} PARENT_SCOPE)
endfunction()

# aqn_library(<name> SOURCES <files...> [DEPS <targets...>] [PRIVATE_DEPS <targets...>]
#             [PRECOMPILED <host>] [PRECOMPILED_HEADERS <headers...>])
# A static library of one subsystem folder. Its units take the precompiled
# header of <host> (cmake/AquenorPrecompiled.cmake), by default the engine's;
# a library whose flags differ from every host makes its own of <headers...>.
function(aqn_library name)
    cmake_parse_arguments(ARG "" "PRECOMPILED" "SOURCES;DEPS;PRIVATE_DEPS;PRECOMPILED_HEADERS" ${ARGN})
    aqn_unity_sources(sources ${name} ${ARG_SOURCES})
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    if(ARG_DEPS)
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    endif()
    if(ARG_PRIVATE_DEPS)
        target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
    endif()
    if(ARG_PRECOMPILED_HEADERS)
        if(AQN_PRECOMPILED_HEADERS)
            target_precompile_headers(${name} PRIVATE ${ARG_PRECOMPILED_HEADERS})
        endif()
    elseif(ARG_PRECOMPILED)
        aqn_use_precompiled(${name} ${ARG_PRECOMPILED})
    else()
        aqn_use_precompiled(${name} aqn_precompiled_engine)
    endif()
endfunction()

# The tests' own code is built without optimisation in the debug (sanitizer)
# build: optimising the code that GoogleTest's macros expand to was most of a
# test file's compile time, and the code under test keeps the build's flags.
set(AQN_TEST_COMPILE_OPTIONS $<$<CONFIG:Debug>:-O0>)
# Under clang the undefined-behaviour checks were much of a test file's
# compile time (the check of every call and cast on a polymorphic object
# against its dynamic type doubled it, the others added two fifths), and
# they are there for the code under test, which keeps them. The tests' own code
# keeps the address checks, so that every copy of an inline function of the
# code under test, whichever the linker keeps, still has them.
if(AQN_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    list(APPEND AQN_TEST_COMPILE_OPTIONS -fno-sanitize=undefined)
endif()

# aqn_test_code(<target>)
# A target of the tests' own code: their compile options and their
# precompiled header.
function(aqn_test_code target)
    target_compile_options(${target} PRIVATE ${AQN_TEST_COMPILE_OPTIONS})
    aqn_use_precompiled(${target} aqn_precompiled_test)
endfunction()

# aqn_test(<name> SOURCES <files...> DEPS <targets...> [EACH_CASE] [BATCH n]
#          [ALONE regex] [COST s] [TIMEOUT s] [UNDRAWN regex] [DRAWN regex])
# One GoogleTest executable. CTest runs its test suites, found by listing the
# built binary when CTest runs, in processes of up to BATCH suites (8 unless
# given), each suite's name a label of its process's test: with the
# sanitizers a process costs about half a second to start and to check for
# leaks at its end, and a test's first drawing, font or sound costs once per
# process; a process for each suite was two fifths of the time of most test
# programs. ALONE names (a regular expression) the suites that take a
# process of their own, the long ones, which then also start among the first
# (with COST). EACH_CASE keeps one process per case, for
# binaries whose cases cannot share a process (a video system that is started
# once per process, for one). The shared test main sets the headless defaults
# (offscreen video, silent sound) so a test binary behaves the same from CTest
# and from a shell; CTest also gives every test (and the programs it starts)
# the leak suppressions. COST is the seconds a suite with a process of its
# own takes about: CTest starts the dearest tests first, and a clone that has
# not yet run its tests has no measured costs, so without it the long walks
# of the game could start last and run on alone at the end. TIMEOUT is the
# seconds after which CTest stops a process (300 unless given).
# UNDRAWN names (a regular expression) the suites whose frames no test
# looks at, less those DRAWN names: CTest runs them with Mesa's no-op pipe
# (GALLIUM_NOOP), so that their frames take every call of the program and
# the GL driver's API, but the software rasterizer, which was most of a
# walk's time, fills no pixel. Run by hand, they draw as usual; a suite that
# reads pixels and is left out of DRAWN fails on reading them.
function(aqn_test name)
    cmake_parse_arguments(ARG "EACH_CASE" "COST;TIMEOUT;UNDRAWN;DRAWN;BATCH;ALONE" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_COST)
        set(ARG_COST 0)
    endif()
    if(NOT ARG_BATCH)
        set(ARG_BATCH 8)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set(AQN_UNITY_BATCH ${AQN_TEST_UNITY_BATCH})
    aqn_unity_sources(sources ${name} ${ARG_SOURCES})
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} aqn_test_main GTest::gtest GTest::gmock)
    aqn_test_code(${name})
    set(environment "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
    set(undrawn_environment
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan-undrawn.supp:print_suppressions=0;GALLIUM_NOOP=1")
    if(ARG_EACH_CASE)
        gtest_discover_tests(${name}
            DISCOVERY_MODE PRE_TEST
            WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
            PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${environment}")
        return()
    endif()
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake")
    set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
    file(GENERATE OUTPUT "${include_file}" CONTENT
"set(binary [==[$<TARGET_FILE:${name}>]==])
set(list_file [==[${list_file}]==])
set(working_directory [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(environment [==[${environment}]==])
set(timeout ${ARG_TIMEOUT})
set(cost ${ARG_COST})
set(undrawn [==[${ARG_UNDRAWN}]==])
set(drawn [==[${ARG_DRAWN}]==])
set(undrawn_environment [==[${undrawn_environment}]==])
set(batch ${ARG_BATCH})
set(alone [==[${ARG_ALONE}]==])
if(EXISTS \"\${binary}\")
    if(NOT EXISTS \"\${list_file}\" OR \"\${binary}\" IS_NEWER_THAN \"\${list_file}\"
        OR \"\${CMAKE_CURRENT_LIST_FILE}\" IS_NEWER_THAN \"\${list_file}\")
        include([==[${PROJECT_SOURCE_DIR}/cmake/AquenorTestSuites.cmake]==])
    endif()
    include(\"\${list_file}\")
else()
    add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
