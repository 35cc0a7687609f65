# Run by CTest (from a test binary's include file) when the binary is newer
# than its list of suites: lists the binary's tests and writes one CTest test
# per suite, which runs that suite's cases in one process.
# In: binary, list_file, working_directory, environment, timeout, undrawn,
# drawn and undrawn_environment (see aqn_test); the list reads cost when it
# is included.

execute_process(
    COMMAND "${binary}" --gtest_list_tests
    WORKING_DIRECTORY "${working_directory}"
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE listing_errors
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${binary} failed (${result}):\n${listing}\n${listing_errors}")
endif()

# A suite line has no leading blank and ends its name with a dot, perhaps
# followed by a comment (typed suites); the cases below it are indented.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
        set(suite "${CMAKE_MATCH_1}")
        set(suite_environment "${environment}")
        if(NOT undrawn STREQUAL "" AND suite MATCHES "${undrawn}"
            AND (drawn STREQUAL "" OR NOT suite MATCHES "${drawn}"))
            set(suite_environment "${undrawn_environment}")
        endif()
        string(APPEND content
            "add_test([==[${suite}]==] [==[${binary}]==] [==[--gtest_filter=${suite}.*]==])\n"
            "set_tests_properties([==[${suite}]==] PROPERTIES"
            " WORKING_DIRECTORY [==[${working_directory}]==]"
            " TIMEOUT ${timeout}"
            " COST \${cost}"
            " ENVIRONMENT [==[${suite_environment}]==])\n")
    endif()
endforeach()
file(WRITE "${list_file}" "${content}")
