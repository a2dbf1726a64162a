#pragma once
// What the transfer tabs' commands share on their queue tables: the selected rows, the
// jobs they hold, and moving the selected rows one step or to either end with the
// selection following them. Works on any queue model with moveItem, moveUp and moveDown.
#include "core/userprompt.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QIcon>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace queueview {

// The selected rows in the order the selection lists them.
QList<int> selectedRows(const QAbstractItemView* table);
QList<int> sorted(QList<int> rows);
// Adds a whole row to the selection; rows outside the table select nothing.
void selectRow(QAbstractItemView* table, int row);

// What a command acts on, fixed when the user chooses it: the jobs of the selected rows,
// not the rows. A question, a box or a dialog the command opens runs an event loop in
// which transfers finish and rows move (a finished download leaves the queue and lands at
// the top of the finished table), so each job is looked for where it stands when the
// command acts; one that has left the list meanwhile is skipped.
template <class Job> class ChosenJobs {
public:
    // The jobs at `rows` of `list`, in the rows' order; rows outside the list give none.
    ChosenJobs(const QList<Job*>& list, const QList<int>& rows) {
        for (int row : rows) {
            if (row >= 0 && row < list.size())
                chosen << QPointer<Job>(list.at(row));
        }
    }

    bool isEmpty() const { return jobs().isEmpty(); }
    // The chosen jobs that still exist, wherever they are.
    QList<Job*> jobs() const {
        QList<Job*> alive;
        for (const QPointer<Job>& job : chosen) {
            if (job)
                alive << job.data();
        }
        return alive;
    }
    // Calls act(row, job) for each chosen job still in the queue model, with the row it
    // holds now, found afresh for each: acting may move the rows.
    template <class Model, class Act> void inModel(Model* model, Act act) const {
        for (Job* job : jobs()) {
            const int row = model->rowOf(job);
            if (row >= 0)
                act(row, job);
        }
    }
    // The same for a plain list (a finished table's), which `act` may change.
    template <class Act> void inList(const QList<Job*>& list, Act act) const {
        for (Job* job : jobs()) {
            const int row = list.indexOf(job);
            if (row >= 0)
                act(row, job);
        }
    }
    // Whether a chosen job still in the queue model runs now (its run lives, also while
    // it waits): it ran when it was chosen, or it started while the command's question was
    // open.
    template <class Model> bool anyRunningIn(Model* model) const {
        for (Job* job : jobs()) {
            if (model->rowOf(job) >= 0 && model->runs(job))
                return true;
        }
        return false;
    }
    // The chosen jobs that stand in `list` now (those that finished meanwhile, for the
    // finished table's list).
    QList<Job*> in(const QList<Job*>& list) const {
        QList<Job*> found;
        for (Job* job : jobs()) {
            if (list.contains(job))
                found << job;
        }
        return found;
    }

private:
    // Guarded: a job freed meanwhile is no job of the list, even when a new one takes
    // its address.
    QList<QPointer<Job>> chosen;
};

// A delete from the queue refuses, in a warning box with `text`, while a chosen job still
// in `model` runs; whether it did.
template <class Job, class Model>
bool refusedWhileRunning(QWidget* parent, const ChosenJobs<Job>& chosen, Model* model,
                         const QString& title, const QString& text) {
    if (!chosen.anyRunningIn(model))
        return false;
    UserPrompt::current()->warning(parent, title, text);
    return true;
}

// Tells, in a box with `text`, which chosen jobs a delete from the queue left alone because
// they finished meanwhile; `text` takes their names, in bold, as %1.
template <class Job>
void tellFinishedMeanwhile(QWidget* parent, const QList<Job*>& finished, const QString& title,
                           const QString& text) {
    if (finished.isEmpty())
        return;
    QStringList names;
    for (const Job* job : finished)
        names << QStringLiteral("<b>%1</b>").arg(job->getName().toHtmlEscaped());
    UserPrompt::current()->information(parent, title, text.arg(names.join(QStringLiteral(", "))));
}

// The jobs of the rows selected in `table` now, taken from `list`, the table's jobs.
template <class Job>
ChosenJobs<Job> chosenJobs(const QAbstractItemView* table, const QList<Job*>& list) {
    return ChosenJobs<Job>(list, selectedRows(table));
}

template <class Receiver, class Slot>
void addEntry(QMenu* menu, const QString& text, const char* icon, Receiver* receiver, Slot slot) {
    menu->addAction(icon ? QIcon(QString::fromLatin1(icon)) : QIcon(), text, receiver, slot);
}

// The selected rows, sorted, to the top of the table.
template <class Model> void moveFirst(QAbstractItemView* table, Model* model) {
    const QList<int> rows = sorted(selectedRows(table));
    table->clearSelection();
    for (int i = 0; i < rows.size(); ++i) {
        model->moveItem(rows.at(i), i);
        selectRow(table, i);
    }
}

// The selected rows, sorted, to the bottom of the table.
template <class Model> void moveLast(QAbstractItemView* table, Model* model) {
    const QList<int> rows = sorted(selectedRows(table));
    table->clearSelection();
    const int count = model->rowCount();
    const int n = rows.size();
    for (int i = n - 1; i >= 0; --i) {
        model->moveItem(rows.at(i), count - n + i);
        selectRow(table, count - n + i);
    }
}

// Each selected row one step up; a row that can't move loses its selection.
template <class Model> void moveUp(QAbstractItemView* table, Model* model) {
    const QList<int> rows = sorted(selectedRows(table));
    table->clearSelection();
    for (int row : rows) {
        model->moveUp(row);
        selectRow(table, row - 1);
    }
}

// Each selected row one step down, the lowest first.
template <class Model> void moveDown(QAbstractItemView* table, Model* model) {
    const QList<int> rows = sorted(selectedRows(table));
    table->clearSelection();
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        model->moveDown(*row);
        selectRow(table, *row + 1);
    }
}

} // namespace queueview
