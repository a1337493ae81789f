# Refuses, at configure time, a link that breaks the layers the folders name:
#   libs/       shared by both viewers and krwtool: no widgets, nothing of
#               kerrow/, kerrowr4/ or widgets/;
#   kerrow/     Kerrow's own, kerrowr4/ KerrowR4's own: no widgets, nothing of
#               the other viewer's folder;
#   apps/krwtool: no widgets;
#   widgets/    the only libraries that link Qt Widgets and Print Support.
# The whole link closure is walked, so a library cannot reach a forbidden one
# through another.

# Every target and imported target the link interface of target reaches.
function(kerrow_link_closure target out)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(imported ${t} IMPORTED)
    set(links)
    if(NOT imported)
      get_target_property(direct ${t} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND links ${iface})
    endif()
    foreach(l IN LISTS links)
      # Generator expressions such as $<LINK_ONLY:x> hold a target name too.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
      string(REGEX REPLACE "::@.*$" "" l "${l}")
      # Qt's widget modules count by name: a folder that may not use them
      # has not found them, so they are no target there.
      if(l MATCHES "^Qt6::(Widgets|PrintSupport)$")
        list(APPEND seen ${l})
      elseif(NOT l MATCHES "^\\$<" AND TARGET ${l})
        list(APPEND queue ${l})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_ITEM seen ${target})
  list(REMOVE_DUPLICATES seen)
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Where a target of this project sits: its top folder ("libs", "kerrow",
# "widgets", ...) and the viewer it belongs to ("kerrow", "kerrowr4", or
# "shared" for what both use, "krwtool" for the tool); both empty for
# imported targets.
function(kerrow_layer_of target layer_out owner_out)
  set(layer "")
  set(owner "")
  if(TARGET ${target})
    get_target_property(imported ${target} IMPORTED)
    if(NOT imported)
      get_target_property(dir ${target} SOURCE_DIR)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
      string(REGEX REPLACE "/.*$" "" layer "${rel}")
      string(REGEX MATCH "^[^/]+/[^/]+" two "${rel}")
      if(layer STREQUAL "kerrow" OR layer STREQUAL "kerrowr4")
        set(owner ${layer})
      elseif(two MATCHES "^(widgets|apps)/(kerrow|kerrowr4)$")
        set(owner ${CMAKE_MATCH_2})
      elseif(two STREQUAL "apps/krwtool")
        set(layer "krwtool")
        set(owner "krwtool")
      elseif(layer STREQUAL "libs" OR layer STREQUAL "widgets")
        set(owner "shared")
      endif()
    endif()
  endif()
  set(${layer_out} "${layer}" PARENT_SCOPE)
  set(${owner_out} "${owner}" PARENT_SCOPE)
endfunction()

function(kerrow_check_layers)
  set(problems)
  set(dirs ${PROJECT_SOURCE_DIR})
  set(targets)
  while(dirs)
    list(POP_FRONT dirs d)
    get_property(here DIRECTORY ${d} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subs DIRECTORY ${d} PROPERTY SUBDIRECTORIES)
    list(APPEND targets ${here})
    list(APPEND dirs ${subs})
  endwhile()
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    kerrow_layer_of(${t} layer owner)
    if(type STREQUAL "UTILITY" OR owner STREQUAL "")
      continue()
    endif()
    kerrow_link_closure(${t} reached)
    foreach(r IN LISTS reached)
      kerrow_layer_of(${r} rlayer rowner)
      set(bad FALSE)
      # No widgets below the widget libraries, nor in krwtool.
      if(layer MATCHES "^(libs|kerrow|kerrowr4|krwtool)$" AND
         (r MATCHES "^Qt6::(Widgets|PrintSupport)$" OR rlayer STREQUAL "widgets"))
        set(bad TRUE)
      # What both viewers share knows neither viewer; a viewer knows not the
      # other's folders.
      elseif(owner STREQUAL "shared" AND rowner MATCHES "^(kerrow|kerrowr4|krwtool)$")
        set(bad TRUE)
      elseif(owner STREQUAL "kerrow" AND rowner MATCHES "^(kerrowr4|krwtool)$")
        set(bad TRUE)
      elseif(owner STREQUAL "kerrowr4" AND rowner MATCHES "^(kerrow|krwtool)$")
        set(bad TRUE)
      endif()
      if(bad)
        list(APPEND problems "${t} (${layer}/, ${owner}) reaches ${r}")
      endif()
    endforeach()
  endforeach()
  if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "Links that break the layers the folders name:\n  ${text}")
  endif()
endfunction()

kerrow_check_layers()
