# Precompiled headers: the standard, Qt and protobuf runtime headers that
# nearly every unit includes (cmake/pch/), compiled once and reused by every
# C++ target of the build that links Qt, instead of parsed again by each unit.
#
# gcc takes a precompiled header only when it was made with the same code
# generation flags and the same macros defined. Every target that uses Qt is
# compiled with -fPIC (Qt asks for it, programs too), so there are two hosts:
# one for the test programs, whose header adds GoogleTest, and one for all
# else. A host defines nothing beyond what every target defines
# (QT_MESSAGELOGCONTEXT, and QT_NO_DEBUG outside debug builds, which each user
# is given too); a target's own macros are fine as long as the headers above
# do not test them. Where a target does not fit, gcc says so (-Winvalid-pch)
# and parses the headers as text.
#
# A target keeps out with set_target_properties(<target> PROPERTIES KX_NO_PCH ON).

# Off: measured on this tree (24 units picked at random, processor time of
# each compile, no debug information), the header costs more than it saves.
# A large unit gains up to a sixth, but loading the precompiled Qt, protobuf
# and standard headers costs a small unit (a moc file, a main()) 3 to 6 s more
# than parsing its own few includes: 166 s against 141 s in all.
option(KX_PRECOMPILED_HEADERS "Precompile the headers nearly every unit includes" OFF)

set(kx_pch_dir "${CMAKE_CURRENT_LIST_DIR}/pch")
set(kx_pch_includes
  "$<TARGET_PROPERTY:Qt5::Widgets,INTERFACE_INCLUDE_DIRECTORIES>"
  "$<TARGET_PROPERTY:protobuf::libprotobuf,INTERFACE_INCLUDE_DIRECTORIES>")
set(kx_pch_definitions "$<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG>")

# kx_pch_host(<name> <header>)
function(kx_pch_host name header)
  add_library(${name} OBJECT "${kx_pch_dir}/KxPchHost.cpp")
  set_target_properties(${name} PROPERTIES KX_NO_PCH ON AUTOMOC OFF AUTORCC OFF POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${name} SYSTEM PRIVATE ${kx_pch_includes})
  if(name STREQUAL "KXPchTests")
    # GoogleTest's own settings (GTEST_HAS_PTHREAD), as every test has them.
    target_include_directories(${name} SYSTEM PRIVATE "$<TARGET_PROPERTY:GTest::gtest,INTERFACE_INCLUDE_DIRECTORIES>")
    target_compile_definitions(${name} PRIVATE "$<TARGET_PROPERTY:GTest::gtest,INTERFACE_COMPILE_DEFINITIONS>")
    target_compile_options(${name} PRIVATE "$<TARGET_PROPERTY:GTest::gtest,INTERFACE_COMPILE_OPTIONS>")
  endif()
  target_compile_definitions(${name} PRIVATE ${kx_pch_definitions})
  target_precompile_headers(${name} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${kx_pch_dir}/${header}>")
endfunction()

# kx_targets_below(<out> <dir>): every target defined in dir and below.
function(kx_targets_below out dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    kx_targets_below(below "${subdir}")
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# kx_use_precompiled_headers(): run once every target is defined.
function(kx_use_precompiled_headers)
  if(NOT KX_PRECOMPILED_HEADERS OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  kx_pch_host(KXPchCommon KxCommon.h)
  if(TARGET GTest::gtest)
    kx_pch_host(KXPchTests KxTests.h)
  endif()
  kx_targets_below(targets "${PROJECT_SOURCE_DIR}")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(kept_out ${target} KX_NO_PCH)
    if(kept_out OR NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY|STATIC_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    # The header holds Qt's: a unit that includes it references Qt's version
    # tag and needs Qt's code generation flags, so a target that does not link
    # Qt itself keeps out.
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links MATCHES "Qt5::")
      continue()
    endif()
    set(host KXPchCommon)
    if(type STREQUAL "EXECUTABLE" AND TARGET KXPchTests)
      if("GTest::gtest" IN_LIST links)
        set(host KXPchTests)
      endif()
    endif()
    target_include_directories(${target} SYSTEM PRIVATE ${kx_pch_includes})
    if(host STREQUAL "KXPchTests")
      target_include_directories(${target} SYSTEM PRIVATE "$<TARGET_PROPERTY:GTest::gtest,INTERFACE_INCLUDE_DIRECTORIES>")
    endif()
    target_compile_definitions(${target} PRIVATE ${kx_pch_definitions})
    target_precompile_headers(${target} REUSE_FROM ${host})
  endforeach()
endfunction()
