// SPDX-License-Identifier: MIT
// Text the user must be able to read: the log's lines and the label in the
// font the window really got, and message boxes that show their whole title
// and keep a long message within the screen.

#include "CloseQuestion.h"
#include "ModalDialog.h"
#include "WindowFixture.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QTextLayout>

#include <optional>

namespace {

// Lines of the log's text block Index as the memo lays them out.
int LinesOfBlock(const QPlainTextEdit& Memo, int Index) {
    const QTextBlock Block = Memo.document()->findBlockByNumber(Index);
    // Asking for the block's size makes the memo's layout wrap it.
    Memo.document()->documentLayout()->blockBoundingRect(Block);
    return Block.layout()->lineCount();
}

QString WithoutSpace(QString Text) {
    return Text.remove(QRegularExpression(QStringLiteral("\\s")));
}

} // namespace

class TTextTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        QApplication::setApplicationName(QStringLiteral("astar-grid"));
    }
    void init() { F.emplace(); }
    void cleanup() { F.reset(); }

    void windowFontIsCloseToMsSansSerif();
    void logLineFitsOneLine_data();
    void logLineFitsOneLine();
    void findWritesOneLinePerEntry();
    void labelCaptionFits();
    void messageBox_data();
    void messageBox();
    void wrapKeepsEveryCharacter_data();
    void wrapKeepsEveryCharacter();

private:
    std::optional<TWindowFixture> F;
};

void TTextTest::windowFontIsCloseToMsSansSerif() {
    for (const QWidget* W :
         std::initializer_list<const QWidget*>{F->Form.get(), F->Form->Memo1, F->Form->Label2,
                                               F->Form->FindButton, F->Form->StartButton}) {
        const QFontInfo Got(W->font());
        QVERIFY2(Got.family() == "MS Sans Serif" || Got.family() == "Liberation Sans",
                 qPrintable(W->objectName() + " got " + Got.family() +
                            " (is fonts-liberation2 installed?)"));
        QCOMPARE(Got.pixelSize(), 11);
    }
}

void TTextTest::logLineFitsOneLine_data() {
    QTest::addColumn<QString>("Line");
    QTest::newRow("time, the widest") << QString("Затрачено времени: 00:00:00.000 сек.");
    QTest::newRow("time of a slow search") << QString("Затрачено времени: 23:59:59.999 сек.");
    QTest::newRow("length") << QString("Длина найденного пути: 3136");
    QTest::newRow("no path") << QString("Пути не существует!");
    QTest::newRow("separator") << QString("------------------------------");
    QTest::newRow("exit") << QString("Выход и автосохранение статистики");
}

void TTextTest::logLineFitsOneLine() {
    QFETCH(QString, Line);
    AppendLogLine(*F->Form->Memo1, Line);
    QCOMPARE(F->Log(), Line + "\n");
    QCOMPARE(LinesOfBlock(*F->Form->Memo1, 0), 1);
}

void TTextTest::findWritesOneLinePerEntry() {
    F->PaintCells(F->Form->StartButton, {{2, 2}});
    F->PaintCells(F->Form->FinishButton, {{55, 55}});
    F->Click(F->Form->FindButton);
    F->Click(F->Form->FindButton);
    const QPlainTextEdit& Memo = *F->Form->Memo1;
    QCOMPARE(Memo.document()->blockCount(), 7); // two entries of three lines, then the empty end
    for (int i = 0; i + 1 < Memo.document()->blockCount(); ++i)
        QVERIFY2(LinesOfBlock(Memo, i) == 1,
                 qPrintable(Memo.document()->findBlockByNumber(i).text() + " wraps"));
}

void TTextTest::labelCaptionFits() {
    const QLabel& L = *F->Form->Label2;
    QCOMPARE(L.geometry(), QRect(568, 224, 58, 13));
    QVERIFY(L.fontMetrics().horizontalAdvance(L.text()) <= L.width());
    QVERIFY(L.fontMetrics().height() <= L.height());
}

void TTextTest::messageBox_data() {
    QTest::addColumn<bool>("Close"); // the close's question, else the error report
    QTest::addColumn<QString>("Text");
    const QString LongPath = "Cannot create file /" + QString(400, 'a') + "/Autosave.sts";
    QTest::newRow("short") << false << QString("File not found");
    QTest::newRow("long path") << false << LongPath;
    QTest::newRow("long sentence") << false << QString("word ").repeated(300).trimmed();
    QTest::newRow("lines") << false << QString("Invalid map file\n\nbyte 17 holds 9");
    QTest::newRow("markup") << false << QString("Cannot open file <b>x</b>&amp;.map");
    QTest::newRow("close, short") << true << QString("File access denied");
    QTest::newRow("close, long path") << true << LongPath;
}

