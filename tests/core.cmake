brisko_add_test(test_linkparser SOURCES test_linkparser.cpp LIBS core)
brisko_add_test(test_crypto SOURCES test_crypto.cpp LIBS core)
brisko_add_test(test_sizetext SOURCES test_sizetext.cpp LIBS core)
brisko_add_test(test_proxy SOURCES test_proxy.cpp LIBS core Qt5::Network)
brisko_add_test(test_localpaths SOURCES test_localpaths.cpp LIBS core)
brisko_add_test(test_platform SOURCES test_platform.cpp LIBS platform)
brisko_add_test(test_atomicfile SOURCES test_atomicfile.cpp support/filesystemkinds.cpp LIBS platform)
brisko_add_test(test_megafile SOURCES test_megafile.cpp LIBS core)
brisko_add_test(test_backgroundsaver SOURCES test_backgroundsaver.cpp fakesaveclock.h LIBS core)
brisko_add_test(test_ruridudi SOURCES test_ruridudi.cpp LIBS core)
# What may stand at each store's path (damaged, unreadable, another user's, a folder, links):
# the start, the save that replaces it and the start after.
brisko_add_test(test_storepaths SOURCES test_storepaths.cpp support/filesystemkinds.cpp LIBS platform download upload media)
