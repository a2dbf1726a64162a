#include "core/busyfocus.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

BusyFocus& BusyFocus::of(QWidget* window) {
    auto* found = window->findChild<BusyFocus*>(QString(), Qt::FindDirectChildrenOnly);
    return found ? *found : *new BusyFocus(window);
}

BusyFocus::BusyFocus(QWidget* window) : QObject(window), window(window) {}

void BusyFocus::setHome(QWidget* widget) {
    home = widget;
}

// The window's own focus, also while another window (an error box) is active over it.
// Null when nothing in its top-level window ever had the focus.
QWidget* BusyFocus::focusNow() const {
    return window->window()->focusWidget();
}

// Whether the window still keeps the keys: nobody moved the focus on while it was held.
bool BusyFocus::stillOnWindow() const {
    QWidget* focus = focusNow();
    return focus ? focus == window : window->isWindow();
}

bool BusyFocus::canTake(const QWidget* widget) const {
    return widget && widget != window && window->isAncestorOf(widget) && widget->isEnabled() &&
           widget->isVisibleTo(window);
}

bool BusyFocus::onlyHidden(const QWidget* widget) const {
    return widget && widget != window && window->isAncestorOf(widget) && widget->isEnabled() &&
           !widget->isVisibleTo(window);
}

void BusyFocus::hold(const void* source) {
    if (source)
        sources.insert(source);
    else
        ++unnamedHolds;
    stopAwaiting();
    QWidget* focus = focusNow();
    const bool inside = focus ? focus == window || window->isAncestorOf(focus) : window->isWindow();
    if (!inside)
        return;
    if (focus && focus != window)
        kept = focus;
    window->setFocus(Qt::OtherFocusReason);
}

BusyFocus::Release BusyFocus::release(const void* source) {
    if (source) {
        if (sources.erase(source) == 0)
            return Release::NotHeld;
    } else {
        if (unnamedHolds == 0)
            return Release::NotHeld;
        --unnamedHolds;
    }
    return sources.empty() && unnamedHolds == 0 ? Release::Free : Release::StillHeld;
}

void BusyFocus::giveBack(const void* source) {
    if (release(source) == Release::Free)
        restoreOnceFree();
}

namespace {

bool takesTyping(const QLineEdit* field) {
    return field && field->isEnabled() && !field->isReadOnly();
}

} // namespace

void BusyFocus::giveBackTo(QLineEdit* field, const void* source) {
    const Release released = release(source);
    if (released == Release::NotHeld)
        return;
    // Another hold may still keep the window busy: the refusal waits for the last one to
    // let go, whose giveBack() knows nothing of it.
    refused = field;
    if (released == Release::Free)
        restoreOnceFree();
}

void BusyFocus::restoreOnceFree() {
    QLineEdit* field = refused;
    refused = nullptr;
    const bool typing = takesTyping(field);
    restore(typing ? field : kept.data(), typing);
}

void BusyFocus::refusedIn(QLineEdit* field) {
    if (takesTyping(field) && canTake(field))
        focusOn(field, true);
}

void BusyFocus::restore(QWidget* wanted, bool select) {
    if (!stillOnWindow())
        return;
    if (canTake(wanted)) {
        focusOn(wanted, select);
        return;
    }
    // Shown again a moment later (the window's own order of things): the window keeps the
    // keys until then, rather than handing them to whatever comes first, "Hủy" maybe.
    if (onlyHidden(wanted)) {
        awaited = wanted;
        selectAwaited = select;
        wanted->installEventFilter(this);
        return;
    }
    if (QWidget* target = canTake(home) ? home.data() : firstField())
        target->setFocus(Qt::OtherFocusReason);
}

void BusyFocus::focusOn(QWidget* target, bool select) {
    target->setFocus(Qt::OtherFocusReason);
    if (auto* field = qobject_cast<QLineEdit*>(target); field && select)
        field->selectAll();
}

bool BusyFocus::eventFilter(QObject* watched, QEvent* event) {
    const bool shown = event->type() == QEvent::Show || event->type() == QEvent::ShowToParent;
    if (shown && watched == awaited && canTake(awaited)) {
        QWidget* target = awaited;
        const bool select = selectAwaited;
        stopAwaiting();
        // Unless the window went busy again, or the user moved the focus on meanwhile.
        if (sources.empty() && unnamedHolds == 0 && stillOnWindow())
            focusOn(target, select);
    }
    return QObject::eventFilter(watched, event);
}

void BusyFocus::stopAwaiting() {
    if (awaited)
        awaited->removeEventFilter(this);
    awaited = nullptr;
}

// Where the toolkit puts the focus of a window shown with none: the first widget in the
// focus chain that takes it from the Tab key. A push button other than the default one
// is passed over: focused, it would take the next Enter, and it may be the one that
// cancels the window.
QWidget* BusyFocus::firstField() const {
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !canTake(w))
            continue;
        if (auto* button = qobject_cast<QPushButton*>(w); button && !button->isDefault())
            continue;
        return w;
    }
    return nullptr;
}
