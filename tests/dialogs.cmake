brisko_add_test(test_userprompt SOURCES test_userprompt.cpp LIBS uitestsupport)
brisko_add_test(test_dialogs SOURCES test_dialogs.cpp LIBS uitestsupport)
brisko_add_test(test_images SOURCES test_images.cpp LIBS coreui)
# The images test reads the sources for the picture names they use.
target_compile_definitions(test_images PRIVATE BRISKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# First focus and the Enter key in every window that asks the user to type.
brisko_add_test(test_dialogkeys SOURCES test_dialogkeys.cpp LIBS mainwindowtestsupport)
# The keys of a window while it is busy and when it is given back.
brisko_add_test(test_busyfocus SOURCES test_busyfocus.cpp LIBS coreui)
