#pragma once
// The keyboard of a window whose form is disabled while a service call (or another job it
// waits for) is on its way. Disabling the widget that has the focus hands the focus on to
// the next one left usable, often the cancelling button: an Enter pressed again, or the
// first one after the error box, would then cancel the window, and what the user types
// next would go nowhere. Held, the window itself keeps the keys meanwhile (Enter reaches a
// dialog's default button, which is disabled then, so it does nothing); given back, the
// focus returns where it was, and Enter presses the default button again.
#include <QObject>
#include <QPointer>

#include <set>

class QWidget;

class BusyFocus : public QObject {
    Q_OBJECT
public:
    // The one of `window` (a dialog, or the part of a window whose form goes busy, such as
    // a tab), made at its first use.
    static BusyFocus& of(QWidget* window);

    // Where the focus goes back to when where it was can take it no more (it was nowhere
    // yet, or in an editor that has closed meanwhile); without one, the first widget that
    // takes the focus by the Tab key.
    void setHome(QWidget* home);

    // Before `source` disables the form. The window takes the keys, unless they are
    // outside it; held already, where the focus stands now (the user moved it) is the
    // place to give back.
    void hold(const void* source = nullptr);
    // After `source` has enabled the form again. Once no source holds the window, the
    // focus goes back where it was, unless it was moved on meanwhile.
    void giveBack(const void* source = nullptr);

private:
    explicit BusyFocus(QWidget* window);
    QWidget* focusNow() const;
    bool canTake(const QWidget* widget) const;
    QWidget* firstField() const;

    QWidget* window;
    QPointer<QWidget> home;
    QPointer<QWidget> kept;
    std::set<const void*> sources;
};
