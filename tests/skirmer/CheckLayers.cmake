# The game's folders are layers, each allowed to include only its own folder
# and the layers below it:
#
#   common, sfx, physics, scene, server, io, logic, world, ui, managers,
#   game_states, app_states, and the files at the top of the game folder (the
#   application)
#
# Fails on an include that reaches a layer above its own, unless the pair
# stands in LayerExceptions.txt; fails too on an exception that no longer
# occurs, so the list only ever shrinks. Run with -DSOURCE_DIR=<repository>;
# -DPRINT=ON prints every upward include in the exceptions' format.
set(order common sfx physics scene server io logic world ui managers game_states app_states top)
set(game ${SOURCE_DIR}/src/skirmer)

function(layer_of path out)
  if(path MATCHES "^([a-z_]+)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} top PARENT_SCOPE)
  endif()
endfunction()

file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/LayerExceptions.txt exceptions REGEX "^[^#]")
file(GLOB_RECURSE sources RELATIVE ${game} ${game}/*.h ${game}/*.cpp ${game}/*.h.in)
set(found)
set(upward)
foreach(source IN LISTS sources)
  layer_of(${source} from)
  list(FIND order ${from} from_rank)
  if(from_rank LESS 0)
    message(SEND_ERROR "${source}: folder '${from}' has no place in the layer order")
    continue()
  endif()
  file(STRINGS ${game}/${source} includes REGEX "^#include \"skirmer/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"skirmer/([^\"]+)\".*" "\\1" target "${line}")
    layer_of(${target} to)
    list(FIND order ${to} to_rank)
    if(to_rank GREATER from_rank)
      set(pair "${source} -> ${target}")
      list(APPEND upward "${pair}")
      list(FIND exceptions "${pair}" listed)
      if(listed LESS 0)
        message(SEND_ERROR "${source} (layer ${from}) includes ${target} (layer ${to}), a layer above it")
      else()
        list(APPEND found "${pair}")
      endif()
    endif()
  endforeach()
endforeach()

foreach(pair IN LISTS exceptions)
  list(FIND found "${pair}" seen)
  if(seen LESS 0)
    message(SEND_ERROR "LayerExceptions.txt lists '${pair}', which no longer occurs: remove it")
  endif()
endforeach()

list(LENGTH upward count)
if(PRINT)
  list(SORT upward)
  foreach(pair IN LISTS upward)
    message("${pair}")
  endforeach()
endif()
message(STATUS "upward includes: ${count}, each listed as a known exception")
