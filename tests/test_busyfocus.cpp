// The keys of a busy window at its edges, on a small dialog whose cancelling button comes
// first in the focus chain: holds counted or not, a field hidden while busy, a refused
// field given its focus with its text selected.
#include "core/busyfocus.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Each row lists steps that steps() replays on a new dialog, checking after every step where the
// keys went.
class TestBusyFocus : public QObject {
    Q_OBJECT
private slots:
    void steps_data();
    void steps();
};

// A hold with a source counts once however often that source repeats it, so one giveBack of that
// source ends it. Each hold without a source needs its own giveBack. A giveBackTo that comes
// before the last hold is undone is kept, and it takes effect when the keys finally return.
void TestBusyFocus::steps_data() {
    // Each step is "what happens=where the focus is then": "window" (the dialog keeps the
    // keys), "field" (where it was, nothing selected), "field selected" (its whole text).
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("given back") << QStringList{"hold=window", "back=field"};
    QTest::newRow("refused") << QStringList{"hold=window", "backTo=field selected"};
    QTest::newRow("hidden while busy")
        << QStringList{"hold=window", "hide=window", "back=window", "show=field"};
    QTest::newRow("refused, hidden while busy")
        << QStringList{"hold=window", "hide=window", "backTo=window", "show=field selected"};
    // The second hold comes before the field shows again, so showing it while a hold is on leaves
    // the keys with the window.
    QTest::newRow("hidden, busy again before it shows") << QStringList{
        "hold=window", "hide=window", "back=window", "hold=window", "show=window", "back=field"};
    QTest::newRow("two holds without a source")
        << QStringList{"hold=window", "hold=window", "back=window", "back=field"};
    QTest::newRow("a source holds once")
        << QStringList{"hold A=window", "hold A=window", "back A=field"};
    QTest::newRow("two sources") << QStringList{"hold A=window", "hold B=window", "back A=window",
                                                "back B=field"};
    QTest::newRow("refused while another source holds") << QStringList{
        "hold A=window", "hold B=window", "backTo A=window", "back B=field selected"};
    QTest::newRow("refused while another hold without a source is on")
        << QStringList{"hold=window", "hold=window", "backTo=window", "back=field selected"};
    QTest::newRow("refused, then given back alike")
        << QStringList{"hold A=window", "backTo A=field selected", "hold A=window", "back A=field"};
}

void TestBusyFocus::steps() {
    QFETCH(QStringList, steps);
    // The dialog is made anew for each row, and BusyFocus::of is asked for it again at each step.
    QDialog dialog;
    // Made before the field, so a focus move off the dialog could land here. Every step ends by
    // checking that the focus never does.
    auto* cancel = new QPushButton(QStringLiteral("Hủy"), &dialog);
    auto* field = new QLineEdit(QStringLiteral("secret1"), &dialog);
    auto* accept = new QPushButton(QStringLiteral("Đồng ý"), &dialog);
    accept->setDefault(true);
    field->move(0, 30);
    accept->move(0, 60);
    dialog.show();
    // Focus set on a widget of a window that is not yet active does not take, so wait first.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // QLineEdit selects its whole text when focus arrives by Tab or a shortcut, not by the mouse.
    // With end(false) the field starts with no selection, so a later " selected" can only come
    // from giveBackTo.
    field->setFocus(Qt::MouseFocusReason);
    field->end(false);
    QCOMPARE(QApplication::focusWidget(), field);
    // The sources are told apart by their addresses; their values are never read.
    const char sourceA = 'A';
    const char sourceB = 'B';
    // For example, "hold A" gives &sourceA, "back B" gives &sourceB, and "hold" gives nullptr.
    auto source = [&](const QString& action) -> const void* {
        if (action.endsWith(QLatin1String(" A")))
            return &sourceA;
        if (action.endsWith(QLatin1String(" B")))
            return &sourceB;
        return nullptr;
    };

    for (const QString& step : steps) {
        const QString action = step.section(QLatin1Char('='), 0, 0);
        const QString expected = step.section(QLatin1Char('='), 1);
        BusyFocus& keys = BusyFocus::of(&dialog);
        // "backTo" has to be tested before "back", because "backTo" also starts with "back".
        if (action.startsWith(QLatin1String("hold")))
            keys.hold(source(action));
        else if (action.startsWith(QLatin1String("backTo")))
            keys.giveBackTo(field, source(action));
        else if (action.startsWith(QLatin1String("back")))
            keys.giveBack(source(action));
        else if (action == QLatin1String("hide"))
            field->hide();
        else if (action == QLatin1String("show"))
            field->show();
        QWidget* focus = QApplication::focusWidget();
        // Any other widget is named by its object name and class, so a failed comparison shows
        // which widget took the focus.
        const QString where = focus == &dialog ? QStringLiteral("window")
                              : focus == field ? QStringLiteral("field")
                              : focus ? focus->objectName() + focus->metaObject()->className()
                                      : QStringLiteral("nothing");
        // The suffix appears only when the whole text is selected, and it is added only when the
        // field has focus.
        const QString selected = field->hasSelectedText() && field->selectedText() == field->text()
                                     ? QStringLiteral(" selected")
                                     : QString();
        QCOMPARE(where + (focus == field ? selected : QString()), expected);
        QVERIFY(focus != cancel);
    }
}

QTEST_MAIN(TestBusyFocus)
#include "test_busyfocus.moc"
