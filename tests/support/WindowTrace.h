#pragma once
// A log of what the X server and the toolkit tell a test program of its
// windows, for tracing a window test that fails only now and then under a
// window manager: CHART_TRACE_WINDOWS=<path> writes it to <path>.<process id>.
#include <QString>

// Starts the log where CHART_TRACE_WINDOWS asks for it (after the
// application object and GoogleTest are set up).
void TraceWindowsWhenAsked();

// Adds a line of the test's own to the log, where one is kept.
void TraceWindowLine(const QString& text);
