# Helpers shared by every folder's CMakeLists.

# The fuzz targets are built with clang++ (kx_add_fuzzers).
find_program(KX_CLANGXX NAMES clang++ clang++-14)

# The sanitizers name a report's frames, and match the leak suppressions that
# name a function (tests/support/lsan.supp, fuzz/support/QtJsonLeak.h), only
# through llvm-symbolizer: without it a stack is bare addresses, and a leak
# inside Qt that a suppression names fails its test. The one of the clang that
# builds the fuzz targets comes first; every sanitized process a test starts
# is given its path (kx_sanitizer_environment), whatever its PATH holds.
if(KX_SANITIZE OR (KX_BUILD_FUZZ AND KX_CLANGXX))
  set(clang_folder)
  set(looked "on PATH")
  if(KX_CLANGXX)
    get_filename_component(clang_folder "${KX_CLANGXX}" REALPATH)
    get_filename_component(clang_folder "${clang_folder}" DIRECTORY)
    set(looked "in ${clang_folder} and on PATH")
  endif()
  find_program(KX_LLVM_SYMBOLIZER llvm-symbolizer HINTS ${clang_folder})
  if(NOT KX_LLVM_SYMBOLIZER)
    message(FATAL_ERROR
      "llvm-symbolizer not found (looked ${looked}). The sanitizers of the fuzz "
      "targets and of a KX_SANITIZE build need it: without it their reports name no function, and the "
      "leak suppressions by function name match nothing, so tests fail on leaks inside Qt. Install the "
      "Debian package llvm-14 (scripts/setup does) or name one with -DKX_LLVM_SYMBOLIZER=<path>; a "
      "build without KX_SANITIZE may leave the fuzz targets out instead (-DKX_BUILD_FUZZ=OFF).")
  endif()
endif()

# kx_sanitizer_environment(<var>): the environment of a test whose programs run
# with the sanitizers: the symbolizer's path; leaks inside third-party
# libraries left out; undefined behaviour ending the test like any other
# report, with its stack.
function(kx_sanitizer_environment var)
  set(${var}
    "ASAN_SYMBOLIZER_PATH=${KX_LLVM_SYMBOLIZER}"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    PARENT_SCOPE)
endfunction()

# kx_test_environment(<var> <qpa platform>): the environment every test runs in.
# Its temporary location is set by kx_own_temp() instead, when it starts.
function(kx_test_environment var platform)
  set(env "QT_QPA_PLATFORM=${platform}" "LC_ALL=C.UTF-8" "TZ=Asia/Shanghai" "KX_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}")
  if(KX_SANITIZE)
    kx_sanitizer_environment(sanitizers)
    list(APPEND env ${sanitizers})
  endif()
  set(${var} "${env}" PARENT_SCOPE)
endfunction()

# kx_own_temp(<var> <folder>): the start of a test's command that gives it a
# temporary location of its own (TMPDIR, QDir::tempPath()), <folder>, emptied
# at each run (tests/support/own_temp.sh): what a test, the programs it starts
# and the X server keep there never meets another test's or the machine's own
# temporary folder, where the program keeps its private folder
# (<temp>/kx-temp-<uid>) with its downloaded copies. The test's runtime,
# configuration, cache and data folders (XDG_*) are its own too, never the
# user's, whose running program it would otherwise find over its
# single-instance socket; and it has no session bus (the user's would show its
# program's tray icon).
function(kx_own_temp var folder)
  set(${var} "${PROJECT_SOURCE_DIR}/tests/support/own_temp.sh" "${folder}" PARENT_SCOPE)
endfunction()

