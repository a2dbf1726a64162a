# The local stand-in of the service.
brisko_add_test(test_devservice SOURCES test_devservice.cpp LIBS testsupport PkgConfig::CURL)
brisko_add_test(test_devservice_files SOURCES test_devservice_files.cpp LIBS testsupport api media)
# scripts/run, which runs the program against the stand-in until its last copy ends.
brisko_add_test(test_runscript SOURCES test_runscript.cpp LIBS Qt5::Core)
add_dependencies(test_runscript brisko-runcopies)
target_compile_definitions(test_runscript PRIVATE RUNCOPIES_PATH="$<TARGET_FILE:brisko-runcopies>"
    BRISKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
