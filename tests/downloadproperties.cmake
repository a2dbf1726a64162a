# The download properties dialog, with a password-protected download end to end.
brisko_add_test(test_dialogfileinfo
    SOURCES test_dialogfileinfo.cpp downloadtabsession.cpp downloadtabsession.h
            downloadtabprobe.h shortwaits.cpp shortwaits.h
    LIBS uitestsupport downloadui)
# Reads the translations built beside briskotool.
add_dependencies(test_dialogfileinfo translations)
target_compile_definitions(test_dialogfileinfo PRIVATE BRISKO_LANG_DIR="${CMAKE_BINARY_DIR}/bin/lang")
