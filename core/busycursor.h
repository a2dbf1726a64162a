#pragma once
// The wait cursor for as long as a window's service calls run.
class QWidget;
class ServiceCallRunner;

// Over a window that has no loading animation of its own.
void showWaitCursorWhileBusy(ServiceCallRunner* runner, QWidget* window);

// Over the whole program: for a call that every part of the program waits for (the
// logout), also over parts that keep cursors of their own (the banner's web view, the
// tab bar and menus taking no input).
void showProgramWaitCursorWhileBusy(ServiceCallRunner* runner);
