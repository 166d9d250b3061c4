# Checks the includes of one engine layer against the layer order kept in
# engine/CMakeLists.txt. The build runs it before the layer's sources compile,
# and again whenever one of its files changes:
#
#   cmake -DROOT=<source dir> -DLAYER=ui -DPUBLIC=core -DPRIVATE= -DSTAMP=<file>
#         -P cmake/check_layer_includes.cmake
#
# A file of engine/<LAYER> may include "engine/<other>/..." only for a layer
# it links (PUBLIC or PRIVATE, comma-separated), and a header only for one it
# links PUBLIC: whoever includes the header includes that layer too. Nothing
# in engine/ includes game/ or app/. LAYER=engine checks the umbrella's own
# files at the top of engine/, which may include every layer.
#
# Each include against the order is printed as `file:line: error: ...`, and
# the build stops; STAMP is touched when every include is in order.
cmake_minimum_required(VERSION 3.25)

foreach(var ROOT LAYER STAMP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_layer_includes: ${var} is not set")
  endif()
endforeach()
string(REPLACE "," ";" public "${PUBLIC}")
string(REPLACE "," ";" private "${PRIVATE}")

if(LAYER STREQUAL "engine")
  file(GLOB files RELATIVE "${ROOT}" "${ROOT}/engine/*.h" "${ROOT}/engine/*.cpp")
else()
  file(GLOB_RECURSE files RELATIVE "${ROOT}"
    "${ROOT}/engine/${LAYER}/*.h" "${ROOT}/engine/${LAYER}/*.inl" "${ROOT}/engine/${LAYER}/*.cpp")
endif()

# The line number of the first line of `file` that reads `text`.
function(line_of file text out)
  file(READ "${file}" content)
  string(FIND "${content}" "${text}" at)
  string(SUBSTRING "${content}" 0 ${at} before)
  string(REGEX MATCHALL "\n" breaks "${before}")
  list(LENGTH breaks count)
  math(EXPR line "${count} + 1")
  set(${out} ${line} PARENT_SCOPE)
endfunction()

if(public OR private)
  string(REPLACE ";" ", " may "${public};${private}")
  string(REGEX REPLACE "^, |, $" "" may "${may}")
else()
  set(may "nothing")
endif()

set(errors 0)
foreach(file IN LISTS files)
  set(path "${ROOT}/${file}")
  set(header FALSE)
  if(NOT file MATCHES "\\.cpp$")
    set(header TRUE)
  endif()
  file(STRINGS "${path}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](engine|game|app)/")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" included "${include}")
    set(why "")
    if(included MATCHES "^(game|app)/")
      set(why "engine/ never includes ${CMAKE_MATCH_1}/")
    elseif(included MATCHES "^engine/([a-z_]+)/")
      set(other "${CMAKE_MATCH_1}")
      if(other STREQUAL LAYER)
        # The layer's own headers.
      elseif(other IN_LIST public)
        # Below it, and its headers may show it.
      elseif(other IN_LIST private)
        if(header)
          string(CONCAT why "engine/${LAYER} links ${other} privately, so its headers may not include it "
                 "(include it from a .cpp, or link ${other} publicly for ${LAYER} in engine/CMakeLists.txt)")
        endif()
      else()
        set(why "engine/${LAYER} may include only ${may} (the layer order in engine/CMakeLists.txt)")
      endif()
    elseif(NOT LAYER STREQUAL "engine")
      set(why "the umbrella's headers sit above every layer (the layer order in engine/CMakeLists.txt)")
    endif()
    if(why)
      line_of("${path}" "${include}" line)
      message(NOTICE "${path}:${line}: error: \"${included}\": ${why}")
      math(EXPR errors "${errors} + 1")
    endif()
  endforeach()
endforeach()

if(errors GREATER 0)
  message(FATAL_ERROR "engine/${LAYER}: ${errors} include(s) against the layer order")
endif()
file(TOUCH "${STAMP}")
