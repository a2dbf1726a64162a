#include "core/busyfocus.h"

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

bool BusyFocus::canTake(const QWidget* widget) const {
    return widget && widget != window && window->isAncestorOf(widget) && widget->isEnabled() &&
           widget->isVisibleTo(window);
}

void BusyFocus::hold(const void* source) {
    sources.insert(source);
    QWidget* focus = focusNow();
    const bool inside = focus ? focus == window || window->isAncestorOf(focus) : window->isWindow();
    if (!inside)
        return;
    if (focus && focus != window)
        kept = focus;
    window->setFocus(Qt::OtherFocusReason);
}

void BusyFocus::giveBack(const void* source) {
    if (sources.erase(source) == 0 || !sources.empty())
        return;
    QWidget* focus = focusNow();
    if (focus ? focus != window : !window->isWindow())
        return;
    QWidget* target = canTake(kept) ? kept.data() : canTake(home) ? home.data() : firstField();
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

// Where the toolkit puts the focus of a window shown with none: the first widget in the
// focus chain that takes it from the Tab key.
QWidget* BusyFocus::firstField() const {
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && canTake(w))
            return w;
    }
    return nullptr;
}
