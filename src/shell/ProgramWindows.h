#pragma once

#include "analysisviews/TLIFE.h"
#include "calcviews/TCALCREP.h"
#include "chartviews/TGRSEL.h"
#include "mailviews/TEMAILREPORT.h"
#include "setupwindow/TCLG.h"
#include "setupwindow/TMULTIP.h"
#include "shell/TAPPSEL2.h"
#include "shell/TAboutBox.h"
#include "shell/TForm1.h"
#include "shell/TGuideIt.h"
#include "shell/TWelc.h"
#include "wizard/TFANFORM.h"

#include <QStringList>

// Every window of the program, created once in their fixed order and joined together; they
// live until the program ends. The main window comes first: it defines the parameter table the
// others rely on, and the about box second: it installs the program-wide error handler.
// Nothing is shown yet. The windows the user opens later (setup, graph type chooser, guide,
// lifetime) build their content at their first show, so that the main window appears sooner.
struct ProgramWindows {
    explicit ProgramWindows(const QStringList& arguments);

    TForm1 form1;
    TAboutBox aboutBox;
    TFANFORM wizard;
    TCALCREP overview;
    TWelc welcome;
    TMULTIP setup;
    TCLG logo;
    TAPPSEL2 selection;
    TGRSEL graphChooser;
    TGuideIt guide;
    TEMAILREPORT mail;
    TLIFE lifetime;
};
