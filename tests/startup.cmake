# Start-up and the single running copy, translations, the simple download dialog,
# self-update and media players.
brisko_add_test(test_simpledownloaddialog SOURCES test_simpledownloaddialog.cpp
    LIBS uitestsupport app)
brisko_add_test(test_mediaplayer SOURCES test_mediaplayer.cpp LIBS uitestsupport app)
brisko_add_test(test_updatehelper SOURCES test_updatehelper.cpp LIBS uitestsupport coreui)
# Reads the translations built beside briskotool.
brisko_add_test(test_startup SOURCES test_startup.cpp LIBS uitestsupport app mainwindow)
add_dependencies(test_startup briskotool translations)
target_compile_definitions(test_startup PRIVATE BRISKOTOOL_PATH="$<TARGET_FILE:briskotool>"
    BRISKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# Runs copies of briskotool beside each other; its parts run side by side, each with the
# data folder (and so the lock) of its own.
brisko_add_test(test_startcopies SOURCES test_startcopies.cpp LIBS testsupport platform
    PARTS handover=laterCopyHandsItsMessageOver,runningCopyEndsThroughItsEndOnSigterm
          previous=aStartHandsOverToThePreviousVersion
          shared=startsThatShareTheirFilesAreOneCopy
          ending=aStartDuringAnEndWaitsAndRuns,folderAtTheLockIsTold
          abandoned=abandonedLockIsTakenOverByTheNextStart
          silent=silentRunningCopyIsTold
          plainholder=aProcessThatIsNoCopyIsTold
          otheruser=anotherUsersCopyIsToldAndLeftAlone
          rootscopy=usersStartAfterRoots)
add_dependencies(test_startcopies briskotool translations)
target_compile_definitions(test_startcopies PRIVATE BRISKOTOOL_PATH="$<TARGET_FILE:briskotool>")
# Root in another user's session: the program, its host and its helper library refuse; root
# in its own session runs. Starts copies of its own as root and as another user.
brisko_add_test(test_rootsession SOURCES test_rootsession.cpp
    LIBS testsupport mainwindow download ${CMAKE_DL_LIBS})
add_dependencies(test_rootsession briskotool briskohost BriskoMonitor translations)
target_compile_definitions(test_rootsession PRIVATE BRISKOTOOL_PATH="$<TARGET_FILE:briskotool>"
    BRISKOHOST_PATH="$<TARGET_FILE:briskohost>" BRISKOMONITOR_PATH="$<TARGET_FILE:BriskoMonitor>")
