# The download engine: progress tracker, jobs against the stand-in, queue model.
brisko_add_test(test_transferprogress SOURCES test_transferprogress.cpp LIBS download)
brisko_add_test(test_tabledownloadmodel
    SOURCES test_tabledownloadmodel.cpp faketransferenvironment.cpp faketransferenvironment.h shortwaits.cpp shortwaits.h
    LIBS download)
brisko_add_test(test_downloadfile
    SOURCES test_downloadfile.cpp downloadjobfixture.cpp downloadjobfixture.h
        faketransferenvironment.cpp faketransferenvironment.h shortwaits.cpp shortwaits.h
    LIBS testsupport download core)
brisko_add_test(test_downloadstart
    SOURCES test_downloadstart.cpp downloadjobfixture.cpp downloadjobfixture.h
        faketransferenvironment.cpp faketransferenvironment.h shortwaits.cpp shortwaits.h
    LIBS testsupport download core)
# The queue's places and what waiting downloads cost, with real jobs against the stand-in.
brisko_add_test(test_downloadqueue
    SOURCES test_downloadqueue.cpp downloadjobfixture.cpp downloadjobfixture.h
        faketransferenvironment.cpp faketransferenvironment.h shortwaits.cpp shortwaits.h
    LIBS testsupport download core)
# The watcher of the files waiting downloads wait for: what its rounds cost the GUI thread,
# and that nothing waits for a look into a share that stopped answering.
brisko_add_test(test_writerwatch
    SOURCES test_writerwatch.cpp hungshares.h shortwaits.cpp shortwaits.h LIBS download)
brisko_add_test(test_speedpacer SOURCES test_speedpacer.cpp LIBS transfer)
# The verdict on each download answer, from what the run knows of the server's file.
brisko_add_test(test_serverfile SOURCES test_serverfile.cpp LIBS download)
# Download jobs against scripted answers of every shape.
brisko_add_test(test_downloadreplies
    SOURCES test_downloadreplies.cpp downloadjobfixture.cpp downloadjobfixture.h
        faketransferenvironment.cpp faketransferenvironment.h shortwaits.cpp shortwaits.h
    LIBS testsupport download core)
# Download jobs through whole runs against scripted servers of every kind: one program for
# each way of framing answers, with the service's size known or not, so that they run side
# by side.
# Their scripted server and job fixture are built once.
add_library(downloadservertestsupport STATIC scriptedserver.cpp scriptedserver.h
    downloadjobfixture.cpp downloadjobfixture.h
    faketransferenvironment.cpp faketransferenvironment.h shortwaits.cpp shortwaits.h)
set_target_properties(downloadservertestsupport PROPERTIES AUTOMOC ON)
target_link_libraries(downloadservertestsupport PUBLIC testsupport download core Qt5::Test)
set(framing 0)
foreach(framingName length chunked chunkedlength closes)
    foreach(sizeKnown 0 1)
        set(name test_downloadservers_${framingName}_size)
        if(sizeKnown)
            string(APPEND name known)
        else()
            string(APPEND name unknown)
        endif()
        brisko_add_test(${name}
            SOURCES test_downloadservers.cpp LIBS downloadservertestsupport)
        target_compile_definitions(${name} PRIVATE
            BRISKO_SERVER_FRAMING=${framing} BRISKO_SERVER_SIZE_KNOWN=${sizeKnown})
    endforeach()
    math(EXPR framing "${framing} + 1")
endforeach()
# What a download keeps of the server's file between runs, and sends of it.
brisko_add_test(test_downloadversions
    SOURCES test_downloadversions.cpp LIBS downloadservertestsupport)
# A download's file against the programs started meanwhile, another download of it, and
# what is no file.
brisko_add_test(test_downloadwriter
    SOURCES test_downloadwriter.cpp LIBS downloadservertestsupport)
# The judge of a download's answers through the real run, against a model server's seeded
# sequences of answers.
brisko_add_test(test_downloadmodel
    SOURCES test_downloadmodel.cpp LIBS downloadservertestsupport)
