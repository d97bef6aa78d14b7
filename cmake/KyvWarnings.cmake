# Warning flags for the project's own targets (not for third-party code).
function(kyv_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers)
    if(KYV_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
