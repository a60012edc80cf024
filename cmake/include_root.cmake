# Include roots of one folder each. A library publishes a root that holds a link to its own
# folder under the name its headers are spelled with ("platform/draw" for
# "platform/draw/painter.h"), so that whoever links it sees that folder and nothing beside it:
# no library publishes the project's root.
set(z1o0_include_roots ${CMAKE_BINARY_DIR}/include_roots)

# z1o0_include_root(TARGET SCOPE FOLDER SPELLING): FOLDER becomes visible to TARGET (and, with
# PUBLIC or INTERFACE, to what links it) as SPELLING.
function(z1o0_include_root target scope folder spelling)
  string(REPLACE "/" "_" root_name ${spelling})
  set(root ${z1o0_include_roots}/${root_name})
  get_filename_component(parent ${root}/${spelling} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${folder} ${root}/${spelling} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()
