// SPDX-License-Identifier: MIT
// The command-line runner against the windows: for the same map, its PNG holds
// the pixels the window's picture shows, before and after a Find, and the
// window's "Сохранить картинку…" writes the very same bytes; the replay
// window's GIF and trace are the runner's render --animate and find --trace.

#include "EditingComforts.h"
#include "FileError.h"
#include "QtFiles.h"
#include "ReplayWindow.h"
#include "SafeFile.h"
#include "SearchAnimation.h"
#include "WindowFixture.h"

#include <QSlider>

#include <QProcess>
#include <QTemporaryDir>

#include <optional>

class TRenderTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void renderMatchesTheWindow_data();
    void renderMatchesTheWindow();
    void replayExportsMatchTheRunner_data();
    void replayExportsMatchTheRunner();
    void replayExportErrors();
};

namespace {

// The runner's standard output for Args; a run that does not end cleanly with
// Status is reported, and whatever the test then reads of it will not match.
QByteArray RunCli(const QStringList& Args, int Status) {
    QProcess Cli;
    Cli.start(CLI_PROGRAM, Args);
    if (!Cli.waitForFinished(30000) || Cli.exitStatus() != QProcess::NormalExit ||
        Cli.exitCode() != Status)
        qWarning("the runner failed: %s", Cli.readAllStandardError().constData());
    return Cli.readAllStandardOutput();
}

void DrawTestMap(TWindowFixture& F) {
    TForm1& W = *F.Form;
    F.PaintCells(W.WallButton, {{10, 3}, {10, 4}, {10, 5}, {10, 6}, {10, 7}, {11, 7}});
    F.PaintCells(W.SpeedButton1, {{6, 5}, {7, 5}, {8, 5}});
    F.PaintCells(W.SpeedButton4, {{6, 6}, {7, 6}, {8, 6}});
    F.PaintCells(W.StartButton, {{4, 5}});
    F.PaintCells(W.FinishButton, {{14, 4}});
}

} // namespace

void TRenderTest::renderMatchesTheWindow_data() {
    QTest::addColumn<bool>("Find");
    QTest::newRow("as drawn") << false;
    QTest::newRow("after a Find") << true;
}

void TRenderTest::renderMatchesTheWindow() {
    QFETCH(bool, Find);
    QTemporaryDir Temp;
    QVERIFY(Temp.isValid());
    TWindowFixture F;
    TForm1& W = *F.Form;
    DrawTestMap(F);
    const QString MapPath = Temp.filePath("drawn.map");
    F.Choose(MapPath);
    F.Click(W.SaveButton);
    QVERIFY(F.Errors.isEmpty());
    if (Find) {
        F.Click(W.FindButton);
        QVERIFY2(F.Log().contains("Длина найденного пути: "), qPrintable(F.Log()));
    }

    const QString Png = Temp.filePath("drawn.png");
    QStringList Args{"render", MapPath, Png};
    if (Find)
        Args << "--find";
    RunCli(Args, 0);

    QImage Rendered(Png);
    QVERIFY(!Rendered.isNull());
    QCOMPARE(Rendered.convertToFormat(QImage::Format_RGB32), F.Picture());

    const QString Saved = Temp.filePath("saved");
    F.Choose(Saved);
    W.Comforts->SavePicture();
    QCOMPARE(F.Shown.back().Name, QString("SavePictureDialog"));
    QCOMPARE(F.Shown.back().DefaultExt, QString("png"));
    QVERIFY(F.Errors.isEmpty());
    QCOMPARE(ReadBytes(Saved), ReadBytes(Png));
}

void TRenderTest::replayExportsMatchTheRunner_data() {
    QTest::addColumn<bool>("Fastest");
    QTest::newRow("slowest") << false;
    QTest::newRow("fastest") << true;
}

