# Collects the .cpp files of one top-level folder.
function(tovarin_sources out dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# A static library of every .cpp under dir over the libraries after it (an interface library
# while the folder is empty).
function(tovarin_library name dir)
  tovarin_sources(src ${dir})
  if(src)
    add_library(${name} STATIC ${src})
    target_link_libraries(${name} PUBLIC ${ARGN})
    tovarin_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()
