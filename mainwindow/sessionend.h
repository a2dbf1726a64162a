#pragma once
// The ends a desktop session gives the program besides its signals (EndSignals).
//
// Its session manager asks the program to save what it would lose, and then, unless
// another program cancelled the logout, to quit. The toolkit's own handling of that closes
// every window at the save, and again at the quit (a Quit event to the application): the
// main window's close would ask whether to quit, over a logout, and answered "Cancel" it
// would cancel the logout. Instead, the save writes the transfer lists and the program
// goes on; the quit is the same end as a signal's, without the question, with status 0.
// beforeApplication() turns the toolkit's handling off; call it before the application
// object is made.
//
// Its display may go away (a logout that ends the X server first, an X crash, a forwarded
// display dropped): the toolkit then calls exit(). That exit goes through the program's
// end as well (programexit::endOnForeignExit): the transfers stop, the lists and the
// settings are written.
#include <QObject>

class MainForm;

class SessionEnd : public QObject {
    Q_OBJECT
public:
    static void beforeApplication();

    // Watches the application for the session's quit; a child of `window`, made on the GUI
    // thread once the window is.
    explicit SessionEnd(MainForm* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainForm* window;
};