// The box as the application shows it: its title in full beside room for a
// title bar's buttons, the whole text, and nothing outside the screen.
void TTextTest::messageBox() {
    QFETCH(bool, Close);
    QFETCH(QString, Text);
    SetErrorReportHook({});
    SetCloseQuestionHook({});
    auto Show = [&] {
        if (Close)
            AskCloseWithoutSaving(Text);
        else
            ShowErrorReport(Text);
    };
    WhenModal(Show, [&](QWidget* Modal) {
        auto* Box = qobject_cast<QMessageBox*>(Modal);
        QVERIFY(Box);
        QCOMPARE(Box->windowTitle(), QString("astar-grid"));
        QCOMPARE(Box->icon(), Close ? QMessageBox::Warning : QMessageBox::Critical);

        QFont TitleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        TitleFont.setBold(true);
        const int TitleText = QFontMetrics(TitleFont).horizontalAdvance(Box->windowTitle());
        QVERIFY2(Box->width() >= TitleText + 100, qPrintable(QString::number(Box->width())));

        const QRect Screen = Box->screen()->availableGeometry();
        QVERIFY2(Screen.contains(Box->frameGeometry()),
                 qPrintable(QString("%1x%2").arg(Box->width()).arg(Box->height())));

        // Every character is shown, as it was given: no markup taken as such.
        QCOMPARE(WithoutSpace(Box->text()), WithoutSpace(Text));
        auto* Label = Box->findChild<QLabel*>("qt_msgbox_label");
        QVERIFY(Label);
        QCOMPARE(Label->textFormat(), Qt::PlainText);
        // Nothing is cut: no line (or, where Qt wraps the label again, no word)
        // is wider than the label, and the label is tall enough for all of them.
        QVERIFY(QRect(QPoint(), Box->size()).contains(Label->geometry()));
        const int Inside = Label->contentsRect().width();
        const QStringList Parts = Box->text().split(
            QRegularExpression(Label->wordWrap() ? QStringLiteral("\\s") : QStringLiteral("\n")));
        for (const QString& Part : Parts)
            QVERIFY2(Label->fontMetrics().horizontalAdvance(Part) <= Inside,
                     qPrintable(Part.left(40)));
        const int Needed = Label->wordWrap()
                               ? Label->heightForWidth(Label->width())
                               : int(Parts.size()) * Label->fontMetrics().lineSpacing();
        QVERIFY2(Needed <= Label->height(),
                 qPrintable(QString("%1 > %2").arg(Needed).arg(Label->height())));
        (Close ? Box->escapeButton() : Box->button(QMessageBox::Ok))->click();
    });
}

void TTextTest::wrapKeepsEveryCharacter_data() {
    QTest::addColumn<QString>("Text");
    QTest::addColumn<int>("Width");
    QTest::addColumn<QString>("Wrapped");
    QTest::newRow("fits") << QString("a b") << 1000 << QString("a b");
    QTest::newRow("at the space") << QString("aaaa bbbb") << -4 << QString("aaaa\nbbbb");
    QTest::newRow("inside a word") << QString("aaaaaaaa") << -4 << QString("aaaa\naaaa");
    QTest::newRow("two spaces stay one") << QString("aaaa  bbbb") << -4 << QString("aaaa \nbbbb");
    QTest::newRow("given lines stay") << QString("a\n\nb") << 1000 << QString("a\n\nb");
}

// Width < 0 is that many "a"s and half of one wide, so the rows hold in any
// font.
void TTextTest::wrapKeepsEveryCharacter() {
    QFETCH(QString, Text);
    QFETCH(int, Width);
    QFETCH(QString, Wrapped);
    const QFont Font = F->Form->font();
    if (Width < 0)
        Width = QFontMetrics(Font).horizontalAdvance(QString(-Width, 'a')) +
                QFontMetrics(Font).horizontalAdvance('a') / 2;
    QCOMPARE(WrapToWidth(Text, Font, Width), Wrapped);
}

QTEST_MAIN(TTextTest)
#include "tst_text.moc"
