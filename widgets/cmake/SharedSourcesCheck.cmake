# Fails when a file that is compiled once for both builds of the widget library
# depends on OQTUTILS_BUILD: when it tests the macro, or includes a header of
# the library that does (directly or through other headers). Such a file would
# be compiled the newer build's way and linked into the older build as well, a
# class defined two ways in one library. moc compiles headers too, so headers
# count like sources.
#
#   cmake -DSOURCE_DIR=<folder> -DSHARED_LIST=<file> -P SharedSourcesCheck.cmake
#
# SOURCE_DIR: the library's folder (its include/ and src/ are read);
# SHARED_LIST: a file naming the shared files, one path a line, relative to
# SOURCE_DIR.
cmake_minimum_required(VERSION 3.18)

foreach(var IN ITEMS SOURCE_DIR SHARED_LIST)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "SharedSourcesCheck: ${var} is not set")
  endif()
endforeach()

file(GLOB_RECURSE kx_files RELATIVE "${SOURCE_DIR}"
  "${SOURCE_DIR}/include/*.h" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")

# Per file: whether it tests the macro itself, and the file names it includes
# with quotes (a header is known by its name, wherever it lies).
foreach(file IN LISTS kx_files)
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "OQTUTILS_BUILD|^[ \t]*#[ \t]*include[ \t]*\"")
  set(included "")
  set(reason_${file} "")
  foreach(line IN LISTS lines)
    if(line MATCHES "OQTUTILS_BUILD")
      set(reason_${file} "tests OQTUTILS_BUILD")
    elseif(line MATCHES "include[ \t]*\"([^\"]+)\"")
      get_filename_component(name "${CMAKE_MATCH_1}" NAME)
      list(APPEND included "${name}")
    endif()
  endforeach()
  set(includes_${file} "${included}")
endforeach()

# A file depends on the macro when it tests it or includes a file that does;
# repeated until no more files join.
set(changed TRUE)
while(changed)
  set(changed FALSE)
  foreach(file IN LISTS kx_files)
    if(NOT reason_${file} STREQUAL "")
      continue()
    endif()
    foreach(other IN LISTS kx_files)
      get_filename_component(name "${other}" NAME)
      if(NOT reason_${other} STREQUAL "" AND name IN_LIST includes_${file})
        set(reason_${file} "includes ${other}")
        set(changed TRUE)
        break()
      endif()
    endforeach()
  endforeach()
endwhile()

file(STRINGS "${SHARED_LIST}" shared)
set(wrong "")
foreach(file IN LISTS shared)
  if(DEFINED reason_${file} AND NOT reason_${file} STREQUAL "")
    string(APPEND wrong "\n  ${file} (${reason_${file}})")
  endif()
endforeach()
if(wrong)
  message(FATAL_ERROR "These files are compiled once for both builds but differ "
    "between them; list them among the files compiled for each build:${wrong}")
endif()
