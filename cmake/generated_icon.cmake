# The icon is drawn by tools/icongen at build time. In the cross build the target compiler
# cannot make a program that runs here, so the generator is built with the host compiler.
set(_tarvik_icongen_dir ${CMAKE_CURRENT_LIST_DIR}/../tools/icongen)
cmake_path(NORMAL_PATH _tarvik_icongen_dir)
cmake_path(GET _tarvik_icongen_dir PARENT_PATH _tarvik_tools_dir)
cmake_path(GET _tarvik_tools_dir PARENT_PATH _tarvik_source_root)

# Sets <out_var> to the path of the generated tarvik.ico.
function(tarvik_generated_icon out_var)
  find_program(TARVIK_HOST_CXX NAMES c++ g++ REQUIRED)
  file(GLOB sources CONFIGURE_DEPENDS ${_tarvik_icongen_dir}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${_tarvik_icongen_dir}/*.h)
  set(generator ${CMAKE_BINARY_DIR}/icongen)
  set(icon ${CMAKE_BINARY_DIR}/tarvik.ico)
  add_custom_command(
    OUTPUT ${generator}
    COMMAND ${TARVIK_HOST_CXX} -std=c++20 -O2 -Wall -Wextra -I${_tarvik_source_root} ${sources} -lz -o ${generator}
    DEPENDS ${sources} ${headers}
    COMMENT "Building the icon generator with the host compiler"
    VERBATIM)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${generator} ${icon}
    DEPENDS ${generator}
    COMMENT "Drawing tarvik.ico"
    VERBATIM)
  set(${out_var} ${icon} PARENT_SCOPE)
endfunction()
