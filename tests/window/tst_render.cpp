// The command-line renderer against the window: for the same map, its PNG
// holds the pixels the window's picture shows, before and after a Find.

#include "WindowFixture.h"

#include <QProcess>
#include <QTemporaryDir>

#include <optional>

class TRenderTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void renderMatchesTheWindow_data();
    void renderMatchesTheWindow();
};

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
    F.PaintCells(W.WallButton, {{10, 3}, {10, 4}, {10, 5}, {10, 6}, {10, 7}, {11, 7}});
    F.PaintCells(W.SpeedButton1, {{6, 5}, {7, 5}, {8, 5}});
    F.PaintCells(W.SpeedButton4, {{6, 6}, {7, 6}, {8, 6}});
    F.PaintCells(W.StartButton, {{4, 5}});
    F.PaintCells(W.FinishButton, {{14, 4}});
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
    QProcess Cli;
    Cli.start(CLI_PROGRAM, Args);
    QVERIFY(Cli.waitForFinished(30000));
    QCOMPARE(Cli.exitStatus(), QProcess::NormalExit);
    QVERIFY2(Cli.exitCode() == 0, Cli.readAllStandardError().constData());

    QImage Rendered(Png);
    QVERIFY(!Rendered.isNull());
    QCOMPARE(Rendered.convertToFormat(QImage::Format_RGB32), F.Picture());
}

QTEST_MAIN(TRenderTest)
#include "tst_render.moc"
