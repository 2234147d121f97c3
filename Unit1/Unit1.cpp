// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include "CellHint.h"
#include "CloseQuestion.h"
#include "EditingComforts.h"
#include "ErrorReport.h"
#include "FileDialog.h"
#include "FileError.h"
#include "FlatButton.h"
#include "MapFile.h"
#include "MapView.h"
#include "Picture.h"
#include "ReplayWindow.h"
#include "SearchReport.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QToolButton>

#include <algorithm>
#include <exception>
#include <string>

// Runs the main window: the constructor builds the controls and wires their signals to handlers,
// and the handlers edit the globals declared here. A tool button only stores a code in
// CurrentTool; a left press or drag on the picture is turned into a cell and PaintCell applies
// that code to it. Find, New, Open, Save and Clear work on the whole map and keep ShownSearch in
// step with the marks in it, because tooltips read both. Drawing goes through Form1, so it must
// point to a window whose Image1 exists before DrawCell or DrawMap is called.
TMap Map;
TGridPoint StartPoint;
TGridPoint FinishPoint;
std::uint8_t CurrentTool = tlNone;
// Set first thing in the constructor and reset by the destructor. DrawCell and DrawMap dereference
// it without a check.
TForm1* Form1 = nullptr;

namespace {

// Caption and pattern, separated by a bar.
const QString MapFilter = QStringLiteral("Файл карты|*.map");
const QString StatsFilter = QStringLiteral("Файлы статистики|*.sts");
const QString DialogFolder = QStringLiteral("C:\\Works\\pathfinding\\Done\\Best");
const QString AutosaveName = QStringLiteral("Autosave.sts");

// The search whose marks the map shows, for the picture's tooltip.
TShownSearch ShownSearch;

// qRgb sets alpha to 255, so even black would not equal 0; that leaves 0 free to mean "no colour
// given" when the buttons are made below.
constexpr QRgb clGreen = qRgb(0, 128, 0);
constexpr QRgb clRed = qRgb(255, 0, 0);
constexpr QRgb clNavy = qRgb(0, 0, 128);
constexpr QRgb clYellow = qRgb(255, 255, 0);
constexpr QRgb clAqua = qRgb(0, 255, 255);

} // namespace

// Draws into the picture's canvas first, then has the picture update what changed. Drawn() is
// handed to the drawing code here and in DrawMap alike, so both work against the same record of
// what was last drawn.
void DrawCell(int X, int Y) {
    TImage& Picture = *Form1->Image1;
    DrawMapCell(Picture.Canvas(), Map, X, Y, Picture.Drawn());
    Picture.UpdateChanged();
}

// Every pixel is drawn again, as DrawMap always has, but only the cells whose
// codes changed since they were last drawn go to the screen: a second Find on
// an unchanged map repaints nothing (a whole-picture repaint costs more than
// the drawing itself: bench/README.md).
void DrawMap() {
    TImage& Picture = *Form1->Image1;
    Picture.UpdateOnly(DrawWholeMap(Picture.Canvas(), Map, Picture.Drawn()));
}

