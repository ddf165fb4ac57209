#pragma once

#include "support/Draws.h"
#include "support/RecordingDialogs.h"
#include "support/TestSupport.h"
#include "data/results_file.h"
#include "platform/Application.h"
#include "platform/Help.h"
#include "shell/About.h"
#include "shell/Mdi.h"
#include "views/Numbers.h"

#include <QTest>
#include <gtest/gtest.h>

// A main window and About box as main() makes them, in a directory of their own, with
// every message box recorded. Each test starts from empty window references: the child
// windows' empty themselves when the main window frees them.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application.SetTitle(QStringLiteral("analysis"));
        Application.SetHelpFile(QStringLiteral("analysis.hlp"));
        frm_mdi = TForm::Create<Tfrm_mdi>();
        AboutBox = TForm::Create<TAboutBox>();
    }

    void TearDown() override
    {
        CloseHelp();
        if (AboutBox)
            AboutBox->Free();
        AboutBox = nullptr;
        if (frm_mdi)
            frm_mdi->Free();
        frm_mdi = nullptr;  // frm_numbers empties itself with its window
        FreeResults();
        SetVersionInfo(0, 0, QString());
    }

    // Shows the main window and lets the platform activate it.
    void ShowMain()
    {
        frm_mdi->resize(800, 600);
        frm_mdi->show();
        frm_mdi->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm_mdi));
        QCoreApplication::processEvents();
    }

    TempExeDir dir;
    RecordingDialogs dialogs;
};
