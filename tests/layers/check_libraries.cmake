# cmake -DPROGRAM=<file> -P check_libraries.cmake
# Fails, naming each one, when the program needs a display, graphics or sound
# library (SDL, OpenGL, EGL, X, OpenAL, libsndfile), directly or through
# another library, as the dynamic loader resolves them.
find_program(LDD ldd REQUIRED)
execute_process(COMMAND "${LDD}" "${PROGRAM}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "ldd ${PROGRAM} failed:\n${output}")
endif()
get_filename_component(name "${PROGRAM}" NAME)
string(REPLACE "\n" ";" lines "${output}")
set(faults "")
foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(lib(SDL|GL|EGL|OpenGL|X|xcb|openal|sndfile)[^ \t]*)")
        string(APPEND faults "${name} needs ${CMAKE_MATCH_1}\n")
    endif()
endforeach()
if(faults)
    message(FATAL_ERROR "Display or sound libraries:\n${faults}")
endif()
message(STATUS "${name} needs no display or sound library")
