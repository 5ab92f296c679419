# The browser build (emscripten): the libraries come from scripts/build-web-deps.sh, whose
# install prefix arrives as TOVARIN_WEB_DEPS (`make web` passes it), never from the machine's
# own /usr, which holds libraries for this processor, not for WebAssembly.
set(TOVARIN_WEB_DEPS "" CACHE PATH "Prefix of the libraries built by scripts/build-web-deps.sh")
if(NOT TOVARIN_WEB_DEPS OR NOT EXISTS "${TOVARIN_WEB_DEPS}/.complete")
  message(FATAL_ERROR "TOVARIN_WEB_DEPS (\"${TOVARIN_WEB_DEPS}\") is not a finished build of "
                      "scripts/build-web-deps.sh; build the page with `make web`")
endif()
# First, before emscripten's own sysroot, whose SDL2 files stand for its downloading port.
list(PREPEND CMAKE_FIND_ROOT_PATH "${TOVARIN_WEB_DEPS}")
set(SDL2_DIR "${TOVARIN_WEB_DEPS}/lib/cmake/SDL2" CACHE PATH "" FORCE)
list(APPEND CMAKE_PREFIX_PATH "${TOVARIN_WEB_DEPS}")
# A page has no session bus to show desktop notifications on.
set(TOVARIN_DBUS OFF CACHE BOOL "" FORCE)
set(ENV{PKG_CONFIG_LIBDIR} "${TOVARIN_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# emcc's node tools need Debian's node modules (acorn & co.).
set(ENV{NODE_PATH} "/usr/share/nodejs")

# LLVM 14's libc++ has no <coroutine>; a shim maps it onto <experimental/coroutine>.
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-include)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The libraries are built static only; give them the names the native build links.
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
foreach(lib SDL2 SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

# WebGL 2 is the browser's own; GL calls link against emscripten's library.
add_library(tovarin_webgl INTERFACE)
add_library(PkgConfig::GLES ALIAS tovarin_webgl)

# The content the page packs: content/ as it is, but with its fonts cut down to the
# characters the game can show (scripts/web-fonts.py), rebuilt when content or code changes.
function(tovarin_web_content out_dir out_stamp)
  find_program(TOVARIN_FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  set(dir "${CMAKE_BINARY_DIR}/web-content")
  set(stamp "${CMAKE_BINARY_DIR}/web-content.stamp")
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
  foreach(folder game scenes assets tools app platform)
    file(GLOB_RECURSE code CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp" "${CMAKE_SOURCE_DIR}/${folder}/*.h")
    list(APPEND inputs ${code})
  endforeach()
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${dir}"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/content" "${dir}"
    COMMAND "${TOVARIN_FONT_PYTHON}" "${CMAKE_SOURCE_DIR}/scripts/web-fonts.py" "${dir}/fonts" "${CMAKE_SOURCE_DIR}"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${inputs} "${CMAKE_SOURCE_DIR}/scripts/web-fonts.py"
    COMMENT "Packing the page's content")
  add_custom_target(tovarin_web_content DEPENDS "${stamp}")
  set(${out_dir} "${dir}" PARENT_SCOPE)
  set(${out_stamp} "${stamp}" PARENT_SCOPE)
endfunction()

# Link options of the page's program: WebGL 2 only, memory that grows with the heap, the
# content packed into one preloaded data file, and the JS helpers SDL's audio calls (a
# file, because CMake would mangle the `$` of their names on the command line).
function(tovarin_web_program target)
  tovarin_web_content(content_dir content_stamp)
  add_dependencies(${target} tovarin_web_content)
  set(funcs "${CMAKE_BINARY_DIR}/web_library_funcs.json")
  # Written only when it changes: `make web` configures every time, and a newer file would
  # relink the page.
  file(CONFIGURE OUTPUT "${funcs}" CONTENT "[\"$autoResumeAudioContext\", \"$dynCall\"]\n" @ONLY)
  set(js_library "${CMAKE_SOURCE_DIR}/platform/host/sdl/browser_files.js")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB -sENVIRONMENT=web
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${funcs}"
    "-sEXPORTED_RUNTIME_METHODS=[\"ccall\"]"
    --js-library "${js_library}"
    --preload-file "${content_dir}@/content")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${js_library}" "${funcs}" "${content_stamp}")
  # libpng's pkg-config file names zlib only for static links, which CMake does not ask for.
  target_link_libraries(${target} PRIVATE "${TOVARIN_WEB_DEPS}/lib/libz.a")
endfunction()
