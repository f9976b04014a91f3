# Checks that every quoted include of a game folder points down the layers:
#   app > tutorial > lobby > videobingo > bingo > monetization > bridge > profile > slotdata > widgets
#       > core > engine
# A folder may include itself and anything below it. tests/, bench/, fuzz/ and tools/ may include
# anything, and nothing may include them. Angle-bracket includes (libraries) are not checked.
# Usage: cmake -DROOT=<source tree> -P check_includes.cmake   (fails naming each file and include)
if(NOT ROOT)
  message(FATAL_ERROR "check_includes: pass -DROOT=<source tree>")
endif()

set(layers engine core widgets slotdata profile bridge monetization bingo videobingo lobby tutorial app)
set(free tests bench fuzz tools)

set(bad 0)
set(checked 0)
foreach(folder IN LISTS layers free)
  if(NOT IS_DIRECTORY "${ROOT}/${folder}")
    continue()
  endif()
  list(FIND layers ${folder} own)
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.hpp"
       "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.cc" "${ROOT}/${folder}/*.c" "${ROOT}/${folder}/*.inc")
  foreach(file IN LISTS files)
    # The checker's own fixtures are wrong on purpose.
    if(file MATCHES "^tests/fixtures/")
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        continue()
      endif()
      set(target "${CMAKE_MATCH_1}")
      if(NOT target MATCHES "^([^/]+)/")
        continue()
      endif()
      set(top "${CMAKE_MATCH_1}")
      list(FIND layers ${top} theirs)
      list(FIND free ${top} theirs_free)
      if(theirs EQUAL -1 AND theirs_free EQUAL -1)
        continue()  # not one of ours (a library's own folder)
      endif()
      if(own EQUAL -1)
        continue()  # tests, bench, fuzz and tools may include anything
      endif()
      if(NOT theirs_free EQUAL -1 OR theirs GREATER own)
        message("${file}: includes \"${target}\", but ${folder}/ may include only itself and the layers below it")
        math(EXPR bad "${bad} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(bad GREATER 0)
  message(FATAL_ERROR "check_includes: ${bad} upward include(s) in ${checked} files")
endif()
message("check_includes: ${checked} files, every include points down the layers")
