// The program: the application object, the windows in their start-up order,
// the splash for a moment, and the message loop until the main window closes.

#include <QEventLoop>

#include "app/ufmAbout.h"
#include "app/ufmData.h"
#include "app/ufmLogo.h"
#include "app/ufmMain.h"
#include "app/ufmSteels.h"
#include "app/uprRunViews.h"
#include "diagrams/ufmDiagCross.h"
#include "diagrams/ufmDiagWork.h"
#include "diagrams/ufmDiagYZ.h"
#include "graphs/ufmContrRes.h"
#include "graphs/ufmGrChoose.h"
#include "graphs/ufmGrSeries.h"
#include "platform/HelpTopics.h"
#include "platform/KeyFilter.h"
#include "platform/ZarnApplication.h"

namespace {
template <class T>
void Release(QPointer<T>& Window) {
    delete Window.data();
}
}  // namespace

int main(int argc, char** argv) {
    // Without a display the program says so in one line and ends with 1.
    BeginStartupMessages();
    ZarnApplication app(argc, argv);  // its title is "ZARN"
    EndStartupMessages();
    InstallKeyFilter();

    // Every window is created hidden; the main window first, so that the
    // start directory and the run manager exist before any other window.
    RunGuarded([] { fmMain = new TfmMain(); });
    RunGuarded([] { fmLogo = new TfmLogo(); });
    RunGuarded([] { fmDiagWork = new TfmDiagWork(); });
    RunGuarded([] { fmGrSeries = new TfmGrSeries(); });
    RunGuarded([] { fmContrRes = new TfmContrRes(); });
    RunGuarded([] { fmData = new TfmData(); });
    RunGuarded([] { fmDiagCross = new TfmDiagCross(); });
    RunGuarded([] { fmGrChoose = new TfmGrChoose(); });
    RunGuarded([] { fmSteels = new TfmSteels(); });
    RunGuarded([] { fmDiagYZ = new TfmDiagYZ(); });
    if (!fmMain)
        return 1;

    // The splash is on the screen while the rest of the start-up runs.
    if (fmLogo) {
        fmLogo->show();
        fmLogo->raise();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (fmLogo)
            fmLogo->repaint();
    }
    RunGuarded([] { fmAbout = new TfmAbout(); });

    const int result = ShowAndRunMainWindow();

    // The run manager first: its views refer to the windows.
    ManageTools.reset();
    Release(HelpTopicsWindow);
    Release(fmAbout);
    Release(fmDiagYZ);
    Release(fmSteels);
    Release(fmGrChoose);
    Release(fmDiagCross);
    Release(fmData);
    Release(fmContrRes);
    Release(fmGrSeries);
    Release(fmDiagWork);
    Release(fmLogo);
    Release(fmMain);
    return result;
}
