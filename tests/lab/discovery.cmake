# Discovery in a lab: the PC at 192.168.1.7/24; a processor outside its subnet,
# two processors on one address, and two that announce themselves (one inside
# the subnet, one outside it). A show network has no gateway: no host has a
# default route or a route to 255.255.255.255.
zq_add_lab_test(lab_discovery PREFIX ld
  HOSTS pc:a=192.168.1.7/24:nodefault sim1:a=10.0.0.5/24:nodefault sim2:a=192.168.1.50/24:nodefault
        sim3:a=192.168.1.50/24:nodefault sim4:a=192.168.1.60/24:nodefault sim5:a=10.0.0.6/24:nodefault
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lab_discovery.cpp
  LIBS zq_protocol zq_link Qt5::Network)

# Processors as peers: A at .50 and B at .51 answer as processors do; a third
# host, no processor, sends what anyone on the network can send.
zq_add_lab_test(lab_peers PREFIX lp
  HOSTS pc:a=192.168.1.7/24:nodefault sima:a=192.168.1.50/24:nodefault simb:a=192.168.1.51/24:nodefault
        spoof:a=192.168.1.99/24:nodefault
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lab_peers.cpp
  LIBS zq_protocol zq_link Qt5::Network)
