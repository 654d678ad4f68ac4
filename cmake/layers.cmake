# The layers of the source tree, held by the build.
#
# Every library of src/ says which folder it owns and which libraries it builds on. It compiles
# against an include folder of its own (build/include/<target>/) that holds links to its own
# folder and to the folders of everything below it, and to nothing else: an include that
# reaches up or across a layer does not find its file and fails to compile.
#
#   vantorel_library(<name> FOLDER <folder of src/> SOURCES <files...>
#                    [USES <vantorel libraries below it...>] [LINKS <other libraries...>])
#   vantorel_sees(<target> <vantorel libraries...>)   # programs and tests: link and see these

set(VANTOREL_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)
define_property(TARGET PROPERTY VANTOREL_FOLDERS BRIEF_DOCS "src/ folders a layer sees"
  FULL_DOCS "Its own folder and those of every layer below it.")

# Folders that are layers of their own although they sit inside another layer's folder.
set(VANTOREL_NESTED_FOLDERS scene/backend catalogue/table)

function(_vantorel_folders_of out)
  set(folders)
  foreach(lib ${ARGN})
    get_target_property(f vantorel_${lib} VANTOREL_FOLDERS)
    if(NOT f)
      message(FATAL_ERROR "vantorel_${lib} is not a layer library (declare it before what uses it)")
    endif()
    list(APPEND folders ${f})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# Builds build/include/<target>/ with a link for each file and folder of the visible folders,
# leaving out the nested layers that are not visible.
function(_vantorel_include_root target)
  set(root ${VANTOREL_INCLUDE_ROOTS}/${target})
  file(REMOVE_RECURSE ${root})
  foreach(folder ${ARGN})
    file(MAKE_DIRECTORY ${root}/${folder})
    file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/src/${folder}
      ${CMAKE_SOURCE_DIR}/src/${folder}/*)
    foreach(entry ${entries})
      if("${folder}/${entry}" IN_LIST VANTOREL_NESTED_FOLDERS)
        continue()
      endif()
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder}/${entry} ${root}/${folder}/${entry} SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${target} PRIVATE ${root})
endfunction()

function(vantorel_library name)
  cmake_parse_arguments(L "" "FOLDER" "SOURCES;USES;LINKS" ${ARGN})
  set(target vantorel_${name})
  add_library(${target} STATIC ${L_SOURCES})
  _vantorel_folders_of(below ${L_USES})
  set(folders ${L_FOLDER} ${below})
  set_target_properties(${target} PROPERTIES VANTOREL_FOLDERS "${folders}")
  _vantorel_include_root(${target} ${folders})
  set(uses)
  foreach(lib ${L_USES})
    list(APPEND uses vantorel_${lib})
  endforeach()
  target_link_libraries(${target} PUBLIC ${uses} ${L_LINKS})
endfunction()

function(vantorel_sees target)
  _vantorel_folders_of(folders ${ARGN})
  _vantorel_include_root(${target} ${folders})
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs vantorel_${lib})
  endforeach()
  target_link_libraries(${target} PRIVATE ${libs})
endfunction()
