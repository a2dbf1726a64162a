/*
 * Fakes the program's message boxes and file choosers for tests. Each prompt method packs its
 * arguments into an Asked and passes it to take, which records it and pulls the next answer from
 * the queue that answer, answerPath and answerPaths fill. Message boxes go through box, which also
 * checks the button and runs the answer's meanwhile step. Choosers return the answer's paths. Any
 * mismatch ends the program through qFatal instead of returning.
 */
#include "tests/support/scripteduserprompt.h"

#include <QtGlobal>

namespace {

// Names a prompt in the fatal messages: kind Warning, title "Save" and text "Overwrite?" give:
// warning "Save" "Overwrite?".
QString describe(const ScriptedUserPrompt::Asked& asked) {
    return QStringLiteral("%1 \"%2\" \"%3\"")
        .arg(ScriptedUserPrompt::kindName(asked.kind), asked.title, asked.text);
}

} // namespace

// Installs itself at once and keeps what install returns so the destructor can put it back.
// Objects whose lives overlap must therefore end in the reverse order they began, or the wrong
// prompt is put back.
ScriptedUserPrompt::ScriptedUserPrompt() : m_previous(UserPrompt::install(this)) {}

ScriptedUserPrompt::~ScriptedUserPrompt() {
    UserPrompt::install(m_previous);
}

void ScriptedUserPrompt::answer(QMessageBox::StandardButton button,
                                std::function<void()> meanwhile) {
    // Only a button answer carries a meanwhile step, since choosers never run one.
    m_answers.enqueue({AnswerKind::Button, button, {}, std::move(meanwhile)});
}

void ScriptedUserPrompt::answerPath(const QString& path) {
    // Wrapped as a one-item list, so openFile, saveFile and chooseFolder read it back with
    // value(0). An empty path comes back as an empty string, which they return as cancelled.
    m_answers.enqueue({AnswerKind::Path, QMessageBox::NoButton, {path}, {}});
}

void ScriptedUserPrompt::answerPaths(const QStringList& paths) {
    m_answers.enqueue({AnswerKind::Paths, QMessageBox::NoButton, paths, {}});
}

QString ScriptedUserPrompt::kindName(Kind kind) {
    switch (kind) {
    case Kind::Information:
        return QStringLiteral("information");
    case Kind::Warning:
        return QStringLiteral("warning");
    case Kind::Critical:
        return QStringLiteral("critical");
    case Kind::Question:
        return QStringLiteral("question");
    case Kind::OpenFile:
        return QStringLiteral("openFile");
    case Kind::OpenFiles:
        return QStringLiteral("openFiles");
    case Kind::SaveFile:
        return QStringLiteral("saveFile");
    case Kind::ChooseFolder:
        return QStringLiteral("chooseFolder");
    }
    // Reached only for a value outside the enumerators, as from a cast, and gives an empty name.
    return QString();
}

ScriptedUserPrompt::Answer ScriptedUserPrompt::take(const Asked& asked, AnswerKind expected) {
    // Recorded before any check, so asked() lists the prompts in the order the program raised
    // them.
    m_asked.append(asked);
    if (m_answers.isEmpty())
        qFatal("ScriptedUserPrompt: no answer scripted for %s", qUtf8Printable(describe(asked)));
    const Answer next = m_answers.dequeue();
    // Kinds are matched, not prompts: a Path answer serves whichever of openFile, saveFile or
    // chooseFolder comes next.
    if (next.kind != expected)
        qFatal("ScriptedUserPrompt: the next scripted answer does not fit %s",
               qUtf8Printable(describe(asked)));
    return next;
}

QMessageBox::StandardButton ScriptedUserPrompt::box(const Asked& asked) {
    const Answer next = take(asked, AnswerKind::Button);
    // kNoAnswer: the box was closed without an answer, as the end closes it.
    if (next.button != kNoAnswer && !asked.buttons.testFlag(next.button))
        qFatal("ScriptedUserPrompt: scripted button 0x%x is not offered by %s",
               unsigned(next.button), qUtf8Printable(describe(asked)));
    // Runs only after the checks pass and before the button is returned, so whatever it changes is
    // in place when the caller sees the answer.
    if (next.meanwhile)
        next.meanwhile();
    return next.button;
}

QMessageBox::StandardButton
ScriptedUserPrompt::information(QWidget* parent, const QString& title, const QString& text,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton) {
    // Only the four box kinds fill buttons and defaultButton; dir and filter stay empty.
    return box({Kind::Information, parent, title, text, buttons, defaultButton, {}, {}});
}

QMessageBox::StandardButton ScriptedUserPrompt::warning(QWidget* parent, const QString& title,
                                                        const QString& text,
                                                        QMessageBox::StandardButtons buttons,
                                                        QMessageBox::StandardButton defaultButton) {
    return box({Kind::Warning, parent, title, text, buttons, defaultButton, {}, {}});
}

QMessageBox::StandardButton
ScriptedUserPrompt::critical(QWidget* parent, const QString& title, const QString& text,
                             QMessageBox::StandardButtons buttons,
                             QMessageBox::StandardButton defaultButton) {
    return box({Kind::Critical, parent, title, text, buttons, defaultButton, {}, {}});
}

QMessageBox::StandardButton
ScriptedUserPrompt::question(QWidget* parent, const QString& title, const QString& text,
                             QMessageBox::StandardButtons buttons,
                             QMessageBox::StandardButton defaultButton) {
    return box({Kind::Question, parent, title, text, buttons, defaultButton, {}, {}});
}

QString ScriptedUserPrompt::openFile(QWidget* parent, const QString& caption, const QString& dir,
                                     const QString& filter) {
    const Asked asked{Kind::OpenFile, parent, caption, {}, {}, QMessageBox::NoButton, dir, filter};
    // A Paths answer here is fatal even when it holds a single path, since answerPaths serves only
    // openFiles.
    return take(asked, AnswerKind::Path).paths.value(0);
}

QStringList ScriptedUserPrompt::openFiles(QWidget* parent, const QString& caption,
                                          const QString& dir, const QString& filter) {
    const Asked asked{Kind::OpenFiles, parent, caption, {}, {}, QMessageBox::NoButton, dir, filter};
    return take(asked, AnswerKind::Paths).paths;
}

QString ScriptedUserPrompt::saveFile(QWidget* parent, const QString& caption, const QString& dir,
                                     const QString& filter) {
    const Asked asked{Kind::SaveFile, parent, caption, {}, {}, QMessageBox::NoButton, dir, filter};
    return take(asked, AnswerKind::Path).paths.value(0);
}

QString ScriptedUserPrompt::chooseFolder(QWidget* parent, const QString& caption,
                                         const QString& dir) {
    // A folder chooser has no filter, so Asked keeps an empty one.
    const Asked asked{Kind::ChooseFolder, parent, caption, {}, {}, QMessageBox::NoButton, dir, {}};
    return take(asked, AnswerKind::Path).paths.value(0);
}
