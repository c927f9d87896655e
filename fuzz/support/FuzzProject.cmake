# The settings of the one fuzz project (fuzz/CMakeLists.txt), which
# kx_add_fuzzers() builds with clang++: the compiler settings, the fuzzer and
# sanitizer flags, and the helpers with which each fuzz/<folder>/project part
# makes its targets from the few sources they need.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# -O1, libFuzzer's usual level, for every unit of the project instead of the
# main build's -O2: a little less compile time (most of a unit's time goes to
# its headers, the generated messages gain most).
string(REGEX REPLACE "(^| )-O[0-9s]" "" CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
string(APPEND CMAKE_CXX_FLAGS_RELWITHDEBINFO " -O1")

# As in the main build: with KX_WERROR a warning stops the build, but in the
# code protoc generates.
if(KX_WERROR)
  add_compile_options(-Werror)
endif()

find_package(Qt5 5.15 REQUIRED COMPONENTS Core)
# As in the main build: Qt messages carry their source position.
add_compile_definitions(QT_MESSAGELOGCONTEXT)

set(root "${KX_SOURCE_ROOT}")
# Runs protoc as the main build does (messages/cmake/RunProtoc.cmake).
set(kx_run_protoc "${root}/messages/cmake/RunProtoc.cmake")
set(kx_fuzz_flags -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -fPIC)

# kx_fuzz_code(<name> SOURCES <files...> [INCLUDES <folders...>] [LIBS <targets...>]):
# a static library of the product's sources that the targets drive, compiled
# with the fuzzer's flags. The ground-floor headers (core/include), the command
# catalogue (messages/include) and the fuzz support headers are always on the
# include path.
function(kx_fuzz_code name)
  cmake_parse_arguments(C "" "" "SOURCES;INCLUDES;LIBS" ${ARGN})
  add_library(${name} STATIC ${C_SOURCES})
  target_include_directories(${name} PUBLIC
    ${C_INCLUDES} "${root}/core/include" "${root}/messages/include" "${root}/fuzz/support")
  target_compile_options(${name} PUBLIC ${kx_fuzz_flags})
  target_link_libraries(${name} PUBLIC Qt5::Core ${C_LIBS})
endfunction()

# kx_fuzz_target(<name> LIBS <targets...>): the target made of ../<name>.cpp,
# written into the folder the outer build runs it from.
function(kx_fuzz_target name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  add_executable(${name} "${CMAKE_CURRENT_SOURCE_DIR}/../${name}.cpp")
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  target_link_options(${name} PRIVATE ${kx_fuzz_flags})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${KX_FUZZ_BIN}")
endfunction()

# kx_fuzz_seeds(<target> [FILES <files or folders...>] [MESSAGES <files...>]):
# the target's seed inputs, copied into the folder its runs start from: FILES
# as they are (every file of a folder), MESSAGES encoded from the fake
# backend's text form (a pb_clt_t_user in protobuf text format). The code
# under test reads its input through libraries built without coverage (Qt,
# libxml2, protobuf), so a run finds well-formed input only from seeds.
function(kx_fuzz_seeds target)
  cmake_parse_arguments(S "" "" "FILES;MESSAGES" ${ARGN})
  set(folder "${KX_FUZZ_SEEDS}/${target}")
  foreach(item IN LISTS S_FILES)
    if(IS_DIRECTORY "${item}")
      file(GLOB files LIST_DIRECTORIES false "${item}/*")
    else()
      set(files "${item}")
    endif()
    foreach(file IN LISTS files)
      get_filename_component(name "${file}" NAME)
      configure_file("${file}" "${folder}/${name}" COPYONLY)
    endforeach()
  endforeach()
  set(encoded)
  if(S_MESSAGES)
    find_package(Protobuf REQUIRED)
  endif()
  foreach(file IN LISTS S_MESSAGES)
    get_filename_component(name "${file}" NAME_WE)
    get_filename_component(parent "${file}" DIRECTORY)
    get_filename_component(parent "${parent}" NAME)
    set(out "${folder}/${parent}_${name}.bin")
    add_custom_command(OUTPUT "${out}"
      COMMAND "${CMAKE_COMMAND}" "-DPROTOC=$<TARGET_FILE:protobuf::protoc>" "-DPROTO_DIR=${root}/messages"
              -DPROTO=pb_hxr.proto -DENCODE=pb_clt_t_user "-DINPUT=${file}" "-DOUTPUT=${out}" -P "${kx_run_protoc}"
      DEPENDS "${file}" "${root}/messages/pb_hxr.proto" "${kx_run_protoc}"
      VERBATIM)
    list(APPEND encoded "${out}")
  endforeach()
  if(encoded)
    add_custom_target(${target}_seeds ALL DEPENDS ${encoded})
  endif()
endfunction()

# kx_fuzz_seed_maker(<name> LIBS <targets...> [INPUTS <files...>]): the program
# made of ../<name>.cpp, which writes seed inputs with the product's own code
# (for input that only that code makes well, such as enciphered bodies or
# saved passwords). The build runs it as "<name> <seeds folder> <inputs...>"
# whenever it or an input changes; it writes into the folder of each target.
function(kx_fuzz_seed_maker name)
  cmake_parse_arguments(M "" "" "LIBS;INPUTS" ${ARGN})
  add_executable(${name} "${CMAKE_CURRENT_SOURCE_DIR}/../${name}.cpp")
  target_link_libraries(${name} PRIVATE ${M_LIBS})
  # The code is compiled for the targets, with the sanitizers; the maker is no
  # fuzz target itself, and what it leaves allocated at its end is no fault.
  target_link_options(${name} PRIVATE -fsanitize=address,undefined)
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${name}.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 "$<TARGET_FILE:${name}>" "${KX_FUZZ_SEEDS}" ${M_INPUTS}
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${name} ${M_INPUTS}
    VERBATIM)
  add_custom_target(${name}_run ALL DEPENDS "${stamp}")
endfunction()
