# cmake -DSOURCE_DIR=<tree> [-DLIST=1] -P CheckTraceLines.cmake
#
# Keeps docs/scripted-runs.md in step with the trace lines the program
# writes. A trace line starts with a text the code spells out; this script
# gathers those texts from src/ and compares them with the first column of
# the document's table of trace lines, both ways.
#
# The texts taken from the code (comment lines skipped, calls may span lines):
#   - the string literal that starts the first argument of a call to a
#     function whose name begins with "Trace" (Platform::Trace, the screens'
#     TraceCentre, TracePoint, TracePlayer, ...), also inside std::string(...),
#     and both literals of a first argument "cond ? "a" : "b"";
#   - for a variable passed whole to such a call (Trace(line)), the literal
#     it starts from: std::string line = "..." or snprintf(line, ..., "...").
# Each text is cut at its first % and loses its trailing spaces.
#
# A file whose own trace helper puts a word before every line (the start-up
# loader's "load ", the content's "content ", the player's "play ") has that
# word among its texts too, so a document entry may also be such a word, a
# space and another text of the same file: "load configuration".
#
# The document's entries are the first backquoted text of each table row in
# its "## Trace lines" section.
#
# Every text of the code must be an entry, or a part of an entry made of a
# word of its file and another text, and every entry must be made of texts of
# the code.
# -DLIST=1 prints the texts found, file by file.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<source tree> -P CheckTraceLines.cmake")
endif()

# --- texts of the code, per file --------------------------------------------
file(GLOB_RECURSE sources "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.h")
list(SORT sources)
set(code_texts "")          # every text, each once
set(files_with_texts "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines)
  set(text "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*(//|\\*|/\\*)")
      string(APPEND text " ${line}")
    endif()
  endforeach()
  set(found "")
  string(REGEX MATCHALL "[^A-Za-z0-9_]Trace[A-Za-z]*\\([ \t]*(std::string\\()?\"[^\"]*\"" calls "${text}")
  string(REGEX MATCHALL "[^A-Za-z0-9_]Trace[A-Za-z]*\\([^;\"()]*\\?[ \t]*\"[^\"]*\"[ \t]*:[ \t]*\"[^\"]*\""
         choices "${text}")
  set(alternatives "")
  foreach(choice IN LISTS choices)
    string(REGEX REPLACE "^.*:[ \t]*(\"[^\"]*\")$" "\\1" second "${choice}")
    list(APPEND alternatives "${second}")
  endforeach()
  # Variables traced whole, and the literals they start from.
  string(REGEX MATCHALL "[^A-Za-z0-9_]Trace[A-Za-z]*\\([ \t]*[A-Za-z_][A-Za-z0-9_]*[ \t]*\\)" traced "${text}")
  set(starts "")
  foreach(call IN LISTS traced)
    string(REGEX REPLACE "^.*\\([ \t]*([A-Za-z0-9_]+)[ \t]*\\)$" "\\1" variable "${call}")
    string(REGEX MATCHALL "std::string ${variable} = \"[^\"]*\"" assigned "${text}")
    string(REGEX MATCHALL "snprintf\\(${variable},[^\"]*\"[^\"]*\"" formatted "${text}")
    list(APPEND starts ${assigned} ${formatted})
  endforeach()
  foreach(match IN LISTS calls choices alternatives starts)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" literal "${match}")
    string(REGEX REPLACE "%.*$" "" literal "${literal}")
    string(STRIP "${literal}" literal)
    if(NOT literal STREQUAL "")
      list(APPEND found "${literal}")
    endif()
  endforeach()
  if(found)
    list(REMOVE_DUPLICATES found)
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
    string(MAKE_C_IDENTIFIER "${shown}" key)
    set(texts_${key} "${found}")
    list(APPEND files_with_texts "${key}")
    set(path_${key} "${shown}")
    list(APPEND code_texts ${found})
  endif()
endforeach()
list(REMOVE_DUPLICATES code_texts)

if(LIST)
  foreach(key IN LISTS files_with_texts)
    foreach(literal IN LISTS texts_${key})
      message("${path_${key}}: ${literal}")
    endforeach()
  endforeach()
  return()
endif()

# --- entries of the document ------------------------------------------------
set(document "${SOURCE_DIR}/docs/scripted-runs.md")
if(NOT EXISTS "${document}")
  message(FATAL_ERROR "${document} is missing")
endif()
file(STRINGS "${document}" doc_lines)
set(entries "")
set(in_section FALSE)
foreach(line IN LISTS doc_lines)
  if(line MATCHES "^## ")
    if(line MATCHES "^## Trace lines")
      set(in_section TRUE)
    else()
      set(in_section FALSE)
    endif()
  elseif(in_section AND line MATCHES "^\\|[ \t]*`([^`]+)`")
    list(APPEND entries "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT entries)
  message(FATAL_ERROR "${document} has no table of trace lines under \"## Trace lines\"")
endif()

# --- both ways ----------------------------------------------------------------
set(unlisted "")
set(combinations "")
foreach(key IN LISTS files_with_texts)
  foreach(literal IN LISTS texts_${key})
    set(listed FALSE)
    if(literal IN_LIST entries)
      set(listed TRUE)
    endif()
    foreach(word IN LISTS texts_${key})
      if(NOT word STREQUAL literal)
        list(APPEND combinations "${word} ${literal}")
        # The text ends an entry, or is the word that starts one.
        if("${word} ${literal}" IN_LIST entries OR "${literal} ${word}" IN_LIST entries)
          set(listed TRUE)
        endif()
      endif()
    endforeach()
    if(NOT listed)
      list(APPEND unlisted "${path_${key}}: \"${literal}\"")
    endif()
  endforeach()
endforeach()
set(unknown "")
foreach(entry IN LISTS entries)
  if(NOT entry IN_LIST code_texts AND NOT entry IN_LIST combinations)
    list(APPEND unknown "\"${entry}\"")
  endif()
endforeach()

if(unlisted OR unknown)
  set(report "")
  if(unlisted)
    list(JOIN unlisted "\n  " shown)
    string(APPEND report "Trace lines the code writes that docs/scripted-runs.md does not list:\n  ${shown}\n")
  endif()
  if(unknown)
    list(JOIN unknown "\n  " shown)
    string(APPEND report "Trace lines docs/scripted-runs.md lists that the code does not write:\n  ${shown}\n")
  endif()
  message(FATAL_ERROR "${report}")
endif()
list(LENGTH entries count)
message(STATUS "docs/scripted-runs.md lists all ${count} trace lines the code writes")
