# Unity builds: the sources of a target compile as a few large files (one per folder, at most
# ORC_UNITY_BATCH sources each), so the standard library, glm, nlohmann-json and gtest are parsed
# and their templates made once a batch instead of once a file. A batch holds files of one folder
# only, so a new file changes the batches of its own folder and no other. ORC_UNITY=OFF compiles
# each file on its own, for a quicker edit-compile loop on one file.
#
# Files of one batch share one translation unit: two of them that define the same file-local name
# (in an anonymous namespace, or static) clash. Rename one, or list it as ALONE.
option(ORC_UNITY "Compile our targets in batches of sources (unity build)" ON)
set(ORC_UNITY_BATCH 8 CACHE STRING "At most this many sources of one folder in a unity batch")

# orc_unity(target [ALONE file...]): the ALONE files (relative to the calling folder) are compiled
# on their own: those that include Xlib or SDL's window-manager header, whose macros (None, Status,
# Bool) and Time clash with our names, and those whose file-local names a neighbour also defines.
function(orc_unity target)
  cmake_parse_arguments(U "" "" "ALONE" ${ARGN})
  if(NOT ORC_UNITY)
    return()
  endif()
  list(TRANSFORM U_ALONE PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  get_target_property(sources ${target} SOURCES)
  list(SORT sources)
  set(folders)
  foreach(src IN LISTS sources)
    if(NOT src MATCHES "\\.cpp$" OR src IN_LIST U_ALONE)
      continue()
    endif()
    get_filename_component(folder ${src} DIRECTORY)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${folder})
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR batch "${count_${key}} / ${ORC_UNITY_BATCH}")
    math(EXPR count_${key} "${count_${key}} + 1")
    set_source_files_properties(${src} PROPERTIES UNITY_GROUP "${key}_${batch}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # GCC warns of a class that uses a file-local type when the class is in an included file, and in a
  # batch every source is one (a test fixture in an anonymous namespace and its TEST_F cases).
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()
