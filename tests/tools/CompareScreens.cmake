# Runs the screenshots tool into a fresh folder and compares every picture with the one
# committed: the README's pictures and the icon must be what the program draws today.
#   cmake -DTOOL=... -DEXPECTED=docs/screens -DOUT=dir -P CompareScreens.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${TOOL} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the screenshots tool failed: ${status}")
endif()
file(GLOB made RELATIVE ${OUT} ${OUT}/*.png)
file(GLOB committed RELATIVE ${EXPECTED} ${EXPECTED}/*.png)
if(NOT made STREQUAL committed)
  message(FATAL_ERROR "the tool made ${made}; the folder holds ${committed}")
endif()
foreach(picture ${made})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${picture} ${EXPECTED}/${picture}
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${picture} differs from ${EXPECTED}/${picture}: run make screenshots")
  endif()
endforeach()
