# Fills FOLDER with PROGRAM, its PLUGINS ("subfolder|file" pairs), every DLL that these load
# and that lies in one of the SEARCH folders (read from their imports with OBJDUMP, as
# windeployqt does; the rest are Windows' own) and the TEXTS ("name|file" pairs), strips the
# libraries with STRIP, then zips it as ZIP.

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${FOLDER} ${ZIP})
file(COPY ${PROGRAM} DESTINATION ${FOLDER})

set(modules)
foreach(plugin IN LISTS PLUGINS)
    string(REPLACE "|" ";" plugin "${plugin}")
    list(GET plugin 0 subfolder)
    list(GET plugin 1 file)
    file(COPY ${file} DESTINATION ${FOLDER}/${subfolder})
    list(APPEND modules ${file})
endforeach()

# Every DLL in the SEARCH folders, by its name in lower case, as Windows matches names.
foreach(folder IN LISTS SEARCH)
    file(GLOB dlls ${folder}/*.dll)
    foreach(dll IN LISTS dlls)
        get_filename_component(name ${dll} NAME)
        string(TOLOWER ${name} key)
        if(NOT DEFINED found_${key})
            set(found_${key} ${dll})
        endif()
    endforeach()
endforeach()

# What each file imports, followed to the end; names not found are Windows' own libraries.
set(pending ${PROGRAM} ${modules})
set(copied)
while(pending)
    list(POP_FRONT pending file)
    execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE imports COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${imports}")
    foreach(import IN LISTS imports)
        string(REGEX REPLACE "^DLL Name: " "" name "${import}")
        string(TOLOWER ${name} key)
        if(DEFINED found_${key} AND NOT key IN_LIST copied)
            list(APPEND copied ${key})
            file(COPY ${found_${key}} DESTINATION ${FOLDER})
            list(APPEND pending ${found_${key}})
        endif()
    endforeach()
endwhile()

# Debian's MinGW runtime keeps its debug sections, and Qt's libraries their symbol tables, which
# the user has no use for: what Windows links by is each library's table of exports.
file(GLOB copied ${FOLDER}/*.dll ${FOLDER}/*/*.dll)
execute_process(COMMAND ${STRIP} --strip-all ${copied} COMMAND_ERROR_IS_FATAL ANY)

# Windows' own editor shows bare line feeds well today, but older ones run the lines together.
foreach(text IN LISTS TEXTS)
    string(REPLACE "|" ";" text "${text}")
    list(GET text 0 name)
    list(GET text 1 file)
    file(READ ${file} content)
    string(REPLACE "\n" "\r\n" content "${content}")
    file(WRITE ${FOLDER}/${name} "${content}")
endforeach()

get_filename_component(parent ${FOLDER} DIRECTORY)
get_filename_component(name ${FOLDER} NAME)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip ${name}
    WORKING_DIRECTORY ${parent} COMMAND_ERROR_IS_FATAL ANY)
