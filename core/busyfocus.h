#pragma once
// The keyboard of a window whose form is disabled while a service call (or another job it
// waits for) is on its way. Disabling the widget that has the focus hands the focus on to
// the next one left usable, often the cancelling button: an Enter pressed again, or the
// first one after the error box, would then cancel the window, and what the user types
// next would go nowhere. Held, the window itself keeps the keys meanwhile (Enter reaches a
// dialog's default button, which is disabled then, so it does nothing); given back, the
// focus returns where it was, and Enter presses the default button again. After a refusal
// of a typed text, the focus goes to the field instead, its text selected, so that what
// the user types next replaces the refused text rather than adding to it.
#include <QObject>
#include <QPointer>

#include <set>

class QLineEdit;
class QWidget;

class BusyFocus : public QObject {
    Q_OBJECT
public:
    // The one of `window` (a dialog, or the part of a window whose form goes busy, such as
    // a tab), made at its first use.
    static BusyFocus& of(QWidget* window);

    // Where the focus goes back to when where it was can take it no more (it was nowhere
    // yet, or in an editor that has closed meanwhile); without one, the first widget that
    // takes the focus by the Tab key, a button that is not the default one excepted.
    void setHome(QWidget* home);

    // Before `source` disables the form. The window takes the keys, unless they are
    // outside it; held already, where the focus stands now (the user moved it) is the
    // place to give back. A source holds the window once, however often it asks; holds
    // without a source are counted, one giveBack() for each.
    void hold(const void* source = nullptr);
    // After `source` has enabled the form again. Once nothing holds the window, the focus
    // goes back where it was, unless it was moved on meanwhile. Where it was, hidden now
    // but otherwise usable, gets it as soon as it shows again; the window keeps the keys
    // until then.
    void giveBack(const void* source = nullptr);
    // As giveBack(), for a window whose call was about the text of `field` (refused, or
    // to be typed again): the focus goes to the field, its whole text selected, once
    // nothing holds the window any more. Where it was when the field takes no input then.
    void giveBackTo(QLineEdit* field, const void* source = nullptr);
    // After a refusal the window tells itself, before any call (a blank name, a password
    // too short): the focus goes to the field, its whole text selected, as giveBackTo()
    // does after a call, wherever the user had moved it ("Đồng ý", if it was clicked).
    void refusedIn(QLineEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit BusyFocus(QWidget* window);
    enum class Release { NotHeld, StillHeld, Free };
    // Lets go of the hold of `source`: whether it held the window, and whether anything
    // still does.
    Release release(const void* source);
    // The focus given back once nothing holds the window: to a field refused meanwhile,
    // else where it was.
    void restoreOnceFree();
    void restore(QWidget* wanted, bool select);
    void focusOn(QWidget* target, bool select);
    void stopAwaiting();
    QWidget* focusNow() const;
    bool stillOnWindow() const;
    bool canTake(const QWidget* widget) const;
    bool onlyHidden(const QWidget* widget) const;
    QWidget* firstField() const;

    QWidget* window;
    QPointer<QWidget> home;
    QPointer<QWidget> kept;
    // A field whose text a call refused while another hold still kept the window busy.
    QPointer<QLineEdit> refused;
    std::set<const void*> sources;
    int unnamedHolds = 0;
    // Where the focus goes once it shows again, and whether its text is selected then.
    QPointer<QWidget> awaited;
    bool selectAwaited = false;
};
