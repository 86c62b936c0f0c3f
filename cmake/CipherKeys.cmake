# The keys the game enciphers its files with: the save files (registry
# branches under "save/") and the copies of game data downloaded from the
# data server. These are build settings; the defaults below are the ones
# every build uses unless the cache variables are set otherwise. The cipher
# only obscures the files: anybody with the program can read these keys, so
# they protect nothing secret. Keys are letters and digits only (they become
# string literals in generated code), and the program never logs them.
set(TARNWICK_SAVE_KEY "5URYX45jqRO25g3uK5kbAAegiuE8LCAnmuO6RvvBfOHZ1FzfnK" CACHE STRING
    "Cipher key of the save files (50 letters and digits)")
set(TARNWICK_SYNC_KEY "pcmgfmqSWstSqkNh5brTo21oKpdaZPNtriSPvMUC6j7OrJ1Bkkz7T" CACHE STRING
    "Cipher key of the downloaded game-data copies (53 letters and digits)")

foreach(key TARNWICK_SAVE_KEY TARNWICK_SYNC_KEY)
  if(NOT "${${key}}" MATCHES "^[A-Za-z0-9]+$")
    message(FATAL_ERROR "${key} must be a non-empty text of letters and digits")
  endif()
endforeach()
