# The network video window and the video board upgrade against a simulated
# processor with its video board (RTSP streams, upgrade port).
zq_add_lab_test(lab_video PREFIX lvd
  HOSTS pc:a=192.168.1.7/24 sim1:a=192.168.1.5/24
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lab_video.cpp
  LIBS zq_pages zq_sim
  TIMEOUT 300)
