#include "core/busycursor.h"

#include "core/servicecallrunner.h"

#include <QApplication>
#include <QWidget>

namespace {

// Holds the program's wait cursor while its runner is busy, and lets go of it when the
// runner goes while busy: the cursor must not outlive the call.
class ProgramWaitCursor : public QObject {
public:
    explicit ProgramWaitCursor(ServiceCallRunner* runner) : QObject(runner) {
        connect(runner, &ServiceCallRunner::busyChanged, this, &ProgramWaitCursor::show);
    }
    ~ProgramWaitCursor() override { show(false); }

private:
    void show(bool busy) {
        if (busy == shown)
            return;
        shown = busy;
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }

    bool shown = false;
};

} // namespace

void showWaitCursorWhileBusy(ServiceCallRunner* runner, QWidget* window) {
    QObject::connect(runner, &ServiceCallRunner::busyChanged, window, [window](bool busy) {
        if (busy)
            window->setCursor(Qt::WaitCursor);
        else
            window->unsetCursor();
    });
}

void showProgramWaitCursorWhileBusy(ServiceCallRunner* runner) {
    new ProgramWaitCursor(runner);
}
