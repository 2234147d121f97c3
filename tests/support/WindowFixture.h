// SPDX-License-Identifier: MIT
// What the window's tests share: a fresh Form1 for each test, the dialogs
// answered and the error reports collected through the window's seams, the
// user's settings in a temporary folder of the test's own, and real mouse
// input on the map picture.
#pragma once

#include "CloseQuestion.h"
#include "ErrorReport.h"
#include "FileDialog.h"
#include "MapView.h"
#include "Picture.h"
#include "Unit1.h"

#include <QPlainTextEdit>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

// One showing of a file dialog, as the command set it up.
struct TShownDialog {
    QString Name; // OpenDialog1, SaveDialog1, SaveDialog2
    QString FileName;
    QString Filter;
    QString DefaultExt;
    QString InitialDir;
};

// One answer to the next file dialog: OK with Name, or cancel when Name is
// null. Before runs just before the dialog returns, after the user chose.
struct TDialogAnswer {
    QString Name;
    std::function<void()> Before;
};

class TWindowFixture {
public:
    // Settings names the folder the user's settings are kept in; by default
    // one of the fixture's own, empty.
    explicit TWindowFixture(const QString& Settings = QString()) {
        CurrentTool = tlNone; // a fresh run starts with no tool
        SetFileDialogAnswer([this](TFileDialog& D) {
            Shown.push_back({D.objectName(), D.FileName, D.Filter, D.DefaultExt, D.InitialDir});
            if (Answers.empty())
                return false;
            TDialogAnswer A = std::move(Answers.front());
            Answers.erase(Answers.begin());
            if (A.Before)
                A.Before();
            if (A.Name.isNull())
                return false;
            D.FileName = A.Name;
            return true;
        });
        SetErrorReportHook([this](const QString& Text) { Errors << Text; });
        SetInformationHook([this](const QString& Text) { Notices << Text; });
        // A failed close reports its error with the question whether to close
        // all the same: the text goes with the other reports, the answer is
        // CloseWithoutSaving.
        SetCloseQuestionHook([this](const QString& Text) {
            Errors << Text;
            ++CloseQuestions;
            return CloseWithoutSaving;
        });
        if (!SettingsFolder.isValid())
            qFatal("no folder for the settings");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           Settings.isNull() ? SettingsFolder.path() : Settings);
        Form = std::make_unique<TForm1>();
        Form->show();
        if (!QTest::qWaitForWindowExposed(Form.get()))
            qFatal("the window was not shown");
    }
    ~TWindowFixture() {
        Form.reset();
        SetFileDialogAnswer({});
        SetErrorReportHook({});
        SetInformationHook({});
        SetCloseQuestionHook({});
    }
    TWindowFixture(const TWindowFixture&) = delete;
    TWindowFixture& operator=(const TWindowFixture&) = delete;

    // The next dialog returns OK with Name; Cancel() makes it return cancel.
    void Choose(const QString& Name, std::function<void()> Before = {}) {
        Answers.push_back({Name, std::move(Before)});
    }
    void Cancel() { Answers.push_back({QString(), {}}); }

    void Click(QToolButton* Button) { QTest::mouseClick(Button, Qt::LeftButton); }

    // Mouse input on the picture goes through the window, so Qt's own routing
    // (the implicit grab while a button is held) decides who gets it.
    QWindow* Window() const { return Form->windowHandle(); }
    QPoint InWindow(QPoint PicturePixel) const { return PicturePixel + Form->Image1->pos(); }
    void Press(QPoint P, Qt::MouseButton B = Qt::LeftButton) {
        QTest::mousePress(Window(), B, {}, InWindow(P));
    }
    void Move(QPoint P) { QTest::mouseMove(Window(), InWindow(P)); }
    void Release(QPoint P, Qt::MouseButton B = Qt::LeftButton) {
        QTest::mouseRelease(Window(), B, {}, InWindow(P));
    }
    // A click in the middle of cell (X, Y).
    void ClickCell(int X, int Y) {
        const TGridPoint C = CellCentre(X, Y);
        const QPoint P(C.X, C.Y);
        Press(P);
        Release(P);
    }
    void PaintCells(QToolButton* Tool, const QList<QPoint>& Cells) {
        Click(Tool);
        for (const QPoint& C : Cells)
            ClickCell(C.x(), C.y());
    }

    QImage Picture() const { return Form->Image1->Picture(); }
    QColor PixelOfCell(int X, int Y, int DX = 1, int DY = 1) const {
        const TPixelRect R = CellRect(X, Y); // DX, DY from the grid line corner
        return QColor(Picture().pixel(R.Left - 1 + DX, R.Top - 1 + DY));
    }
    QString Log() const { return Form->Memo1->toPlainText(); }

    QTemporaryDir SettingsFolder; // where QSettings keeps the user's settings
    std::unique_ptr<TForm1> Form;
    std::vector<TDialogAnswer> Answers;
    QList<TShownDialog> Shown;
    QStringList Errors;
    QStringList Notices; // the information boxes shown
    int CloseQuestions = 0;
    bool CloseWithoutSaving = false; // the answer to a failed close: stay
};

// The picture shows exactly what a full redraw of the grid would.
inline bool PictureShowsMap(const QImage& Picture) {
    return Picture == ImageOf(RenderMapPicture(Map));
}
