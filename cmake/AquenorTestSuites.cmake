# Run by CTest (from a test binary's include file) when the binary is newer
# than its list of suites: lists the binary's tests and writes the CTest tests
# that run them, each a process for up to `batch` suites, or for one suite
# alone where it is undrawn or named by `alone`.
# In: binary, list_file, working_directory, environment, timeout, undrawn,
# drawn, undrawn_environment, batch and alone (see aqn_test); the list reads
# cost when it is included.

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
set(batch_suites "")
set(batch_number 0)
get_filename_component(binary_name "${binary}" NAME)

# One CTest test for the suites given, in one process: named after the suite
# when it is alone, else after the binary and the batch's number, with every
# suite's name as a label (`ctest -L MapTest` runs the batch that holds it).
function(aqn_add_suites_test suites suite_environment suite_cost)
    list(LENGTH suites count)
    if(count EQUAL 1)
        set(test_name "${suites}")
    else()
        math(EXPR batch_number "${batch_number} + 1")
        set(batch_number ${batch_number} PARENT_SCOPE)
        set(test_name "${binary_name}.${batch_number}")
    endif()
    list(TRANSFORM suites APPEND ".*" OUTPUT_VARIABLE patterns)
    list(JOIN patterns ":" filter)
    list(JOIN suites ";" labels)
    string(APPEND content
        "add_test([==[${test_name}]==] [==[${binary}]==] [==[--gtest_filter=${filter}]==])\n"
        "set_tests_properties([==[${test_name}]==] PROPERTIES"
        " WORKING_DIRECTORY [==[${working_directory}]==]"
        " TIMEOUT ${timeout}"
        " COST ${suite_cost}"
        " LABELS [==[${labels}]==]"
        " ENVIRONMENT [==[${suite_environment}]==])\n")
    set(content "${content}" PARENT_SCOPE)
endfunction()

foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
        set(suite "${CMAKE_MATCH_1}")
        if(NOT undrawn STREQUAL "" AND suite MATCHES "${undrawn}"
            AND (drawn STREQUAL "" OR NOT suite MATCHES "${drawn}"))
            aqn_add_suites_test("${suite}" "${undrawn_environment}" "\${cost}")
        elseif(batch LESS_EQUAL 1 OR (NOT alone STREQUAL "" AND suite MATCHES "${alone}"))
            aqn_add_suites_test("${suite}" "${environment}" "\${cost}")
        else()
            list(APPEND batch_suites "${suite}")
            list(LENGTH batch_suites count)
            if(count EQUAL batch)
                aqn_add_suites_test("${batch_suites}" "${environment}" 0)
                set(batch_suites "")
            endif()
        endif()
    endif()
endforeach()
if(NOT batch_suites STREQUAL "")
    aqn_add_suites_test("${batch_suites}" "${environment}" 0)
endif()
file(WRITE "${list_file}" "${content}")
