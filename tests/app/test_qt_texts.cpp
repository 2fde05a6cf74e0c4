// SPDX-License-Identifier: MIT
// Qt's own texts in Chinese (an edit box's context menu), and the designed
// texts as designed: the grid's "Delete record?" with its OK and Cancel, the
// one-button boxes' OK.
#include "FormFixture.h"

#include "app/QtTranslations.h"

#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// The texts of the buttons of the next box shown, which is then cancelled.
QStringList buttonsOfTheNextBox(const std::function<void()> &show)
{
    QStringList texts;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (QAbstractButton *button : box->buttons())
            texts << button->text();
        box->reject();
    });
    closer.start();
    show();
    return texts;
}

} // namespace

class TestQtTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY2(installQtTranslations(*qApp), "qtbase_zh_CN.qm: install qt6-translations-l10n"); }

    void anEditBoxMenuIsChinese()
    {
        QLineEdit box(u"桂枝"_s);
        std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        QStringList texts;
        for (const QAction *action : menu->actions())
            if (!action->isSeparator())
                texts << action->text();
        QVERIFY2(!texts.isEmpty(), "no menu");
        for (const QString &text : std::as_const(texts))
            QVERIFY2(!text.contains(u"Undo"_s) && !text.contains(u"Paste"_s) && !text.contains(u"Select All"_s),
                     qPrintable(texts.join(u" | "_s)));
        QVERIFY2(texts.join(QString()).contains(u"粘贴"_s), qPrintable(texts.join(u" | "_s)));
    }

    void designedBoxesKeepTheirButtons()
    {
        setMessageObserver({}); // the real boxes
        QStringList question = buttonsOfTheNextBox([] { ShowQuestion(u"Delete record?"_s); });
        question.sort();
        QCOMPARE(question, (QStringList{u"Cancel"_s, u"OK"_s}));
        QCOMPARE(buttonsOfTheNextBox([] { ShowMessage(u"该信息已经拷贝到剪切板."_s); }), QStringList{u"OK"_s});
    }
};

BENCAO_TEST_MAIN(TestQtTexts)
#include "test_qt_texts.moc"
