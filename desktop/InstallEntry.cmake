# Run by cmake --install: writes the menu entry with the full paths of the installed
# program and demo folder, under the prefix of this install, and installs it.
foreach(dir bindir datadir)
  if(IS_ABSOLUTE "${zarumina_${dir}}")
    set(full_${dir} "${zarumina_${dir}}")
  else()
    set(full_${dir} "${CMAKE_INSTALL_PREFIX}/${zarumina_${dir}}")
  endif()
endforeach()
set(ZARUMINA_FULL_BINDIR "${full_bindir}")
set(ZARUMINA_DEMO_FULL_DIR "${full_datadir}/zarumina/demo")
configure_file("${zarumina_entry_template}" "${zarumina_entry_out}" @ONLY)
file(INSTALL "${zarumina_entry_out}" DESTINATION "${full_datadir}/applications")
