# Renders the screenshots of the metainfo with the gallery:
#   cmake -DGALLERY=... -DOUT_DIR=... -DWORK_DIR=... -P render_screenshots.cmake
# Each is a gallery scene in light colours, at the main window's size.
set(scenes "transaction_register:transaction" "tokens:access-keys" "home_drawer:menu")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
foreach(entry IN LISTS scenes)
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 scene)
    list(GET entry 1 name)
    execute_process(COMMAND "${GALLERY}" "${WORK_DIR}" "${scene}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "The gallery failed on ${scene}")
    endif()
    file(COPY_FILE "${WORK_DIR}/${scene}_light.png" "${OUT_DIR}/${name}.png")
endforeach()