TForm1::TForm1(QWidget* Parent) : QWidget(Parent) {
    Form1 = this; // FormCreate below draws through it
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Поиск пути по алгоритму A*"));
    // CustomizeWindowHint turns off the default title bar set, so each wanted part is named. There
    // is no maximize button, in keeping with the fixed size below.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The controls sit at absolute positions with no layout, so this size must cover them: the
    // log, for example, ends at 568 + 217 = 785 across and 240 + 329 = 569 down.
    setFixedSize(792, 573);
    // Qt turns the application right-to-left for such a language's catalog;
    // its dialogs may follow, the window keeps its layout.
    setLayoutDirection(Qt::LeftToRight);
    setFont(WindowFont());
    {
        QPalette P = palette();
        // The form takes the palette's button colour as its background, and autoFillBackground
        // makes Qt paint it.
        P.setColor(QPalette::Window, P.color(QPalette::Button));
        setPalette(P);
        setAutoFillBackground(true);
    }

    // Every button is 33 pixels high; only the position and width vary. Tool makes it checkable,
    // which the exclusive group further down relies on to show the current tool.
    auto Button = [this](const char* Name, int Left, int Top, int Width, const char* Caption,
                         bool Tool, QRgb FontColor) {
        QToolButton* B = NewFlatButton(*this, Name, QRect(Left, Top, Width, 33), Caption);
        B->setCheckable(Tool);
        // 0 keeps the palette's own text colour, as for Open or Save.
        if (FontColor != 0) {
            QPalette P = B->palette();
            P.setColor(QPalette::ButtonText, QColor::fromRgb(FontColor));
            B->setPalette(P);
        }
        return B;
    };
    auto Dialog = [this](const char* Name, TFileDialog::TKind Kind, const char* DefaultExt,
                         const char* FileName, const QString& Filter) {
        // The window is the parent, so Qt deletes the dialog with it; the same holds for the other
        // controls, and the destructor deletes none of them.
        auto* D = new TFileDialog(Kind, this);
        D->setObjectName(QLatin1String(Name));
        D->DefaultExt = QString::fromUtf8(DefaultExt);
        D->FileName = QString::fromUtf8(FileName);
        D->Filter = Filter;
        D->InitialDir = DialogFolder;
        return D;
    };

    Image1 = new TImage(PictureSize, PictureSize, this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(0, 8);
    StartButton = Button("StartButton", 568, 8, 33, "Start", true, clGreen);
    FinishButton = Button("FinishButton", 608, 8, 33, "End", true, clRed);
    WallButton = Button("WallButton", 648, 8, 33, "Wall", true, clNavy);
    OpenButton = Button("OpenButton", 592, 96, 33, "Open", false, 0);
    SaveButton = Button("SaveButton", 640, 96, 33, "Save", false, 0);
    OpenDialog1 = Dialog("OpenDialog1", TFileDialog::TKind::Open, "*.map", "*.map", MapFilter);
    SaveDialog1 = Dialog("SaveDialog1", TFileDialog::TKind::Save, "map", "*.map", MapFilter);
    NewButton = Button("NewButton", 680, 96, 33, "New", false, 0);
    FindButton = Button("FindButton", 720, 96, 33, "Find", false, 0);
    EraseButton = Button("EraseButton", 688, 8, 33, "Erase", true, clYellow);
    ClearButton = Button("ClearButton", 728, 8, 33, "Clear", false, clAqua);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(568, 240, 217, 329);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetUpLog(*Memo1);
    Label2 = new QLabel(QStringLiteral("Статистика"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // A label sizes itself to its caption: 58 pixels fit it in the window's own
    // font, and a wider substitute font must not cut it off.
    Label2->setGeometry(568, 224,
                        std::max(58, Label2->fontMetrics().horizontalAdvance(Label2->text())), 13);
    ClStatButton = Button("ClStatButton", 592, 152, 81, "Clear stats", false, 0);
    SvStatButton = Button("SvStatButton", 680, 152, 73, "Save stats", false, 0);
    SaveDialog2 = Dialog("SaveDialog2", TFileDialog::TKind::Save, "", "*.sts", StatsFilter);
    SpeedButton1 = Button("SpeedButton1", 568, 48, 33, "1", true, clNavy);
    SpeedButton2 = Button("SpeedButton2", 608, 48, 33, "2", true, clNavy);
    SpeedButton3 = Button("SpeedButton3", 648, 48, 33, "3", true, clNavy);
    SpeedButton4 = Button("SpeedButton4", 688, 48, 33, "4", true, clNavy);
    SpeedButton5 = Button("SpeedButton5", 728, 48, 33, "5", true, clNavy);

    ToolGroup = new QButtonGroup(this);
    ToolGroup->setObjectName(QStringLiteral("ToolGroup"));
    // Checking one tool button unchecks the other eight, so the pressed button follows CurrentTool
    // without any handler touching the others.
    ToolGroup->setExclusive(true);
    for (QToolButton* B : {StartButton, FinishButton, WallButton, EraseButton, SpeedButton1,
                           SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5})
        ToolGroup->addButton(B);

    // Beside the window's own: tooltips, keys, drops, and the undo history
    // that New, Open, Clear and each stroke add to.
    Comforts = new TEditingComforts(*this);

    // Connects a button to a member handler through Guarded, since an exception must not escape
    // from a slot into Qt's event loop. B and Handler are captured by value because the connection
    // outlives this constructor.
    auto OnClick = [this](QToolButton* B, void (TForm1::*Handler)(QObject*)) {
        connect(B, &QToolButton::clicked, this,
                [this, B, Handler] { Guarded([&] { (this->*Handler)(B); }); });
    };
    // As OnClick, but through Comforts->Recorded, for commands that belong in the undo history.
    // Comforts is read through this at the time of the click.
    auto OnEdit = [this](QToolButton* B, void (TForm1::*Handler)(QObject*)) {
        connect(B, &QToolButton::clicked, this,
                [this, B, Handler] { Comforts->Recorded([&] { (this->*Handler)(B); }); });
    };
    // A dialog left at its pattern was cancelled.
    auto NoteMapFile = [this](const TFileDialog& D) {
        // The test works because both map handlers set FileName back to this pattern before they
        // run the dialog, so a name from an earlier use cannot be taken for a new choice.
        if (D.FileName != QStringLiteral("*.map"))
            Comforts->MapFileUsed(D.FileName);
    };
    OnClick(StartButton, &TForm1::StartButtonClick);
    OnClick(FinishButton, &TForm1::FinishButtonClick);
    OnClick(WallButton, &TForm1::WallButtonClick);
    OnClick(EraseButton, &TForm1::EraseButtonClick);
    OnEdit(ClearButton, &TForm1::ClearButtonClick);
    OnClick(SpeedButton1, &TForm1::SpeedButton1Click);
    OnClick(SpeedButton2, &TForm1::SpeedButton2Click);
    OnClick(SpeedButton3, &TForm1::SpeedButton3Click);
    OnClick(SpeedButton4, &TForm1::SpeedButton4Click);
    OnClick(SpeedButton5, &TForm1::SpeedButton5Click);
    connect(OpenButton, &QToolButton::clicked, this, [this, NoteMapFile] {
        Comforts->Recorded([&] {
            // If the handler throws, NoteMapFile is skipped, so a map that failed to load is not
            // noted as used.
            OpenButtonClick(OpenButton);
            NoteMapFile(*OpenDialog1);
        });
    });
    connect(SaveButton, &QToolButton::clicked, this, [this, NoteMapFile] {
        Guarded([&] {
            SaveButtonClick(SaveButton);
            NoteMapFile(*SaveDialog1);
        });
    });
    OnEdit(NewButton, &TForm1::NewButtonClick);
    OnClick(FindButton, &TForm1::FindButtonClick);
    OnClick(ClStatButton, &TForm1::ClStatButtonClick);
    OnClick(SvStatButton, &TForm1::SvStatButtonClick);

    // The stroke opens before the first cell is painted and closes after the release has been
    // handled, so a whole drag falls between StrokeBegins and StrokeEnds. Other buttons open no
    // stroke, as they paint nothing.
    Image1->OnMouseDown = [this](Qt::MouseButton B, TShiftState S, int X, int Y) {
        if (B == Qt::LeftButton)
            Comforts->StrokeBegins();
        Guarded([&] { Image1MouseDown(Image1, B, S, X, Y); });
    };
    Image1->OnMouseMove = [this](TShiftState S, int X, int Y) {
        Guarded([&] { Image1MouseMove(Image1, S, X, Y); });
    };
    Image1->OnMouseUp = [this](Qt::MouseButton B, TShiftState S, int X, int Y) {
        Guarded([&] { Image1MouseUp(Image1, B, S, X, Y); });
        if (B == Qt::LeftButton)
            Comforts->StrokeEnds();
    };
    // Captures nothing: the map and the shown search are globals, read anew for each tooltip. A
    // pixel outside the cells gives an empty text.
    Image1->OnHint = [](int X, int Y, QRect& Area) {
        const TGridPoint P = HintCellAt(X, Y, Area);
        if (PointsEqual(P, NoPoint))
            return QString();
        return CellHintText(Map, P.X, P.Y, ShownSearch);
    };

    // The step-by-step replay beside the window: F9, or the picture's context
    // menu. A right-button press still reaches Image1MouseDown, which ignores it.
    auto OpenReplay = [this] {
        Guarded([this] { OpenReplayWindow(*this, Map, StartPoint, FinishPoint); });
    };
    // From the replay window too: F9 there takes the main map afresh.
    auto* ReplayKey = new QShortcut(QKeySequence(Qt::Key_F9), this);
    ReplayKey->setContext(Qt::ApplicationShortcut);
    connect(ReplayKey, &QShortcut::activated, this, OpenReplay);
    Image1->OnContextMenu = [this, OpenReplay](int X, int Y) {
        // popup() returns at once, while the menu is still open, so the menu has to live on the
        // heap; WA_DeleteOnClose frees it when it closes rather than letting menus pile up until
        // the window goes.
        auto* Menu = new QMenu(this);
        Menu->setObjectName(QStringLiteral("PictureMenu"));
        Menu->setAttribute(Qt::WA_DeleteOnClose);
        Menu->addAction(QStringLiteral("Пошаговый поиск…"), this, OpenReplay);
        Comforts->AddMenuItems(*Menu);
        // The handler gets picture coordinates, while popup() expects screen ones.
        Menu->popup(Image1->mapToGlobal(QPoint(X, Y)));
    };

    Memo1->setFocus();
    // Comes last because it draws the map, which needs both Form1 and Image1.
    Guarded([this] { FormCreate(this); });
}

TForm1::~TForm1() {
    // Cleared only if it still points here: a window built later has put itself in Form1, and
    // destroying an older one must not take that away.
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::closeEvent(QCloseEvent* Event) {
    // FormClose leaves this value alone, so a log that was saved leads to the accept at the end;
    // only caNone would keep the window open there.
    TCloseAction Action = TCloseAction::caHide;
    try {
        FormClose(this, Action);
    } catch (const std::exception& E) {
        // The log could not be kept: the window stays open so nothing is lost,
        // unless the user would rather lose it than keep the program running.
        if (AskCloseWithoutSaving(FailureText(E)))
            Event->accept();
        else
            Event->ignore();
        // The user's answer is final here. Going on would reach the check below with Action still
        // caHide and accept an event that was just ignored.
        return;
    }
    if (Action == TCloseAction::caNone)
        Event->ignore();
    else
        Event->accept();
}

void TForm1::FormCreate(QObject*) {
    InitMap(Map, StartPoint, FinishPoint);
    DrawMap();
}

// The tool handlers only store a code; nothing on the map changes until PaintCell reads it.
void TForm1::StartButtonClick(QObject*) {
    CurrentTool = tlStart;
}
void TForm1::FinishButtonClick(QObject*) {
    CurrentTool = tlFinish;
}
void TForm1::WallButtonClick(QObject*) {
    CurrentTool = tlWall;
}
void TForm1::EraseButtonClick(QObject*) {
    CurrentTool = tlErase;
}
void TForm1::SpeedButton1Click(QObject*) {
    CurrentTool = tlWeight1;
}
void TForm1::SpeedButton2Click(QObject*) {
    CurrentTool = tlWeight2;
}
void TForm1::SpeedButton3Click(QObject*) {
    CurrentTool = tlWeight3;
}
void TForm1::SpeedButton4Click(QObject*) {
    CurrentTool = tlWeight4;
}
void TForm1::SpeedButton5Click(QObject*) {
    CurrentTool = tlWeight5;
}

void TForm1::NewButtonClick(QObject*) {
    NewMap(Map, StartPoint, FinishPoint);
    // The new map has no search behind it, so tooltips must not refer to the old one.
    ShownSearch = {};
    DrawMap();
}

void TForm1::FindButtonClick(QObject*) {
    // A search needs both ends. With either one unset, Find does nothing: no log line, no redraw,
    // and ShownSearch stays as it was.
    if (PointsEqual(FinishPoint, NoPoint))
        return;
    if (PointsEqual(StartPoint, NoPoint))
        return;
    const TFindResult Result = RunFind(Map, StartPoint, FinishPoint);
    // Stored once the run is over, so the tooltips describe the same search as the marks now in
    // Map.
    ShownSearch = {StartPoint, FinishPoint};
    QStringList Lines;
    for (const std::string& Line : Result.Lines)
        Lines.push_back(QString::fromStdString(Line));
    AppendLogLines(*Memo1, Lines);
    DrawMap();
}

void TForm1::SaveButtonClick(QObject*) {
    // Search marks are taken out before the map goes to SaveMapFile, and ShownSearch is reset
    // along with them.
    ClearSearchMarks(Map);
    ShownSearch = {};
    SaveDialog1->FileName = QStringLiteral("*.map");
    if (!SaveDialog1->Execute())
        return;
    AppendLogLine(*Memo1, QStringLiteral("Сохранена карта: ") + SaveDialog1->FileName);
    SaveMapFile(FilePath(SaveDialog1->FileName), Map);
}

void TForm1::OpenButtonClick(QObject*) {
    OpenDialog1->FileName = QStringLiteral("*.map");
    if (OpenDialog1->Execute())
        LoadMap(OpenDialog1->FileName);
    // Also reached when the dialog was cancelled. If LoadMap throws, this is skipped, and the map
    // is then still the one on the picture.
    DrawMap();
}

void TForm1::LoadMap(const QString& Name) {
    // Logged before the load, so the log names the file even when loading it fails.
    AppendLogLine(*Memo1, QStringLiteral("Открыта карта: ") + Name);
    LoadMapFile(FilePath(Name), Map, StartPoint, FinishPoint);
    // Reset only after a successful load. When LoadMapFile throws, the old map stays and so does
    // the search that belongs to its marks.
    ShownSearch = {};
}

TMapScene TForm1::Scene() {
    // The order has to match the fields of TMapScene: both points have one type, so swapping them
    // would still compile.
    return {Map, StartPoint, FinishPoint, ShownSearch};
}

void TForm1::ClearButtonClick(QObject*) {
    // Changes Map in place; StartPoint and FinishPoint keep their values, so Find can be run again
    // straight away.
    ClearSearchMarks(Map);
    ShownSearch = {};
    DrawMap();
}

void TForm1::ClStatButtonClick(QObject*) {
    Memo1->clear();
}

void TForm1::SvStatButtonClick(QObject*) {
    // Unlike the map dialogs, this one's FileName is not set back to the pattern before it runs.
    if (!SaveDialog2->Execute())
        return;
    AppendLogLine(*Memo1, QStringLiteral("Статистика сохранена в файле :") + SaveDialog2->FileName);
    SaveLog(*Memo1, SaveDialog2->FileName);
}

void TForm1::FormClose(QObject*, TCloseAction&) {
    // Added before the save, so the autosaved file contains this line too. Action is left
    // untouched; an exception from here is what makes closeEvent ask the user.
    AppendLogLine(*Memo1, QStringLiteral("Выход и автосохранение статистики"));
    SaveLog(*Memo1, AutosaveName);
}

void TForm1::Image1MouseDown(QObject*, Qt::MouseButton Button, TShiftState, int X, int Y) {
    // NoPoint means the pixel lies on no cell; leaving here keeps PaintCell from indexing Map with
    // it.
    const TGridPoint Cell = CellAtPixel(X, Y);
    if (PointsEqual(Cell, NoPoint))
        return;
    if (Button != Qt::LeftButton)
        return;
    PaintCell(Cell.X, Cell.Y);
}

void TForm1::Image1MouseMove(QObject*, TShiftState Shift, int X, int Y) {
    const TGridPoint Cell = CellAtPixel(X, Y);
    if (PointsEqual(Cell, NoPoint))
        return;
    // A move event has no button of its own, so the held buttons are looked up in Shift. Moving
    // without the left button paints nothing.
    if (!Shift.HasLeft())
        return;
    PaintCell(Cell.X, Cell.Y);
}

// Nothing to do for the map: the end of the stroke is reported by the connection in the
// constructor.
void TForm1::Image1MouseUp(QObject*, Qt::MouseButton, TShiftState, int, int) {}

void TForm1::PaintCell(int X, int Y) {
    // X is the first index and Y the second. Neither is checked here, so the caller must pass a
    // cell within the field.
    TCell& C = Map[X][Y];
    const TGridPoint P{X, Y};
    switch (CurrentTool) {
    case tlStart:
        // The old mark goes before the new one is set. If the start is at (3, 4) and (3, 4) is
        // clicked again, the cell goes to mkNone and back to mkStart; the other way round the
        // marker would vanish.
        CellAt(Map, StartPoint).Mark = mkNone;
        C.Mark = mkStart;
        // Redraws the cell the marker left, so it has to come before StartPoint is overwritten;
        // the new cell is drawn at the end of the method.
        DrawCell(StartPoint.X, StartPoint.Y);
        StartPoint = P;
        break;
    case tlFinish:
        // Same order as for the start marker, for the same reasons.
        CellAt(Map, FinishPoint).Mark = mkNone;
        C.Mark = mkFinish;
        DrawCell(FinishPoint.X, FinishPoint.Y);
        FinishPoint = P;
        break;
    case tlWall:
        // A wall never covers a marker: the search could not reach a walled finish.
        if (!PointsEqual(P, StartPoint) && !PointsEqual(P, FinishPoint))
            SetTerrain(C, trWall);
        break;
    case tlErase:
        // Erasing and the five weights skip the marker check that walls have, so they apply to the
        // start and finish cells too.
        SetTerrain(C, trFree);
        break;
    case tlWeight1:
        SetTerrain(C, trWeight1);
        break;
    case tlWeight2:
        SetTerrain(C, trWeight2);
        break;
    case tlWeight3:
        SetTerrain(C, trWeight3);
        break;
    case tlWeight4:
        SetTerrain(C, trWeight4);
        break;
    case tlWeight5:
        SetTerrain(C, trWeight5);
        break;
    // tlNone ends up here: no tool has been picked yet, and the cell keeps its contents.
    default:
        break;
    }
    // Shared by all tools, and last so that it shows the mark or terrain just set.
    DrawCell(X, Y);
}