# kx_add_x11_test(<name> <program target> LABEL <folder> [SCREEN <w>x<h>x<depth>]
#                 [UNDER_WINDOW_MANAGER] [TIMEOUT <s>] [INSIDE <command...>]
#                 [ENVIRONMENT <VAR=value...>])
# Registers a GUI test program to run on a real X server: on an Xvfb of its
# own (tests/support/on_xvfb.sh, a screen of 1280x800x24 unless told), under a
# window manager (openbox) when asked; where the machine has no Xvfb it runs
# offscreen, where such tests skip. INSIDE names a command that the whole run,
# X server and all, is handed to (tests/support/loopback_only.sh, say). In a
# scratch folder of its own, with a temporary location of its own inside it
# (<scratch>/tmp, kx_own_temp), with a time-out of 120 s unless told.
function(kx_add_x11_test name target)
  cmake_parse_arguments(T "UNDER_WINDOW_MANAGER" "LABEL;SCREEN;TIMEOUT" "ENVIRONMENT;INSIDE" ${ARGN})
  if(NOT T_SCREEN)
    set(T_SCREEN 1280x800x24)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  find_program(KX_XVFB Xvfb)
  set(work "${CMAKE_BINARY_DIR}/tests/work/${name}")
  file(MAKE_DIRECTORY "${work}")
  kx_own_temp(command "${work}/tmp")
  list(APPEND command ${T_INSIDE})
  if(KX_XVFB)
    list(APPEND command "${PROJECT_SOURCE_DIR}/tests/support/on_xvfb.sh" "${T_SCREEN}")
    if(T_UNDER_WINDOW_MANAGER)
      list(APPEND command "${PROJECT_SOURCE_DIR}/tests/support/under_window_manager.sh")
    endif()
    set(platform xcb)
  else()
    set(platform offscreen)
  endif()
  add_test(NAME ${name} COMMAND ${command} "$<TARGET_FILE:${target}>" WORKING_DIRECTORY "${work}")
  kx_test_environment(environment ${platform})
  list(APPEND environment ${T_ENVIRONMENT})
  set_tests_properties(${name} PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${environment}")
endfunction()

# kx_add_x11_variants(<name> <program target> LABEL <folder> VARIANTS <v...>
#   [ENVIRONMENT <VAR=value>...]): one kx_add_x11_test per variant, named
# <name><variant>. A variant is plain, or made of _scaled (a 2560x1600 screen
# at scale two) or _scaled_by_<whole>_<fraction> (_scaled_by_1_25: a screen
# of 1280x800 times 1.25 at scale 1.25) and _under_window_manager (under
# openbox, which the test is told by KX_TEST_WINDOW_MANAGER=openbox); "plain"
# adds no suffix.
function(kx_add_x11_variants name target)
  cmake_parse_arguments(V "" "LABEL" "VARIANTS;ENVIRONMENT" ${ARGN})
  foreach(variant IN LISTS V_VARIANTS)
    set(options LABEL ${V_LABEL})
    set(environment ${V_ENVIRONMENT})
    if(variant MATCHES "_scaled_by_([0-9]+)_([0-9]+)")
      set(fraction "${CMAKE_MATCH_2}")
      string(LENGTH "${fraction}" places)
      string(REPEAT "0" ${places} zeros)
      math(EXPR width "1280 * ${CMAKE_MATCH_1}${fraction} / 1${zeros}")
      math(EXPR height "800 * ${CMAKE_MATCH_1}${fraction} / 1${zeros}")
      list(APPEND options SCREEN ${width}x${height}x24)
      list(APPEND environment "QT_SCALE_FACTOR=${CMAKE_MATCH_1}.${fraction}")
    elseif(variant MATCHES "_scaled")
      list(APPEND options SCREEN 2560x1600x24)
      list(APPEND environment "QT_SCALE_FACTOR=2")
    endif()
    if(variant MATCHES "_under_window_manager")
      list(APPEND options UNDER_WINDOW_MANAGER)
      list(APPEND environment "KX_TEST_WINDOW_MANAGER=openbox")
    endif()
    if(variant STREQUAL "plain")
      set(variant "")
    endif()
    kx_add_x11_test(${name}${variant} ${target} ${options} ENVIRONMENT ${environment})
  endforeach()
endfunction()

# kx_add_test(<name> LABEL <folder> SOURCES <files...> [LIBS <targets...>] [TIMEOUT <s>]
#             [ENVIRONMENT <VAR=value...>] [GUI] [NO_MAIN] [OWN_DISKS])
# One GoogleTest program, registered with ctest under <name> and labelled with its folder.
# Its main() creates a QCoreApplication (a QApplication with GUI); NO_MAIN brings its own.
# OWN_DISKS: main() first enters a mount namespace of the program's own, where its
# tests mount disks of their own (tests/support/OwnDisks.h).
# Every test runs in a scratch folder of its own below the build tree, with a
# temporary location of its own inside it (<scratch>/tmp, kx_own_temp).
function(kx_add_test name)
  cmake_parse_arguments(T "GUI;NO_MAIN;OWN_DISKS" "LABEL;TIMEOUT" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(NOT T_LABEL)
    message(FATAL_ERROR "kx_add_test(${name}): LABEL is required")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/bin")
  # A test program's own code runs once a suite, and optimising it at -O2 took
  # about a fifth of its compile time: it is compiled at -O1 (the code under
  # test keeps the build's flags, and a Debug build stays unoptimised). moc
  # runs only for the programs that declare a Qt object of their own.
  target_compile_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1>)
  kx_needs_moc(needs_moc ${T_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ${needs_moc})
  target_link_libraries(${name} PRIVATE ${T_LIBS} KXTestSupport GTest::gtest GTest::gmock)
  if(T_OWN_DISKS AND T_GUI)
    target_link_libraries(${name} PRIVATE KXTestMainGuiOwnDisks)
  elseif(T_OWN_DISKS)
    target_link_libraries(${name} PRIVATE KXTestMainOwnDisks)
  elseif(T_GUI AND NOT T_NO_MAIN)
    target_link_libraries(${name} PRIVATE KXTestMainGui)
  elseif(NOT T_NO_MAIN)
    target_link_libraries(${name} PRIVATE KXTestMain)
  endif()
  set(workdir "${CMAKE_BINARY_DIR}/tests/work/${name}")
  file(MAKE_DIRECTORY "${workdir}")
  kx_own_temp(own_temp "${workdir}/tmp")
  add_test(NAME ${name} COMMAND ${own_temp} $<TARGET_FILE:${name}> WORKING_DIRECTORY "${workdir}")
  kx_test_environment(environment offscreen)
  set_tests_properties(${name} PROPERTIES
    LABELS "${T_LABEL}"
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "${environment};${T_ENVIRONMENT}")
endfunction()

# kx_needs_moc(<var> <sources...>): ON when one of the sources, or the header
# beside a source that moc would also read (Foo.h beside Foo.cpp), declares a
# Qt object, gadget or namespace, or includes its own .moc file. It reads them
# when CMake configures: a Qt object added to a test that had none takes a
# configure (e.g. touch its CMakeLists.txt) before it links. A test's other
# headers with a Qt object are listed among its sources.
function(kx_needs_moc var)
  set(${var} OFF PARENT_SCOPE)
  set(paths)
  foreach(source IN LISTS ARGN)
    get_filename_component(path "${source}" ABSOLUTE)
    list(APPEND paths "${path}")
    if(path MATCHES "\\.cpp$")
      string(REGEX REPLACE "\\.cpp$" ".h" header "${path}")
      list(APPEND paths "${header}")
    endif()
  endforeach()
  foreach(path IN LISTS paths)
    if(EXISTS "${path}")
      file(STRINGS "${path}" marks LIMIT_COUNT 1
           REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|#include \"[^\"]*\\.moc\"")
      if(marks)
        set(${var} ON PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
endfunction()

# kx_add_bench(<name> SOURCES <files...> [LIBS <targets...>] [NO_MAIN])
# One benchmark program. Its main() is the shared one (bench/support/BenchMain.h),
# which calls the program's kxbench::runCases(); NO_MAIN brings its own.
function(kx_add_bench name)
  cmake_parse_arguments(B "NO_MAIN" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench/bin")
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  if(NOT B_NO_MAIN)
    target_link_libraries(${name} PRIVATE KXBenchMain)
  endif()
  # PairedRounds.h: baseline and measured run in alternating rounds.
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/bench/support")
endfunction()

# kx_warnings_as_errors(): with KX_WERROR, a warning stops the build of every
# target of the project (libraries, programs, tests, benchmarks, tools) and of
# the fuzz project, which kx_fuzz_project() passes the option on to. Called
# once from the top folder, before the folders are added. Code that protoc
# generates is left out: it is no code of ours, and another protobuf may warn
# where this one does not (kx_generated_code).
function(kx_warnings_as_errors)
  if(KX_WERROR)
    add_compile_options(-Werror)
  endif()
endfunction()

# kx_generated_code(<files...>): generated sources that keep their warnings
# as warnings.
function(kx_generated_code)
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -Wno-error)
endfunction()

# kx_library_defaults(<target>): the warnings every target of ours compiles
# with, and its sources compiled as a few larger units (below).
function(kx_library_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(KX_UNITY_BUILD)
    # Once the folder's CMakeLists has added all of the target's sources (a
    # deferred call reads its arguments when it runs, so the name is put in now).
    cmake_language(EVAL CODE "cmake_language(DEFER CALL kx_unity_sources [[${target}]])")
  endif()
endfunction()

# kx_unity_sources(<target>): most of a unit's compile time is the Qt and
# protobuf headers it includes, so a library's .cpp files are compiled
# KX_UNITY_BATCH at a time, each batch one generated unit that includes them.
# The generated unit names each source by its path inside the target's folder
# (never an absolute path), so the unit, its __FILE__ names and ccache's hits
# are the same in every checkout. Sources outside the folder, generated ones
# and those marked SKIP_UNITY_BUILD_INCLUSION are compiled on their own. A name
# at namespace scope of a .cpp file (even in an anonymous namespace) must
# therefore be unique within its library.
function(kx_unity_sources target)
  get_target_property(folder ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(members)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(cpp|cc)$")
      continue()
    endif()
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${folder}")
    get_source_file_property(generated "${path}" GENERATED)
    get_source_file_property(skip "${path}" SKIP_UNITY_BUILD_INCLUSION)
    file(RELATIVE_PATH inside "${folder}" "${path}")
    if(generated OR skip OR inside MATCHES "^\\.\\./")
      continue()
    endif()
    list(APPEND members "${inside}")
  endforeach()
  list(LENGTH members count)
  if(count LESS 2)
    return()
  endif()

  set(units)
  math(EXPR last "(${count} - 1) / ${KX_UNITY_BATCH}")
  foreach(batch RANGE ${last})
    math(EXPR first "${batch} * ${KX_UNITY_BATCH}")
    list(SUBLIST members ${first} ${KX_UNITY_BATCH} part)
    set(content "/* Generated by kx_unity_sources(). */\n")
    foreach(member IN LISTS part)
      string(APPEND content "#include \"${member}\"\n")
    endforeach()
    set(unit "${CMAKE_CURRENT_BINARY_DIR}/${target}_unity/unit_${batch}.cpp")
    # Written only when its text changes, so a configure rebuilds nothing.
    file(CONFIGURE OUTPUT "${unit}" CONTENT "${content}" @ONLY)
    list(APPEND units "${unit}")
  endforeach()
  list(TRANSFORM members PREPEND "${folder}/" OUTPUT_VARIABLE originals)
  set_source_files_properties(${originals} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${units})
  # The units find their sources by those paths.
  target_include_directories(${target} PRIVATE "${folder}")
endfunction()

# kx_hidden_visibility(<target> <prefix>): a shared library exports only what
# its headers mark with <prefix>_EXPORT (or <prefix>_TEST_EXPORT), which its
# <Target>Global.h defines; its own sources are compiled with <prefix>_LIBRARY.
function(kx_hidden_visibility target prefix)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_compile_definitions(${target} PRIVATE ${prefix}_LIBRARY)
endfunction()

# kx_add_fuzzers(LABEL <folder> TARGETS <names...>)
# The libFuzzer targets of fuzz/<folder>/: they need clang (the main build uses
# g++), so the fuzz project (fuzz/CMakeLists.txt) is built with clang++ when it
# is present, as one project of its own for all the folders that call this
# function: the folder's targets go into <build>/fuzz/<folder>/bin, each
# target's seed inputs into <build>/fuzz/<folder>/seeds/<name>. ctest gives each
# target a short, bounded run under the folder's label, from its seeds; a long
# run is e.g.
#   build/fuzz/<folder>/bin/<name> -max_total_time=600 corpus/ build/fuzz/<folder>/seeds/<name>
function(kx_add_fuzzers)
  cmake_parse_arguments(F "" "LABEL" "TARGETS" ${ARGN})
  if(NOT KX_CLANGXX)
    message(STATUS "fuzz/${F_LABEL}: clang++ not found, fuzz targets skipped")
    return()
  endif()

  set(fuzz_bin "${CMAKE_CURRENT_BINARY_DIR}/bin")
  set(seeds "${CMAKE_CURRENT_BINARY_DIR}/seeds")
  foreach(target IN LISTS F_TARGETS)
    set_property(GLOBAL APPEND PROPERTY KX_FUZZ_BYPRODUCTS "${fuzz_bin}/${target}")
    file(MAKE_DIRECTORY "${seeds}/${target}")
  endforeach()
  # The one project is set up once the whole tree is read, when the folders
  # that have fuzz targets are known.
  get_property(folders GLOBAL PROPERTY KX_FUZZ_FOLDERS)
  if(NOT folders)
    cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL kx_fuzz_project)
  endif()
  set_property(GLOBAL APPEND PROPERTY KX_FUZZ_FOLDERS ${F_LABEL})

  if(KX_BUILD_TESTS)
    # The targets are built with the sanitizers in every build.
    kx_test_environment(environment offscreen)
    if(NOT KX_SANITIZE)
      kx_sanitizer_environment(sanitizers)
      list(APPEND environment ${sanitizers})
    endif()
    set(work "${CMAKE_CURRENT_BINARY_DIR}/work")
    foreach(target IN LISTS F_TARGETS)
      # New inputs go to the work folder's corpus, never among the seeds. An
      # input counts as hung after 30 s: on a loaded machine a sanitized run of
      # one input (the first one sets up Qt) can take several seconds, and the
      # limit still ends a real hang with libFuzzer's report well before the
      # test's own time-out. Each target has a temporary location of its own.
      file(MAKE_DIRECTORY "${work}/${target}")
      kx_own_temp(own_temp "${work}/tmp/${target}")
      add_test(NAME ${target}
        COMMAND ${own_temp} "${fuzz_bin}/${target}" -max_total_time=4 -timeout=30 -rss_limit_mb=1024
                "-artifact_prefix=${work}/${target}-" "${work}/${target}" "${seeds}/${target}"
        WORKING_DIRECTORY "${work}")
      set_tests_properties(${target} PROPERTIES LABELS ${F_LABEL} TIMEOUT 60
        ENVIRONMENT "${environment}")
    endforeach()
  endif()
endfunction()

# kx_fuzz_project(): the fuzz project's build, of the folders kx_add_fuzzers()
# was called from, under the target "fuzzers"; the targets and seeds land in
# fuzz/<folder>/ of the build folder, the project's own files in fuzz/project/.
function(kx_fuzz_project)
  include(ExternalProject)
  get_property(folders GLOBAL PROPERTY KX_FUZZ_FOLDERS)
  get_property(byproducts GLOBAL PROPERTY KX_FUZZ_BYPRODUCTS)
  string(REPLACE ";" "|" folders "${folders}")
  ExternalProject_Add(fuzzers
    SOURCE_DIR "${PROJECT_SOURCE_DIR}/fuzz"
    BINARY_DIR "${PROJECT_BINARY_DIR}/fuzz/project"
    LIST_SEPARATOR "|"
    CMAKE_ARGS
      "-DCMAKE_CXX_COMPILER=${KX_CLANGXX}"
      "-DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}"
      "-DCMAKE_BUILD_TYPE=RelWithDebInfo"
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=${CMAKE_CXX_FLAGS_RELWITHDEBINFO}"
      "-DKX_SOURCE_ROOT=${PROJECT_SOURCE_DIR}"
      "-DKX_FUZZ_ROOT=${PROJECT_BINARY_DIR}/fuzz"
      "-DKX_FUZZ_FOLDERS=${folders}"
      "-DKX_WERROR=${KX_WERROR}"
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${byproducts})
endfunction()

# kx_add_translations(<target> <ts files...>): each "<name>_chinese.ts" becomes
# the program folder's language/chinese/<name>.qm, where the program loads its
# translations from, whenever <target> is built. The files are also listed in
# the global property KX_PROGRAM_TRANSLATIONS for the check of the program's
# texts.
find_program(KX_LRELEASE NAMES lrelease-qt5 lrelease HINTS /usr/lib/qt5/bin REQUIRED)
function(kx_add_translations target)
  set(qms)
  foreach(ts IN LISTS ARGN)
    get_filename_component(ts "${ts}" ABSOLUTE)
    get_filename_component(name "${ts}" NAME_WE)
    string(REGEX REPLACE "_chinese$" "" name "${name}")
    set(qm "${KX_PROGRAM_DIR}/language/chinese/${name}.qm")
    add_custom_command(
      OUTPUT "${qm}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${KX_PROGRAM_DIR}/language/chinese"
      COMMAND "${KX_LRELEASE}" -silent "${ts}" -qm "${qm}"
      DEPENDS "${ts}"
      VERBATIM)
    list(APPEND qms "${qm}")
    set_property(GLOBAL APPEND PROPERTY KX_PROGRAM_TRANSLATIONS "${ts}")
  endforeach()
  add_custom_target(${target}_translations ALL DEPENDS ${qms})
  add_dependencies(${target} ${target}_translations)
endfunction()
