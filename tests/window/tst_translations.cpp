// SPDX-License-Identifier: MIT
// Qt's own texts follow the system's locale once its catalog is loaded; the
// program's own texts and the window's layout stay as they are. CTest runs
// this program once per locale, with ASTAR_EXPECT naming what Qt's texts
// should then be: "en" Qt's English, or a script ("Cyrillic", "Arabic").

#include "ModalDialog.h"
#include "QtTranslations.h"
#include "WindowFixture.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <optional>

namespace {

QString Expected() {
    return qEnvironmentVariable("ASTAR_EXPECT");
}

bool InScript(const QString& Text, QChar::Script Script) {
    return std::any_of(Text.begin(), Text.end(), [&](QChar C) { return C.script() == Script; });
}

// Qt's text Got, whose English is English, as the locale asks for it.
void CheckQtText(const QString& Got, const QString& English) {
    const QString Want = Expected();
    if (Want == "en")
        QCOMPARE(Got, English);
    else if (Want == "Cyrillic")
        QVERIFY2(InScript(Got, QChar::Script_Cyrillic), qPrintable(English + " -> " + Got));
    else if (Want == "Arabic")
        QVERIFY2(InScript(Got, QChar::Script_Arabic), qPrintable(English + " -> " + Got));
    else
        QFAIL(qPrintable("ASTAR_EXPECT is '" + Want + "'"));
}

} // namespace

class TTranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        // English needs no catalog (C has none; Qt's English one is empty).
        const bool Loaded = LoadQtTranslations(*QCoreApplication::instance());
        QVERIFY(Loaded || Expected() == "en");
    }
    void init() { F.emplace(); }
    void cleanup() { F.reset(); }

    void messageBoxButtons();
    void fileDialog();
    void ownTextsStay();

private:
    std::optional<TWindowFixture> F;
};

void TTranslationsTest::messageBoxButtons() {
    TMessageBox Box(QMessageBox::Question, "astar-grid", "Выход и автосохранение статистики",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, F->Form.get());
    CheckQtText(Box.button(QMessageBox::Yes)->text(), "&Yes");
    CheckQtText(Box.button(QMessageBox::No)->text(), "&No");
    CheckQtText(Box.button(QMessageBox::Cancel)->text(), "Cancel");
    QCOMPARE(Box.text(), QString("Выход и автосохранение статистики"));
}

// The window's own save dialog, as Save stats shows it.
void TTranslationsTest::fileDialog() {
    SetFileDialogAnswer({});
    QStringList Filters;
    WhenModal([&] { F->Form->SaveDialog2->Execute(); },
              [&](QWidget* Modal) {
                  auto* Dialog = qobject_cast<QFileDialog*>(Modal);
                  QVERIFY(Dialog);
                  Filters = Dialog->nameFilters();
                  CheckQtText(Dialog->findChild<QLabel*>("fileNameLabel")->text(), "File &name:");
                  CheckQtText(Dialog->findChild<QLabel*>("fileTypeLabel")->text(),
                              "Files of type:");
                  auto* Buttons = Dialog->findChild<QDialogButtonBox*>("buttonBox");
                  QVERIFY(Buttons);
                  CheckQtText(Buttons->button(QDialogButtonBox::Save)->text(), "&Save");
                  CheckQtText(Buttons->button(QDialogButtonBox::Cancel)->text(), "Cancel");
                  Dialog->reject();
              });
    QCOMPARE(Filters, QStringList{"Файлы статистики (*.sts)"});
}

void TTranslationsTest::ownTextsStay() {
    TForm1& W = *F->Form;
    QCOMPARE(W.windowTitle(), QString("Поиск пути по алгоритму A*"));
    QCOMPARE(W.Label2->text(), QString("Статистика"));
    QStringList Captions;
    for (const QToolButton* B : W.findChildren<QToolButton*>())
        Captions << B->text();
    Captions.sort();
    QCOMPARE(Captions, QStringList({"1", "2", "3", "4", "5", "Clear", "Clear stats", "End", "Erase",
                                    "Find", "New", "Open", "Save", "Save stats", "Start", "Wall"}));
    // A right-to-left language mirrors Qt's dialogs, never the window.
    QCOMPARE(W.layoutDirection(), Qt::LeftToRight);
    QCOMPARE(W.Memo1->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(W.Image1->pos(), QPoint(0, 8));
}

QTEST_MAIN(TTranslationsTest)
#include "tst_translations.moc"
