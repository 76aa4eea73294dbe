# What the tests need beyond CMake, the compiler and Qt: a test whose tool is missing is left out,
# and every test left out is named in one message at the end of configuring, with the Debian
# package that brings what it lacks. scripts/setup and scripts/windows, which install every such
# package (and so scripts/test and CI), turn PURLEX_REQUIRE_ALL_TESTS on: then that message stops
# the configure instead, so that no test silently goes missing where all are meant to run.
option(PURLEX_REQUIRE_ALL_TESTS
    "Stop configuring when something a test needs is missing, instead of leaving the test out" OFF)

# purlex_describe(VARIABLE TEXT): what VARIABLE stands for when it is false, with its package.
function(purlex_describe variable text)
    set_property(GLOBAL PROPERTY PURLEX_NEED_${variable} "${text}")
endfunction()

# purlex_find_tool(VARIABLE PROGRAM PACKAGE [find_program options...])
function(purlex_find_tool variable program package)
    find_program(${variable} NAMES ${program} ${ARGN})
    purlex_describe(${variable} "${program} (${package})")
endfunction()

# purlex_tests_need(RESULT TESTS name... NEEDS VARIABLE...): RESULT is true when every VARIABLE is;
# otherwise the tests are recorded as left out, with what they lack.
function(purlex_tests_need result)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "TESTS;NEEDS")
    set(missing)
    foreach(variable IN LISTS arg_NEEDS)
        if(NOT ${variable})
            get_property(text GLOBAL PROPERTY PURLEX_NEED_${variable})
            list(APPEND missing "${text}")
        endif()
    endforeach()
    if(missing)
        list(JOIN arg_TESTS ", " tests)
        list(JOIN missing ", " lacking)
        set_property(GLOBAL APPEND PROPERTY PURLEX_LEFT_OUT "  ${tests}: ${lacking}")
        set(${result} FALSE PARENT_SCOPE)
    else()
        set(${result} TRUE PARENT_SCOPE)
    endif()
endfunction()

# Called once, at the end of configuring.
function(purlex_report_left_out)
    get_property(left_out GLOBAL PROPERTY PURLEX_LEFT_OUT)
    if(NOT left_out)
        return()
    endif()
    list(JOIN left_out "\n" lines)
    if(PURLEX_REQUIRE_ALL_TESTS)
        message(FATAL_ERROR
            "These tests and benchmarks need what is not installed (the Debian package in brackets):\n${lines}\n"
            "PURLEX_REQUIRE_ALL_TESTS is ON, so none may be left out: install those packages "
            "(scripts/setup test or scripts/windows does), or configure with "
            "-DPURLEX_REQUIRE_ALL_TESTS=OFF to leave the tests out.")
    endif()
    message(WARNING
        "These tests and benchmarks are left out, as what they need is not installed (the Debian package in "
        "brackets):\n${lines}\n"
        "Install those packages and configure again to run them.")
endfunction()
