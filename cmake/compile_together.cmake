# Most of a source file's compile time goes to parsing and instantiating the same Qt, QCoro and json
# headers, so the files of a folder are compiled a few at a time as one translation unit. The
# generated batch files include their members by paths relative to the build folder, so that a
# compiler cache serves another clone of the checkout. KELDA_COMPILE_TOGETHER=OFF compiles each file
# alone (the test files too), so that an edited header rebuilds only the files that include it.
option(KELDA_COMPILE_TOGETHER "Compile the source files of a folder together, a few to a translation unit" ON)
set(KELDA_COMPILE_TOGETHER_SIZE 8 CACHE STRING "Source files to a translation unit")
# The transfer record and the headers that bring it in: an edit of one recompiles every batch with a
# file that includes it, so such files are batched apart from the rest of their folder. Read when
# CMake configures; a file that comes to include one later only builds slower until the next.
set(KELDA_COMPILE_APART_HEADERS transaction.h transaction_repository.h receipt_layouts.h)

# A file compiled alone spends much of its time reading the same library headers: precompiled once
# per target, they are read back in a moment. They come first in every file of the target, which
# hides an include a file left out; turn them off to see one.
option(KELDA_PRECOMPILE_HEADERS "Precompile the Qt, QCoro and json headers nearly every file includes" OFF)
if(KELDA_PRECOMPILE_HEADERS)
  # the compiler cache finds the precompiled header through it when it falls back to the preprocessor
  add_compile_options($<$<CXX_COMPILER_ID:GNU>:-fpch-preprocess>)
endif()
# none of the project's own headers, so an edit of one rebuilds only what includes it
set(KELDA_PRECOMPILED_HEADERS
  <QDateTime> <QList> <QObject> <QPointer> <QQmlEngine> <QString> <QTimer> <QUrl> <QVariant> <QVariantMap>
  <qcoro/qcorotask.h> <nlohmann/json.hpp> <functional> <memory> <optional>)

# kelda_precompile_headers(TARGET [HEADER...]): the headers above and HEADER, precompiled for TARGET.
function(kelda_precompile_headers target)
  if(KELDA_PRECOMPILE_HEADERS)
    target_precompile_headers(${target} PRIVATE ${KELDA_PRECOMPILED_HEADERS} ${ARGN})
  endif()
endfunction()

# kelda_compile_together(TARGET FILE...): the .cpp files among FILE, a target's sources, are built in
# batches of the files of one folder.
function(kelda_compile_together target)
  if(NOT KELDA_COMPILE_TOGETHER)
    return()
  endif()
  set(outdir ${CMAKE_BINARY_DIR}/together)
  list(TRANSFORM KELDA_COMPILE_APART_HEADERS REPLACE "\\." "\\\\." OUTPUT_VARIABLE apart)
  list(JOIN apart "|" apart)
  set(keys "")
  foreach(f IN LISTS ARGN)
    if(NOT f MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(abs ${f} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(dir ${abs} DIRECTORY)
    # named after the folder relative to the build or source folder: the same in every clone
    string(FIND "${dir}/" "${CMAKE_BINARY_DIR}/" in_build)
    if(in_build EQUAL 0)
      file(RELATIVE_PATH reldir ${CMAKE_BINARY_DIR} ${dir})
    else()
      file(RELATIVE_PATH reldir ${CMAKE_SOURCE_DIR} ${dir})
    endif()
    string(MAKE_C_IDENTIFIER "${reldir}" key)
    if(in_build EQUAL -1 AND apart)
      file(STRINGS ${abs} hits REGEX "^#include \"([a-z_]+/)*(${apart})\"")
      if(hits)
        string(APPEND key "_apart")
      endif()
    endif()
    if(NOT key IN_LIST keys)
      list(APPEND keys ${key})
      set(files_${key} "")
    endif()
    list(APPEND files_${key} ${abs})
  endforeach()
  set(batches "")
  foreach(key IN LISTS keys)
    set(index 0)
    set(count 0)
    set(text "")
    list(LENGTH files_${key} total)
    set(seen 0)
    foreach(abs IN LISTS files_${key})
      file(RELATIVE_PATH rel ${outdir} ${abs})
      string(APPEND text "#include \"${rel}\"\n")
      math(EXPR count "${count} + 1")
      math(EXPR seen "${seen} + 1")
      if(count EQUAL KELDA_COMPILE_TOGETHER_SIZE OR seen EQUAL total)
        set(batch ${outdir}/${target}_${key}_${index}.cpp)
        file(CONFIGURE OUTPUT ${batch} CONTENT "// Generated: source files compiled together.\n${text}" @ONLY)
        list(APPEND batches ${batch})
        set(text "")
        set(count 0)
        math(EXPR index "${index} + 1")
      endif()
    endforeach()
    set_source_files_properties(${files_${key}} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
  # g++ takes a type of an included file's anonymous namespace, seen in a coroutine frame, for one of
  # another file
  set_source_files_properties(${batches} PROPERTIES SKIP_AUTOGEN ON
    COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>")
  target_sources(${target} PRIVATE ${batches})
endfunction()
