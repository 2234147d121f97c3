// What the reliability tests share: the real window with its dialogs answered
// and its error reports collected, files read and written byte for byte, a
// file-size limit that holds for root, and a snapshot of the grid to tell
// whether a command changed it.
#pragma once

#include "ErrorReport.h"
#include "FileDialog.h"
#include "MapView.h"
#include "Picture.h"
#include "Unit1.h"

#include "FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QStringEncoder>
#include <QToolButton>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <vector>

// One answer to the next file dialog: OK with Name, or cancel when Name is
// null. Before runs just before the dialog returns, after the user chose.
struct TDialogAnswer {
    QString Name;
    std::function<void()> Before;
};

class TWindowUnderTest {
public:
    TWindowUnderTest() {
        CurrentTool = tlNone; // a fresh run starts with no tool
        SetFileDialogAnswer([this](TFileDialog& D) {
            Shown << D.objectName();
            if (Answers.empty())
                return false;
            TDialogAnswer A = Answers.front();
            Answers.erase(Answers.begin());
            if (A.Before)
                A.Before();
            if (A.Name.isNull())
                return false;
            D.FileName = A.Name;
            return true;
        });
        SetErrorReportHook([this](const QString& Text) { Errors << Text; });
        Form = std::make_unique<TForm1>();
        Form->show();
        if (!QTest::qWaitForWindowExposed(Form.get()))
            qFatal("the window was not shown");
    }
    ~TWindowUnderTest() {
        Form.reset();
        SetFileDialogAnswer({});
        SetErrorReportHook({});
    }
    TWindowUnderTest(const TWindowUnderTest&) = delete;
    TWindowUnderTest& operator=(const TWindowUnderTest&) = delete;

    void Choose(const QString& Name, std::function<void()> Before = {}) {
        Answers.push_back({Name, std::move(Before)});
    }
    void Cancel() { Answers.push_back({QString(), {}}); }

    void Click(QToolButton* Button) { QTest::mouseClick(Button, Qt::LeftButton); }

    // Mouse input on the picture goes through the window, so Qt's own routing
    // (the implicit grab while a button is held) decides who gets it.
    QWindow* Window() const { return Form->windowHandle(); }
    QPoint InWindow(QPoint PicturePixel) const { return PicturePixel + Form->Image1->pos(); }
    void ClickCell(int X, int Y) {
        const QPoint P = InWindow({10 * X - 5, 10 * Y - 5});
        QTest::mousePress(Window(), Qt::LeftButton, {}, P);
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, P);
    }

    const QImage& Picture() const { return Form->Image1->Picture(); }
    QString Log() const { return Form->Memo1->toPlainText(); }

    std::unique_ptr<TForm1> Form;
    std::vector<TDialogAnswer> Answers;
    QStringList Shown;
    QStringList Errors;
};

// The log as the user and the program made it: typed text goes in at the
// caret; an appended line stands on a line of its own and leaves the caret at
// the end.
struct TLogModel {
    QString Text;
    int Caret = 0;

    void Append(const QString& Line) {
        if (Text.isEmpty() || Text.endsWith(QLatin1Char('\n')))
            Text += Line + QLatin1Char('\n');
        else
            Text += QLatin1Char('\n') + Line;
        Caret = int(Text.size());
    }
    void Type(const QString& S) {
        Text.insert(Caret, S);
        Caret += int(S.size());
    }
};

inline QByteArray ReadBytes(const QString& Path) {
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly))
        return QByteArray();
    return File.readAll();
}

inline bool WriteBytes(const QString& Path, const QByteArray& Bytes) {
    QFile File(Path);
    return File.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           File.write(Bytes) == Bytes.size();
}

// What a statistics file holds for a log text: Windows-1251, CR LF line breaks.
inline QByteArray Cp1251(const QString& Text) {
    QStringEncoder Encoder("windows-1251");
    if (!Encoder.isValid())
        qFatal("no Windows-1251 encoder");
    QString WithBreaks = Text;
    WithBreaks.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return Encoder.encode(WithBreaks);
}

// Names in Folder that a save may leave only by mistake: its temporaries
// are hidden files.
inline QStringList HiddenEntries(const QString& Folder) {
    QStringList Hidden;
    for (const QString& Name :
         QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (Name.startsWith(QLatin1Char('.')))
            Hidden << Name;
    return Hidden;
}

// Terrain, Mark and Cost of every field cell and both points: all that the
// commands may change and the map file keeps.
struct TGridState {
    QByteArray Terrain, Mark;
    std::vector<double> Cost;
    TGridPoint Start = NoPoint, Finish = NoPoint;

    static int Index(int X, int Y) { return (X - 1) * MapSize + (Y - 1); }

    static TGridState Take() {
        TGridState S;
        S.Cost.reserve(FieldCellCount);
        for (int X = 1; X <= MapSize; ++X)
            for (int Y = 1; Y <= MapSize; ++Y) {
                S.Terrain += char(Map[X][Y].Terrain);
                S.Mark += char(Map[X][Y].Mark);
                S.Cost.push_back(Map[X][Y].Cost);
            }
        S.Start = StartPoint;
        S.Finish = FinishPoint;
        return S;
    }

    std::uint8_t TerrainAt(int X, int Y) const { return std::uint8_t(Terrain[Index(X, Y)]); }
    std::uint8_t MarkAt(int X, int Y) const { return std::uint8_t(Mark[Index(X, Y)]); }

    // The first difference from Other, or an empty text.
    QString Difference(const TGridState& Other) const {
        for (int X = 1; X <= MapSize; ++X)
            for (int Y = 1; Y <= MapSize; ++Y) {
                const int I = Index(X, Y);
                if (Terrain[I] != Other.Terrain[I] || Mark[I] != Other.Mark[I] ||
                    Cost[std::size_t(I)] != Other.Cost[std::size_t(I)])
                    return QStringLiteral("cell (%1, %2): terrain %3/%4, mark %5/%6, cost %7/%8")
                        .arg(X)
                        .arg(Y)
                        .arg(int(Terrain[I]))
                        .arg(int(Other.Terrain[I]))
                        .arg(int(Mark[I]))
                        .arg(int(Other.Mark[I]))
                        .arg(Cost[std::size_t(I)])
                        .arg(Other.Cost[std::size_t(I)]);
            }
        if (!PointsEqual(Start, Other.Start) || !PointsEqual(Finish, Other.Finish))
            return QStringLiteral("points (%1, %2)-(%3, %4) against (%5, %6)-(%7, %8)")
                .arg(Start.X)
                .arg(Start.Y)
                .arg(Finish.X)
                .arg(Finish.Y)
                .arg(Other.Start.X)
                .arg(Other.Start.Y)
                .arg(Other.Finish.X)
                .arg(Other.Finish.Y);
        return QString();
    }

    // The map file's bytes for this state.
    QByteArray FileBytes() const {
        QByteArray B(2 * FieldCellCount, '\0');
        for (int I = 0; I < FieldCellCount; ++I) {
            B[2 * I] = Terrain[I];
            B[2 * I + 1] = Mark[I];
        }
        return B;
    }
};
