#pragma once

// The main window as the benchmarks build it: no search at start and no USB
// keyboard, so that what is measured is only what the benchmark drives.

#include "MainWindow.h"

inline zq::MainWindowOptions BenchWindowOptions()
{
    zq::MainWindowOptions options;
    options.searchProcessors = false;
    options.openKeyboard = false;
    options.keyboardLink.open = [](quint16, quint16) { return false; };
    options.keyboardLink.close = [] {};
    return options;
}
