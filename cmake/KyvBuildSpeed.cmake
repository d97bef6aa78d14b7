# How the build is kept short: precompiled headers, a compiler cache where one is installed, and job
# pools that fit the machine's memory.
#
# Precompiled headers: the headers that nearly every file of a group includes (Qt's core types, QCoro's
# task, the standard library; Qt Widgets for the screens; Qt Test for the tests; nlohmann's JSON for the
# stand-in engine) are parsed once per group. What a group's files rarely include stays out: every
# declaration in the header costs each file of the group a little, whether it uses it or not (with
# nlohmann's JSON in it, a screen's file took 1.6 s instead of 0.9 s; half of the core's files and a
# fifth of the screens' use JSON, and parse it themselves). Every target of a group takes the header of
# one donor target (REUSE_FROM), so it is compiled once per group, not once per target. The donors and
# their users share their compile flags (a precompiled header is only valid for the flags it was made
# with; GCC's -Winvalid-pch, with -Werror, fails the build where it could not be used).

set(KYV_PCH_STD
    <algorithm> <array> <chrono> <exception> <functional> <map> <memory> <optional> <stdexcept> <string>
    <string_view> <utility> <vector>)
set(KYV_PCH_CORE ${KYV_PCH_STD}
    <QByteArray> <QColor> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QList> <QObject>
    <QPointer> <QString> <QStringList> <QTimer> <QUrl> <QVariant> <QVariantMap>
    <qcoro/qcorotask.h>)
set(KYV_PCH_WIDGETS
    <QAbstractButton> <QApplication> <QHBoxLayout> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QPainter>
    <QPainterPath> <QVBoxLayout> <QWidget>)
set(KYV_PCH_TEST <QSignalSpy> <QTemporaryDir> <QTest>)
set(KYV_PCH_ENGINE ${KYV_PCH_STD} <filesystem> <nlohmann/json.hpp>)

option(KYV_PRECOMPILED_HEADERS "Precompile the headers every file of a target group includes" ON)

# kyv_precompile_headers(TARGET HEADER...): TARGET is a group's donor and compiles these headers once.
function(kyv_precompile_headers target)
    if(KYV_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} PRIVATE ${ARGN})
        _kyv_skip_empty_moc_file(${target})
    endif()
endfunction()

# kyv_reuse_precompiled_headers(TARGET DONOR): TARGET uses the headers DONOR precompiled.
function(kyv_reuse_precompiled_headers target donor)
    if(KYV_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} REUSE_FROM ${donor})
        _kyv_skip_empty_moc_file(${target})
    endif()
endfunction()

# kyv_share_precompiled_headers(TARGET GROUP HEADER...): the first target of GROUP compiles the headers,
# every later one takes them; for groups of programs alike (the engine's tests, the benchmarks).
function(kyv_share_precompiled_headers target group)
    get_property(donor GLOBAL PROPERTY KYV_PCH_DONOR_${group})
    if(donor)
        kyv_reuse_precompiled_headers(${target} ${donor})
    else()
        set_property(GLOBAL PROPERTY KYV_PCH_DONOR_${group} ${target})
        kyv_precompile_headers(${target} ${ARGN})
    endif()
endfunction()

# A program's meta-object file is empty (its classes' code is included by its own source), yet loading a
# precompiled header into it took about 2 s: it is compiled without one.
function(_kyv_skip_empty_moc_file target)
    get_target_property(type ${target} TYPE)
    get_target_property(automoc ${target} AUTOMOC)
    if(type STREQUAL "EXECUTABLE" AND automoc)
        set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp"
            PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
endfunction()

# kyv_unoptimized_test_code(TARGET): the test programs' own code (the tests and their support library,
# not the code under test, which keeps the build's optimization, nor the benchmarks) is compiled without
# optimization, and with line tables as its debug information (a stack trace names every function, file
# and line; a debugger shows no local variables): a test file with its coroutines and tables compiles in
# about half the time (the request handler's tests 5.1 s instead of 10.8 s). The test programs of one
# precompiled-header group must agree on it (the header records the optimization).
# -DKYV_FULL_TEST_DEBUG_INFO=ON gives the tests full debug information, to debug one.
option(KYV_FULL_TEST_DEBUG_INFO "Compile the test programs with full debug information" OFF)
function(kyv_unoptimized_test_code target)
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O0>)
    if(NOT KYV_FULL_TEST_DEBUG_INFO)
        target_compile_options(${target} PRIVATE $<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
    endif()
endfunction()

# In the optimized build with debug information, GCC's tracking of variable locations through the
# optimized code took a sixth of the compile time of the larger files (the database 10.0 s instead of
# 8.2 s): it is left out. Stack traces and line numbers are unchanged; a debugger shows more variables
# of optimized code as optimized out. The installed programs are stripped of debug information anyway.
add_compile_options($<$<AND:$<COMPILE_LANG_AND_ID:CXX,GNU>,$<CONFIG:RelWithDebInfo>>:-fno-var-tracking>)

# A compiler cache, where one is installed: a rebuild of unchanged files (another build folder, a
# branch switched back) is then taken from the cache. Precompiled headers need the cache's sloppiness
# settings for them; the cache is skipped where the caller already set a launcher.
find_program(KYV_CCACHE ccache)
if(KYV_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(KYV_CCACHE_LAUNCHER "${CMAKE_COMMAND}" -E env
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime" "${KYV_CCACHE}")
    set(CMAKE_C_COMPILER_LAUNCHER ${KYV_CCACHE_LAUNCHER})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${KYV_CCACHE_LAUNCHER})
    message(STATUS "Compiler cache: ${KYV_CCACHE}")
endif()

# LLVM's linker where it is installed (the setup installs it): a test program, 150 MB with its debug
# information, links in 0.8 s instead of GNU ld's 2.1 s, and a change to a screen relinks about fifty.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" KYV_HAVE_LLD)
if(KYV_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
endif()

# Ninja runs as many jobs as the machine has cores; the pools keep the memory-hungry steps within the
# machine's memory: a compile of the larger files takes up to about 1.5 GiB with the sanitizers, a link
# of a test program up to about 2 GiB.
cmake_host_system_information(RESULT KYV_MEMORY_MIB QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR KYV_COMPILE_JOBS "${KYV_MEMORY_MIB} / 1536")
math(EXPR KYV_LINK_JOBS "${KYV_MEMORY_MIB} / 2048")
foreach(var IN ITEMS KYV_COMPILE_JOBS KYV_LINK_JOBS)
    if(${var} LESS 1)
        set(${var} 1)
    endif()
endforeach()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS kyv_compile=${KYV_COMPILE_JOBS} kyv_link=${KYV_LINK_JOBS})
set(CMAKE_JOB_POOL_COMPILE kyv_compile)
set(CMAKE_JOB_POOL_LINK kyv_link)
