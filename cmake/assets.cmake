# Assets at run time. The programs find them in share/vantorel beside their bin folder (or in
# $VANTOREL_ASSETS), never through a path built in. The build tree gets the same layout: a link
# <program folder>/../share/vantorel to the source assets, so build/app/vantorel and
# build/tools/vantorel-clips find them the way the installed programs do (and
# share/doc/vantorel/examples to docs/examples).
foreach(program vantorel vantorel-clips)
  get_target_property(program_dir ${program} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT program_dir)
    get_target_property(program_dir ${program} BINARY_DIR)
  endif()
  cmake_path(GET program_dir PARENT_PATH program_root)
  file(MAKE_DIRECTORY "${program_root}/share")
  file(CREATE_LINK "${CMAKE_SOURCE_DIR}/assets" "${program_root}/share/vantorel" SYMBOLIC)
  # The example scripts, where an installed copy has them (the programs' hints name them).
  file(MAKE_DIRECTORY "${program_root}/share/doc/vantorel")
  file(CREATE_LINK "${CMAKE_SOURCE_DIR}/docs/examples" "${program_root}/share/doc/vantorel/examples" SYMBOLIC)
endforeach()

# Tests and benchmarks read the source folder directly: code compiled under tests/ or bench/
# gets VANTOREL_ASSET_DIR through the engine library; the programs do not.
set(vantorel_test_code "$<OR:$<PATH:IS_PREFIX,${CMAKE_SOURCE_DIR}/tests,$<TARGET_PROPERTY:SOURCE_DIR>>,$<PATH:IS_PREFIX,${CMAKE_SOURCE_DIR}/bench,$<TARGET_PROPERTY:SOURCE_DIR>>>")
foreach(lib vantorel_scene vantorel_catalogue_table)
  target_compile_definitions(${lib} INTERFACE $<${vantorel_test_code}:VANTOREL_ASSET_DIR="${CMAKE_SOURCE_DIR}/assets">)
endforeach()
