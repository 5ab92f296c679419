# Our own code builds warning-free; third-party headers come in as system includes.
# The browser build's compiler (clang 14) warns where g++ does not: there warnings are shown
# but do not stop the build, so a page can always be built from what builds natively.
function(tovarin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  if(NOT EMSCRIPTEN)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
