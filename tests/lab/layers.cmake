# The layer panel against two simulated processors in the PC's subnet: frames,
# reports redrawing the panel, undo restoring the processor, the group take.
zq_add_lab_test(lab_layers PREFIX lly
  HOSTS pc:a=192.168.1.7/24 sim1:a=192.168.1.5/24 sim2:a=192.168.1.6/24
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lab_layers.cpp
  LIBS zq_pages
  TIMEOUT 180)
