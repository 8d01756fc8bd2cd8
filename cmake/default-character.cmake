# The default character's folder in a Windows build tree (build/<target>/character), where the
# run script starts the program. Its generator must run on the build machine, which cannot run
# what this build compiles, so it is built here a second time, natively, with the build
# machine's compiler, as a project of its own under host-tools/.
include(ExternalProject)

set(character_generator_dir ${CMAKE_BINARY_DIR}/host-tools)
set(character_generator ${character_generator_dir}/make_character)
ExternalProject_Add(character_generator
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${character_generator_dir}
  CMAKE_ARGS -DNIMBET_GENERATOR_ONLY=ON -DCMAKE_BUILD_TYPE=Release
             -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER}
             -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target make_character
  BUILD_BYPRODUCTS ${character_generator}
  INSTALL_COMMAND ""
  # The generator's own build decides whether anything changed.
  BUILD_ALWAYS ON
)

set(character_dir ${CMAKE_BINARY_DIR}/character)
add_custom_command(
  OUTPUT ${character_dir}/data.glj
  COMMAND ${character_generator} ${character_dir}
  DEPENDS ${character_generator} character_generator
  COMMENT "Writing the default character into ${character_dir}"
)
add_custom_target(default_character ALL DEPENDS ${character_dir}/data.glj)
