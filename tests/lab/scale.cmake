# Two hundred simulated processors, each in a lab host of its own outside the
# PC's subnet (10.0.x.y/16) on one segment with the PC (192.168.1.7/24): the
# browser finds, renumbers, shows and follows them all, and a take for a group
# of fifty reaches those fifty.
set(scale_hosts pc:a=192.168.1.7/24)
foreach(i RANGE 1 200)
  math(EXPR third "${i} / 100")
  math(EXPR fourth "${i} % 100 + 10")
  list(APPEND scale_hosts s${i}:a=10.0.${third}.${fourth}/16)
endforeach()
zq_add_lab_test(lab_scale PREFIX lsc
  HOSTS ${scale_hosts}
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lab_scale.cpp
  LIBS zq_pages zq_link
  TIMEOUT 900
  OFFSCREEN)
