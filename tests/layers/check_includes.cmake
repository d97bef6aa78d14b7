# Fails on every #include "..." in src/ that points up the layers, naming the file and the line.
#   cmake -DSOURCE_DIR=<src> -P check_includes.cmake
# Each folder directly under src/ is one layer. The order, bottom first: base and platform < model < utils
# (texts, error catalogue, settings) < logic < ui < app. A folder includes only its own layer and the ones
# below; base and platform use each other's interfaces. A folder that is not a layer fails too, so a new
# folder gets its place here.
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(KYV_LAYERS base:0 platform:0 model:1 utils:2 logic:3 ui:4 app:5)

# The rank of the layer a path belongs to: its first folder. Empty for a path outside every layer.
function(layer_of path out)
    set(rank "")
    if(path MATCHES "^([^/]+)/")
        set(folder "${CMAKE_MATCH_1}")
        foreach(layer IN LISTS KYV_LAYERS)
            if(layer MATCHES "^(.+):([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL folder)
                set(rank "${CMAKE_MATCH_2}")
            endif()
        endforeach()
    endif()
    set(${out} "${rank}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(violations 0)
foreach(file IN LISTS files)
    layer_of("${file}" own)
    if(own STREQUAL "")
        message(SEND_ERROR "src/${file}: its folder is not one of the layers")
        math(EXPR violations "${violations} + 1")
        continue()
    endif()
    # One list element per line: the characters that CMake's lists treat specially are blanked first.
    file(READ "${SOURCE_DIR}/${file}" content)
    string(REGEX REPLACE "[][;\\]" " " content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\"")
            set(included "${CMAKE_MATCH_1}")
            layer_of("${included}" target)
            if(NOT target STREQUAL "" AND target GREATER own)
                message(SEND_ERROR "src/${file}:${number}: includes \"${included}\" from a higher layer")
                math(EXPR violations "${violations} + 1")
            endif()
        endif()
    endforeach()
endforeach()
list(LENGTH files count)
if(violations GREATER 0)
    message(FATAL_ERROR "${violations} include(s) point up the layers or sit outside them")
endif()
message(STATUS "${count} files: every include points down the layers")
