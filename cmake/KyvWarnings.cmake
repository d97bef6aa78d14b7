# Warning flags for the project's own targets (not for third-party code).
function(kyv_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
    # -Wshadow=local is GCC's spelling; clang (the fuzz build) rejects it.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
    if(KYV_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
