#pragma once
// The rows of a queue tab's delete test: one transfer at a time, "first" runs, "next"
// waits for its place, "idle" is not queued. While "Xác nhận xóa" is open, "first" ends
// and "next" starts in its place (and, in the last row, ends too). The tab's own texts:
// `running`, the refusal of a running row; `nextFinished`, the word on "next" finished
// meanwhile.
#include <QString>
#include <QStringList>
#include <QtTest>

inline void addDeleteMeanwhileRows(const QString& running, const QString& nextFinished) {
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<bool>("nextEnds");
    QTest::addColumn<QString>("told"); // the box after the question, if any
    QTest::addColumn<QStringList>("queueAfter");
    QTest::addColumn<QStringList>("finishedAfter");
    QTest::newRow("the chosen one starts") << QStringList{"next"} << false << running
                                           << QStringList{"next", "idle"} << QStringList{"first"};
    QTest::newRow("the chosen one starts, beside one that could go")
        << QStringList{"idle", "next"} << false << running << QStringList{"next", "idle"}
        << QStringList{"first"};
    QTest::newRow("another one starts")
        << QStringList{"idle"} << false << QString() << QStringList{"next"} << QStringList{"first"};
    QTest::newRow("the chosen one starts and finishes")
        << QStringList{"next", "idle"} << true << nextFinished << QStringList()
        << QStringList{"next", "first"};
}
