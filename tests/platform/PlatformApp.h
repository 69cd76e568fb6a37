#pragma once
// The application object of the platform tests.

#include <QEventLoop>
#include <QTimer>

#include "platform/ZarnApplication.h"

inline ZarnApplication& PlatformApp() {
    static int argc = 1;
    static char name[] = "test_platform";
    static char* argv[] = {name, nullptr};
    static ZarnApplication* app = new ZarnApplication(argc, argv);
    return *app;
}
