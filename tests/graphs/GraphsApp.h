#pragma once
// The application object of the graph tests, made once for the whole binary.

#include <QApplication>

#include "platform/ZarnApplication.h"

inline QApplication& GraphsApp() {
    if (!qApp) {
        static int argc = 1;
        static char name[] = "test_graphs";
        static char* argv[] = {name, nullptr};
        new ZarnApplication(argc, argv);
    }
    return *qApp;
}
