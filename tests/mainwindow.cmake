# The login dialog and the main window: login rules and the remembered account, the
# window's frame, tray, status and power-off, the account cycle end to end, and link
# capture (messages of other copies, drops, paste, text files, two real copies).
add_library(mainwindowtestsupport STATIC
    mainwindowsession.cpp mainwindowsession.h modalanswerer.cpp modalanswerer.h mainformprobe.h)
target_link_libraries(mainwindowtestsupport PUBLIC uitestsupport mainwindow Qt5::Test)

brisko_add_test(test_loginform SOURCES test_loginform.cpp LIBS mainwindowtestsupport)
brisko_add_test(test_mainform SOURCES test_mainform.cpp LIBS mainwindowtestsupport app)
# The windows' own service calls at a scripted latency, and the end of a login's re-logins.
brisko_add_test(test_windowcalls SOURCES test_windowcalls.cpp LIBS mainwindowtestsupport)
# Starts two copies of briskotool besides the in-process cases.
brisko_add_test(test_linkcapture SOURCES test_linkcapture.cpp LIBS mainwindowtestsupport)
add_dependencies(test_linkcapture briskotool)
target_compile_definitions(test_linkcapture PRIVATE BRISKOTOOL_PATH="$<TARGET_FILE:briskotool>")
# The built translations in the main window's menus, and the toolkit's own.
brisko_add_test(test_translations SOURCES test_translations.cpp LIBS mainwindowtestsupport app)
add_dependencies(test_translations translations)
target_compile_definitions(test_translations PRIVATE BRISKO_LANG_DIR="${CMAKE_BINARY_DIR}/bin/lang"
    BRISKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The sources' marked texts against the catalogues, through the scan that refreshes them.
brisko_add_test(test_catalogues SOURCES test_catalogues.cpp LIBS Qt5::Core)
list(JOIN BRISKO_LUPDATE_ARGS "|" BRISKO_LUPDATE_ARGS_TEXT)
target_compile_definitions(test_catalogues PRIVATE BRISKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    BRISKO_LUPDATE="${BRISKO_LUPDATE}" BRISKO_LUPDATE_ARGS="${BRISKO_LUPDATE_ARGS_TEXT}")
# Frameless windows under a real X server and window manager: runs only when
# BRISKO_TEST_WM_DISPLAY names a display with one (Xvfb with openbox, say), skipped otherwise.
brisko_add_test(test_windowmanager SOURCES test_windowmanager.cpp LIBS mainwindow uitestsupport xcb)
# The end while a download is stuck writing to a disk that stopped answering, in a child
# process for each way of ending.
brisko_add_test(test_stuckdiskend SOURCES test_stuckdiskend.cpp downloadjobfixture.cpp
    downloadjobfixture.h faketransferenvironment.cpp faketransferenvironment.h shortwaits.cpp
    shortwaits.h LIBS testsupport download core mainwindow)
# The ends of the program, each in a child process of its own (quits, restarts, the
# self-update's end, signals, a display that goes away, a session manager's quit), and an
# account's teardown that a hidden dialog holds.
brisko_add_test(test_programend SOURCES test_programend.cpp shortwaits.cpp shortwaits.h
    LIBS mainwindowtestsupport app
    PARTS ends=everyEndKeepsWhatItHandedOver
          signals=signalsEndThroughTheProgramsEnd,secondSignalEndsAtOnce
          together=signalsTogetherAreOneEnd
          session=displayGoesAway,sessionManagerQuits
          boxes=signalWithABoxOpen
          main=mainReturnsAfterTheWrites,teardownGoesOnPastAHiddenDialogKeptAlive
          kernel=aLookTheKernelHoldsEndsAsUsual)
# The smallest session manager, for the session's quit.
find_library(BRISKO_LIBSM SM REQUIRED)
find_library(BRISKO_LIBICE ICE REQUIRED)
add_executable(test-sessionmanager sessionmanagerstandin.cpp)
set_target_properties(test-sessionmanager PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_link_libraries(test-sessionmanager PRIVATE ${BRISKO_LIBSM} ${BRISKO_LIBICE})
add_dependencies(test_programend test-sessionmanager)
target_compile_definitions(test_programend PRIVATE
    SESSION_MANAGER_STANDIN="$<TARGET_FILE:test-sessionmanager>")