// The replay window's GIF is render --animate's at the window's rate, and its
// trace what find --trace prints before the log lines.
void TRenderTest::replayExportsMatchTheRunner() {
    QFETCH(bool, Fastest);
    QTemporaryDir Temp;
    QVERIFY(Temp.isValid());
    TWindowFixture F;
    DrawTestMap(F);
    const QString MapPath = Temp.filePath("drawn.map");
    F.Choose(MapPath);
    F.Click(F.Form->SaveButton);
    QTest::keyClick(F.Form.get(), Qt::Key_F9);
    TReplayWindow* R = FindReplayWindow(*F.Form);
    QVERIFY(R);
    R->SpeedSlider->setValue(Fastest ? R->SpeedSlider->maximum() : R->SpeedSlider->minimum());
    const TAnimationOptions O = R->GifOptions();
    if (!Fastest) {
        QCOMPARE(O.Every, 1); // one step a second
        QCOMPARE(O.DelayMs, 1000);
    }
    R->GoTo(3);
    const QImage Shown = R->Picture->Picture();

    const QString Gif = Temp.filePath("search.gif");
    F.Choose(Gif);
    F.Click(R->GifButton);
    QCOMPARE(F.Shown.back().Name, QStringLiteral("GifDialog"));
    QCOMPARE(F.Shown.back().DefaultExt, QStringLiteral("gif"));
    const QString Runner = Temp.filePath("runner.gif");
    RunCli({"render", MapPath, Runner, "--animate", "--every", QString::number(O.Every), "--delay",
            QString::number(O.DelayMs)},
           0);
    QVERIFY(!ReadBytes(Runner).isEmpty());
    QCOMPARE(ReadBytes(Gif), ReadBytes(Runner));

    const QString Trace = Temp.filePath("trace.txt");
    F.Choose(Trace);
    F.Click(R->TraceButton);
    QList<QByteArray> Lines = RunCli({"find", MapPath, "--trace"}, 0).split('\n');
    // The log lines after it: the length, the time, the separator, and the
    // empty rest after the last line break.
    QVERIFY(Lines.size() > 4);
    QVERIFY(Lines[Lines.size() - 4].startsWith("Длина найденного пути: "));
    Lines.erase(Lines.end() - 4, Lines.end());
    QCOMPARE(ReadBytes(Trace), Lines.join('\n') + '\n');
    QVERIFY(ReadBytes(Trace).startsWith("1. expand (4, 5)"));
    QVERIFY(F.Errors.isEmpty());
    // The window still shows the step it showed.
    QCOMPARE(R->Step(), 3);
    QCOMPARE(R->Picture->Picture(), Shown);

    // With a second search beside the first, both side by side as the runner
    // compares them.
    QVERIFY(R->OpenSecond(TAlgorithm::Dijkstra, TRules::AstarGrid));
    const TAnimationOptions O2 = R->GifOptions(); // the rate follows the longer search
    const QString Both = Temp.filePath("both.gif");
    F.Choose(Both);
    F.Click(R->GifButton);
    const QString RunnerBoth = Temp.filePath("runner-both.gif");
    RunCli({"render", MapPath, RunnerBoth, "--animate", "--compare", "astar-grid,dijkstra",
            "--every", QString::number(O2.Every), "--delay", QString::number(O2.DelayMs)},
           0);
    QVERIFY(!ReadBytes(RunnerBoth).isEmpty());
    QCOMPARE(ReadBytes(Both), ReadBytes(RunnerBoth));
}

void TRenderTest::replayExportErrors() {
    QTemporaryDir Temp;
    QVERIFY(Temp.isValid());
    TWindowFixture F;
    DrawTestMap(F);
    QTest::keyClick(F.Form.get(), Qt::Key_F9);
    TReplayWindow* R = FindReplayWindow(*F.Form);
    QVERIFY(R);
    const QString Log = F.Log();
    // The same text as any save through the one writer gives for the target.
    const auto WriterSays = [](const QString& Path) {
        try {
            WriteFileSafely(Path.toStdString(), "x");
        } catch (const EInOutError& E) {
            return QString::fromUtf8(E.what());
        }
        return QString();
    };
    const QString Missing = Temp.filePath("no/such/folder/search.gif");
    const QString Folder = Temp.filePath("folder.txt");
    QVERIFY(QDir().mkdir(Folder));
    struct {
        QToolButton* Button;
        QString Target;
    } const Cases[] = {{R->GifButton, Missing},
                       {R->TraceButton, Missing},
                       {R->GifButton, Folder},
                       {R->TraceButton, Folder}};
    for (const auto& C : Cases) {
        F.Errors.clear();
        F.Choose(C.Target);
        F.Click(C.Button);
        const QString Expected = WriterSays(C.Target);
        QVERIFY(!Expected.isEmpty());
        QCOMPARE(F.Errors, QStringList{Expected});
    }
    QVERIFY(QFileInfo(Folder).isDir());
    // A cancel writes nothing and reports nothing.
    F.Errors.clear();
    F.Cancel();
    F.Click(R->GifButton);
    QVERIFY(F.Errors.isEmpty());
    QCOMPARE(QDir(Temp.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(F.Log(), Log); // nothing reaches the main window's log
}

QTEST_MAIN(TRenderTest)
#include "tst_render.moc"
