#pragma once
// Tests that need a process of their own (a scaled screen, other fonts, a
// resource limit) run a disabled test of the same test program as a child.

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <map>
#include <string>

// What the child printed, and whether its test ran and passed.
struct TChildRun {
    bool Passed = false;
    std::string Output;
};

// Runs the disabled test Name ("Suite.DISABLED_Case") of this test program
// in a child process, offscreen unless Settings say otherwise, with Settings
// added to its environment.  A misspelt name runs no test and fails.
inline TChildRun RunChildTest(const QString& Name, const std::map<QString, QString>& Settings = {}) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const auto& [key, value] : Settings)
        env.insert(key, value);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + Name});
    TChildRun run;
    const bool finished = child.waitForFinished(60000);
    run.Output = QString::fromLocal8Bit(child.readAll()).toStdString();
    run.Passed = finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                 run.Output.find("[  PASSED  ] 1 test.") != std::string::npos;
    return run;
}
