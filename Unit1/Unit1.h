// SPDX-License-Identifier: MIT
// The main window: the map picture, the tool and command buttons and the
// statistics log, with one handler per control event. The grid and the tool
// live in unit-level globals for the whole run.
#pragma once

#include "LogEditor.h"
#include "PathFinder.h"
#include "Windows.h"

#include <QWidget>

#include <cstdint>

class QButtonGroup;
class QCloseEvent;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class TFileDialog;
class TEditingComforts;
class TImage;
struct TMapScene;
struct TShiftState;

// Tool codes, the values of CurrentTool.
constexpr std::uint8_t tlNone = 0;
constexpr std::uint8_t tlStart = 1;
constexpr std::uint8_t tlFinish = 2;
constexpr std::uint8_t tlWall = 3;
constexpr std::uint8_t tlErase = 4;
constexpr std::uint8_t tlWeight1 = 5;
constexpr std::uint8_t tlWeight2 = 6;
constexpr std::uint8_t tlWeight3 = 7;
constexpr std::uint8_t tlWeight4 = 8;
constexpr std::uint8_t tlWeight5 = 9;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

class TForm1 : public QWidget {
public:
    // Sets Form1 to the new window first, then builds the controls and runs
    // FormCreate, which draws through Form1.
    explicit TForm1(QWidget* Parent = nullptr);
    ~TForm1() override;

    TImage* Image1 = nullptr;
    QToolButton* StartButton = nullptr;
    QToolButton* FinishButton = nullptr;
    QToolButton* WallButton = nullptr;
    QToolButton* OpenButton = nullptr;
    QToolButton* SaveButton = nullptr;
    TFileDialog* OpenDialog1 = nullptr;
    TFileDialog* SaveDialog1 = nullptr;
    QToolButton* NewButton = nullptr;
    QToolButton* FindButton = nullptr;
    QToolButton* EraseButton = nullptr;
    QToolButton* ClearButton = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Label2 = nullptr;
    QToolButton* ClStatButton = nullptr;
    QToolButton* SvStatButton = nullptr;
    TFileDialog* SaveDialog2 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QButtonGroup* ToolGroup = nullptr; // group 1: the nine tool buttons

    // Handlers. A file command that fails throws EInOutError; the connection
    // that ran it shows the error report.
    void FormCreate(QObject* Sender);
    void StartButtonClick(QObject* Sender);
    void FinishButtonClick(QObject* Sender);
    void WallButtonClick(QObject* Sender);
    void NewButtonClick(QObject* Sender);
    void EraseButtonClick(QObject* Sender);
    void FindButtonClick(QObject* Sender);
    void SaveButtonClick(QObject* Sender);
    void OpenButtonClick(QObject* Sender);
    void ClearButtonClick(QObject* Sender);
    void ClStatButtonClick(QObject* Sender);
    void Image1MouseDown(QObject* Sender, Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    void Image1MouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
    void Image1MouseUp(QObject* Sender, Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    void FormClose(QObject* Sender, TCloseAction& Action);
    void SvStatButtonClick(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void SpeedButton3Click(QObject* Sender);
    void SpeedButton4Click(QObject* Sender);
    void SpeedButton5Click(QObject* Sender);

    // Applies CurrentTool to field cell (X, Y), 1..56 each.
    void PaintCell(int X, int Y);

    // What Open does with the name its dialog returned: the log's line, then
    // the load (EInOutError on a bad file, the map unchanged). Draws nothing.
    void LoadMap(const QString& Name);
    // The map, its points and the search the picture shows, for the history.
    TMapScene Scene();
    // The undo history, the recent maps and the rest beside the window.
    TEditingComforts* Comforts = nullptr;

protected:
    void closeEvent(QCloseEvent* Event) override;
};

extern TMap Map;
extern TGridPoint StartPoint;
extern TGridPoint FinishPoint;
extern std::uint8_t CurrentTool;
extern TForm1* Form1;

// Redraw cell (X, Y), or every field cell and the grid lines, on Form1's picture.
void DrawCell(int X, int Y);
void DrawMap();
