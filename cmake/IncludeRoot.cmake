# lumo_include_root(<target> <PUBLIC|PRIVATE|INTERFACE> <folder>...)
#
# Gives the target (and with PUBLIC or INTERFACE its users) each folder below the source tree by
# its name there ("engine/engine.h", "plugins/tray/tray_service.h") and nothing else of the tree:
# each folder is a link of that name inside a root of its own in the build tree. Exporting the
# source tree itself would let every user of a library include any file of any layer, so the
# compiler would never refuse an include that climbs a layer.
function(lumo_include_root target scope)
  foreach(folder ${ARGN})
    string(MAKE_C_IDENTIFIER "${folder}" id)
    set(root ${CMAKE_BINARY_DIR}/include-roots/${id})
    set(link ${root}/${folder})
    cmake_path(GET link PARENT_PATH parent)
    file(MAKE_DIRECTORY ${parent})
    # Made anew on every configure, so a link never points into another clone.
    if(IS_SYMLINK ${link} OR EXISTS ${link})
      file(REMOVE ${link})
    endif()
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
    target_include_directories(${target} ${scope} ${root})
  endforeach()
endfunction()
